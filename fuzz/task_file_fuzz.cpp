// A task file of arbitrary bytes: read, parsed, replayed through the palette, saved and reread.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <string>

#include "editing/task_editor.h"
#include "editing/task_line.h"
#include "fuzz/fuzz_check.h"
#include "ui/task_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velkor;
  static QTemporaryDir dir;
  const QString file = dir.filePath("task.vkt");
  {
    QFile f(file);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  const auto line = ReadTaskFileLine(file);
  FUZZ_CHECK(line.has_value());
  FUZZ_CHECK(line->size() <= static_cast<std::size_t>(kMaxTaskLineBytes));
  FUZZ_CHECK(line->find('\n') == std::string::npos && line->find('\r') == std::string::npos);

  const TaskLine parsed = ParseTaskLine(*line);
  FUZZ_CHECK(parsed.text.size() == 3 * parsed.codes.size());
  FUZZ_CHECK(ParseTaskLine(parsed.text).codes == parsed.codes);

  // The replay as "Open" makes it, in the notation the file shows.
  TaskEditor editor(TablesFor(parsed.notation.value_or(Notation::Ru)));
  for (const CardCode& code : parsed.codes)
    if (const int button = editor.FindButton(code)) editor.AddTaskCard(button);
  const std::string& task = editor.Task();
  FUZZ_CHECK(task.size() % 3 == 0);

  // Saving writes exactly the task and CR LF, and reading gives the task back.
  const QString saved = dir.filePath("saved.vkt");
  WriteTaskFile(saved, task);
  QFile back(saved);
  FUZZ_CHECK(back.open(QIODevice::ReadOnly));
  FUZZ_CHECK(back.readAll() == QByteArray::fromStdString(TaskFileBytes(task)));
  FUZZ_CHECK(ReadTaskFileLine(saved) == task);
  return 0;
}
