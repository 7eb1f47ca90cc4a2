#include "engine/layouts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/errors.h"
#include "engine/layout_line.h"

namespace velkor {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One block within the layout being enumerated.
struct BlockRecord {
  int start = 0;
  int length = 0;
  bool movable = false;
};

// Buffers whole lines and writes them in large pieces; remembers the offsets the index keeps.
class VariantsWriter {
 public:
  VariantsWriter(std::FILE* f, const std::string& name, std::vector<std::int64_t>& index)
      : f_(f), name_(name), index_(index) {
    buffer_.reserve(kBufferSize + 4096);
  }
  void AddLine(const char* text, std::size_t size) {
    if (lines_ % Layouts::kIndexStride == 0) index_.push_back(offset_ + static_cast<std::int64_t>(buffer_.size()));
    ++lines_;
    buffer_.insert(buffer_.end(), text, text + size);
    if (buffer_.size() >= kBufferSize) Flush();
  }
  void Flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), f_) != buffer_.size())
      throw IoErrorFromErrno(name_, "cannot be written");
    offset_ += static_cast<std::int64_t>(buffer_.size());
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBufferSize = 1 << 20;
  std::FILE* f_;
  const std::string& name_;
  std::vector<std::int64_t>& index_;
  std::vector<char> buffer_;
  std::int64_t offset_ = 0;
  std::int64_t lines_ = 0;
};

// The text "j start length " of every block at every start, so a line is a few copies.
class TripleTexts {
 public:
  explicit TripleTexts(const TaskAnalysis& a) : texts_(static_cast<std::size_t>(a.MaxBlock + 1) * kStarts) {
    for (int j = 0; j <= a.MaxBlock; ++j)
      for (int s = 0; s < kStarts; ++s)
        texts_[Slot(j, s)] = std::to_string(j) + ' ' + std::to_string(s) + ' ' +
                             std::to_string(a.BlockLength(j)) + ' ';
  }
  const std::string& Text(int j, int start) const { return texts_[Slot(j, start)]; }

 private:
  static constexpr int kStarts = kDeckSize + 1;
  static std::size_t Slot(int j, int s) { return static_cast<std::size_t>(j) * kStarts + s; }
  std::vector<std::string> texts_;
};

// Reads line `skip + 1` from the current offset (at most kMaxLayoutLine bytes of it).
// Returns false when the file ends before that line starts.
bool ReadLineAfter(std::FILE* f, std::int64_t skip, std::string& line) {
  char chunk[1 << 16];
  bool started = skip == 0;
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
    const char* p = chunk;
    const char* end = chunk + got;
    while (!started) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!nl) break;
      p = nl + 1;
      started = --skip == 0;
    }
    if (!started) continue;
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    line.append(p, nl ? nl : end);
    if (nl || line.size() > kMaxLayoutLine) return true;
  }
  return started && !line.empty();
}

}  // namespace

IoError IoErrorFromErrno(const std::string& file, const std::string& what) {
  const int err = errno;
  return IoError(file, what + ": " + (err ? std::strerror(err) : "unknown error"));
}

void Layouts::CheckOverwrite() const {
  std::error_code ec;
  const auto status = std::filesystem::status(file_, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found || wroteFile_) return;
  const std::string name = file_.string();
  if (status.type() == std::filesystem::file_type::directory)
    throw IoError(name, "cannot be created: it is a directory");
  if (status.type() != std::filesystem::file_type::regular)
    throw IoError(name, "cannot be created: it is not a regular file");
  // An empty file or one that starts with a layout line is a scratch file of an earlier run.
  File f(std::fopen(name.c_str(), "rb"));
  if (!f) throw IoErrorFromErrno(name, "cannot be read");
  std::string first;
  for (int ch; first.size() < kMaxLayoutLine && (ch = std::fgetc(f.get())) != EOF && ch != '\n';)
    first.push_back(static_cast<char>(ch));
  if (!first.empty() && !ParseLayoutLine(first))
    throw IoError(name, "is not a file of block layouts; it is left alone (rename it or start in another folder)");
}

void Layouts::BuildVariants(std::string_view task, const NotationTables& tables, Progress& progress,
                            Random& random) {
  if (SlotCount(task) == 0) return;
  TaskAnalysis analysis = AnalyseTask(task);
  CheckTask(analysis, tables);
  CheckOverwrite();

  Invalidate();
  analysis_ = std::move(analysis);
  progress.Show();
  try {
    WriteFile(progress);
  } catch (...) {
    progress.Close();
    throw;
  }
  VariantsReady_ = true;
  progress.Close();
  PickVariant(random);
}

