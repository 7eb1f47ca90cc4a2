#include "cli/task_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/output.h"
#include "cli/text_codec.h"
#include "cli/usage_error.h"
#include "editing/task_editor.h"
#include "editing/task_line.h"
#include "editing/task_replay.h"
#include "engine/errors.h"

namespace velkor::cli {
namespace {

// As much as the window reads of a task file's first line.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

// The first line, without its line end (LF, CR LF or CR), of at most kMaxLineBytes; `cut` when
// it reached that limit. A FIFO is read too: `--task-file <(...)` is one.
std::string FirstLine(int fd, const std::string& name, bool& cut) {
  std::string line;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw IoErrorFromErrno(name, "cannot be read");
    if (n == 0) break;
    const std::string_view got(buffer, static_cast<std::size_t>(n));
    const std::size_t end = got.find_first_of("\r\n");
    line.append(got.substr(0, end));
    if (end != std::string_view::npos) break;
    if (line.size() >= kMaxLineBytes) break;
  }
  cut = line.size() >= kMaxLineBytes;
  if (cut) line.resize(kMaxLineBytes);
  return line;
}

// The length of the UTF-8 sequence that starts at `at`, or 0 when none does.
std::size_t SequenceAt(std::string_view s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  const std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
  if (length == 0 || at + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 0;
  return length;
}

// The line as Windows-1251 bytes, as the window takes it: ASCII and bytes that are not UTF-8 as
// they are; valid UTF-8 converted, a character that Windows-1251 lacks becoming 0x1A, which is no
// code character, so that the slots after it stay in place.
std::string LineBytes(const std::string& line, bool cut, Codec& codec) {
  std::string bytes;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = SequenceAt(line, at);
    if (length == 0) {
      // A tail cut at the size limit does not make the line other than UTF-8.
      if (cut && line.size() - at < 4) break;
      return line;
    }
    const std::string_view ch(line.data() + at, length);
    const std::optional<std::string> byte = codec.ToCp1251(ch);
    bytes += byte && byte->size() == 1 ? *byte : std::string("\x1A");
    at += length;
  }
  return bytes;
}

std::string Joined(const std::vector<std::string>& items, Codec& codec) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + codec.ToUtf8(item);
  return text;
}

}  // namespace

std::string TaskFromFile(const std::string& path, Notation defs) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? "standard input" : path;
  int fd = STDIN_FILENO;
  if (!standardInput) {
    if (path.empty()) throw UsageError("--task-file: the file name is empty");
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
      throw UsageError("--task-file: \"" + Printable(path) + "\" does not exist");
    if (fd < 0) throw IoErrorFromErrno(name, "cannot be opened");
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      errno = EISDIR;
      throw IoErrorFromErrno(name, "cannot be read");
    }
  }
  bool cut = false;
  std::string line;
  try {
    line = FirstLine(fd, name, cut);
  } catch (...) {
    if (!standardInput) ::close(fd);
    throw;
  }
  if (!standardInput) ::close(fd);

  Codec codec;
  const TaskLine parsed = ParseTaskLine(LineBytes(line, cut, codec));
  const NotationTables& tables = TablesFor(parsed.notation.value_or(defs));
  TaskEditor editor(tables);
  const std::vector<std::string> left = ReplayTaskLine(editor, parsed);
  if (!left.empty())
    PrintErr("velkor-cli: left out of \"" + Printable(name) + "\", as no card or wildcard of the " +
             (tables.NotationId() == Notation::Ru ? "Ru" : "En") +
             " notation: " + Joined(left, codec) + "\n");
  return codec.ToUtf8(editor.Task());
}

}  // namespace velkor::cli