void Layouts::WriteFile(Progress& progress) {
  const TaskAnalysis& a = analysis_;
  const int M = a.MaxBlock;
  const std::string name = file_.string();

  // The initial layout: blocks packed from 0, a last block holding cards anchored at the end.
  std::vector<BlockRecord> layout(static_cast<std::size_t>(M) + 1);
  std::vector<bool> holds(layout.size());
  int packed = 0;
  for (int i = 0; i <= M; ++i) {
    holds[i] = a.BlockMaxOffset[i] >= 0;
    layout[i] = BlockRecord{packed, a.BlockLength(i), holds[i] && i != 0 && i != M};
    packed += layout[i].length;
  }
  const bool lastAnchored = holds[M];
  if (lastAnchored) layout[M].start = kDeckSize - layout[M].length;

  // The bar follows the first block that can move, as block 1 does when no gaps are adjacent.
  int firstMovable = -1;
  for (int i = 1; i < M && firstMovable < 0; ++i)
    if (holds[i]) firstMovable = i;
  const int maximum = kDeckSize - layout[M].start;
  progress.SetRange(0, maximum);
  progress.SetPosition(0);

  File f(std::fopen(name.c_str(), "wb"));
  if (!f) throw IoErrorFromErrno(name, "cannot be created");
  wroteFile_ = true;
  lineIndex_.clear();
  VariantCount_ = 0;

  try {
    const TripleTexts triples(a);
    VariantsWriter writer(f.get(), name, lineIndex_);
    std::string line;
    auto write = [&] {
      line.clear();
      for (int j = 0; j <= M; ++j) line += triples.Text(j, layout[j].start);
      line += "\r\n";
      writer.AddLine(line.data(), line.size());
      ++VariantCount_;
    };
    write();
    for (;;) {
      // 1. The rightmost block that still carries its mark.
      int e = M;
      while (e >= 0 && !layout[e].movable) --e;
      if (e < 0) break;
      // 2. Is the place behind it free? Empty blocks in between do not count.
      int next = e + 1;
      while (next <= M && !holds[next]) ++next;
      const int end = layout[e].start + layout[e].length;
      const bool canMove = next <= M ? end < layout[next].start : end <= kDeckSize - 1;
      // 3. It cannot: clear its mark.
      if (!canMove) {
        layout[e].movable = false;
        continue;
      }
      // 4. Move it and pack every block behind it against it again.
      if (e == firstMovable && progress.Position() < maximum) progress.SetPosition(progress.Position() + 1);
      ++layout[e].start;
      int behind = layout[e].start + layout[e].length;
      for (int j = e + 1; j <= M; ++j) {
        if (!holds[j] || (j == M && lastAnchored)) continue;
        layout[j].start = behind;
        layout[j].movable = true;
        behind += layout[j].length;
      }
      write();
    }
    writer.Flush();
    if (std::fflush(f.get()) != 0) throw IoErrorFromErrno(name, "cannot be written");
    if (std::fclose(f.release()) != 0) throw IoErrorFromErrno(name, "cannot be closed");
  } catch (...) {
    f.reset();
    RemoveFile();
    lineIndex_.clear();
    VariantCount_ = 0;
    throw;
  }
}

void Layouts::PickVariant(Random& random) {
  const std::string name = file_.string();
  if (VariantCount_ < 1 || lineIndex_.empty()) throw IoError(name, "holds no block layouts of the task");
  const int drawn = 1 + static_cast<int>(random.Draw(static_cast<std::uint32_t>(VariantCount_)));
  ReadVariant(drawn);
}

void Layouts::ReadVariant(int lineNumber) {
  const std::string name = file_.string();
  File f(std::fopen(name.c_str(), "rb"));
  if (!f) throw IoErrorFromErrno(name, "cannot be opened");
  if (lineNumber < 1 || lineNumber > VariantCount_ || lineIndex_.empty())
    throw IoError(name, "has no line " + std::to_string(lineNumber));

  ChosenVariant_ = lineNumber;
  const std::int64_t k = ChosenVariant_ - 1;
  const auto indexed = static_cast<std::size_t>(k / kIndexStride);
  lastSkipped_ = k % kIndexStride;
  if (indexed >= lineIndex_.size() || std::fseek(f.get(), static_cast<long>(lineIndex_[indexed]), SEEK_SET) != 0)
    throw IoError(name, "line " + std::to_string(ChosenVariant_) + " cannot be found");

  // Pass over the lines before the drawn one, then read it.
  std::string line;
  const bool found = ReadLineAfter(f.get(), lastSkipped_, line);
  if (std::ferror(f.get())) throw IoErrorFromErrno(name, "cannot be read");
  f.reset();
  const std::string where = "line " + std::to_string(ChosenVariant_);
  if (!found) throw IoError(name, where + " is missing");
  const auto blocks = ParseLayoutLine(line);
  if (!blocks) throw IoError(name, where + " does not hold block layouts");
  CheckLayoutFits(*blocks, analysis_, name, where);

  for (TaskCard& row : analysis_.TaskCards) row.target = (*blocks)[row.block].start + row.offset;
}

void Layouts::RemoveFile() {
  if (!wroteFile_) return;
  std::error_code ec;
  if (std::filesystem::symlink_status(file_, ec).type() == std::filesystem::file_type::regular)
    std::filesystem::remove(file_, ec);
  wroteFile_ = false;
}

}  // namespace velkor
