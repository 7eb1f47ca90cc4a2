#include "engine/layouts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/errors.h"
#include "engine/layout_line.h"

namespace velkor {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A stream on the descriptor, which it then owns; the descriptor is closed when that fails.
File StreamOn(int fd, const char* mode, const std::string& name, const std::string& what) {
  File f(::fdopen(fd, mode));
  if (!f) {
    const IoError error = IoErrorFromErrno(name, what);
    ::close(fd);
    throw error;
  }
  return f;
}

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
    if (lines_ % Layouts::kIndexStride == 0)
      index_.push_back(offset_ + static_cast<std::int64_t>(buffer_.size()));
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
  explicit TripleTexts(const TaskAnalysis& a)
      : texts_(static_cast<std::size_t>(a.MaxBlock + 1) * kStarts) {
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
      const char* nl =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!nl) break;
      p = nl + 1;
      started = --skip == 0;
    }
    if (!started) continue;
    const char* nl =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    line.append(p, nl ? nl : end);
    if (nl || line.size() > kMaxLayoutLine) return true;
  }
  return started && !line.empty();
}

}  // namespace

std::uint64_t VariantsBytesAtMost(const TaskAnalysis& a, std::uint64_t lines) {
  auto digits = [](int n) { return n >= 10 ? 2 : 1; };
  std::uint64_t line = 2;  // CR LF
  int packed = 0;
  for (int j = 0; j <= a.MaxBlock; ++j) {
    const int length = a.BlockLength(j);
    // Block 0 starts at 0, an empty block at its packed place, a last block at the chain's end;
    // the others anywhere up to 35.
    const int start = j == 0            ? 1
                      : length == 0     ? digits(packed)
                      : j == a.MaxBlock ? digits(kDeckSize - length)
                                        : 2;
    line += static_cast<std::uint64_t>(digits(j) + start + digits(length) + 3);
    packed += length;
  }
  return line * lines;
}

IoError IoErrorFromErrno(const std::string& file, const std::string& what) {
  const int err = errno;
  return IoError(file, what + ": " + (err ? std::strerror(err) : "unknown error"));
}

bool Layouts::CheckOverwrite() const {
  const std::string name = file_.string();
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    throw IoErrorFromErrno(name, "cannot be created");
  }
  if (S_ISLNK(st.st_mode))
    throw IoError(name,
                  "is a symbolic link; it is left alone (remove it or start in another folder)");
  if (S_ISDIR(st.st_mode)) throw IoError(name, "cannot be created: it is a directory");
  if (!S_ISREG(st.st_mode)) throw IoError(name, "cannot be created: it is not a regular file");
  if (written_ && IdentityOf(st) == *written_) return true;
  // An empty file or one that starts with a layout line is a scratch file of another run.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw IoErrorFromErrno(name, "cannot be read");
  File f = StreamOn(fd, "rb", name, "cannot be read");
  std::string first;
  for (int ch; first.size() < kMaxLayoutLine && (ch = std::fgetc(f.get())) != EOF && ch != '\n';)
    first.push_back(static_cast<char>(ch));
  if (!first.empty() && !ParseLayoutLine(first))
    throw IoError(
        name,
        "is not a file of block layouts; it is left alone (rename it or start in another folder)");
  return true;
}

void Layouts::PutInPlace(const std::string& temporary) {
  const std::string name = file_.string();
  // Checked again at the last moment: something may have taken the name during the build.
  for (int attempt = 0;; ++attempt) {
    int rc;
    if (CheckOverwrite()) {
      rc = ::rename(temporary.c_str(), name.c_str());
    } else {
      rc = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
      if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the flag: a hard link does not replace either.
        rc = ::link(temporary.c_str(), name.c_str());
        if (rc == 0) ::unlink(temporary.c_str());
      }
    }
    if (rc == 0) return;
    if (errno != EEXIST || attempt == 2) throw IoErrorFromErrno(name, "cannot be created");
  }
}

void Layouts::BuildVariants(std::string_view task, const NotationTables& tables, Progress& progress,
                            Random& random) {
  if (SlotCount(task) == 0) return;
  TaskAnalysis analysis = AnalyseTask(task);
  if (!listed_) {
    CheckTask(analysis, tables, false);  // any count: up to C(36, 18), far inside 64 bits
    Invalidate();
    analysis_ = std::move(analysis);
    ranks_ = LayoutRanks(analysis_);
    LayoutCount_ = ranks_.Count().value_or(0);
    VariantCount_ = static_cast<std::int64_t>(std::min<std::uint64_t>(LayoutCount_, INT64_MAX));
    VariantsReady_ = true;
    PickVariant(random);
    return;
  }
  CheckTask(analysis, tables);
  const std::uint64_t lines = CountLayouts(analysis).value_or(0);
  if (!progress.MayWrite(VariantsBytesAtMost(analysis, lines), lines)) throw BuildCancelled();
  Invalidate();
  CheckOverwrite();

  analysis_ = std::move(analysis);
  progress.Show();
  try {
    WriteFile(progress);
  } catch (...) {
    progress.Close();
    throw;
  }
  LayoutCount_ = static_cast<std::uint64_t>(VariantCount_);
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
  // The count of lines written, for the bar and for a cancel to be noticed soon.
  const std::uint64_t total = CountLayouts(a).value_or(0);
  const std::uint64_t every = std::clamp<std::uint64_t>(total / 400, 1, 8192);
  std::uint64_t nextReport = every, reported = 0;
  auto report = [&] {
    reported = static_cast<std::uint64_t>(VariantCount_);
    progress.LinesWritten(reported, total);
    if (progress.CancelRequested()) throw BuildCancelled();
  };

  // A new file of its own beside the target: nothing that stands at the name is written through.
  std::string leaf(".");
  leaf.append(file_.filename().string()).append("-XXXXXX");
  std::string temporary = (file_.parent_path() / leaf).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw IoErrorFromErrno(name, "cannot be created");
  File f = StreamOn(fd, "wb", name, "cannot be created");
  struct stat st {};
  lineIndex_.clear();
  VariantCount_ = 0;

  try {
    report();
    const TripleTexts triples(a);
    VariantsWriter writer(f.get(), name, lineIndex_);
    std::string line;
    auto write = [&] {
      line.clear();
      for (int j = 0; j <= M; ++j) line += triples.Text(j, layout[j].start);
      line += "\r\n";
      writer.AddLine(line.data(), line.size());
      if (static_cast<std::uint64_t>(++VariantCount_) >= nextReport) {
        nextReport += every;
        report();
      }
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
      if (e == firstMovable && progress.Position() < maximum)
        progress.SetPosition(progress.Position() + 1);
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
    if (reported != static_cast<std::uint64_t>(VariantCount_)) report();  // the last lines
    if (::fstat(::fileno(f.get()), &st) != 0) throw IoErrorFromErrno(name, "cannot be written");
    if (std::fclose(f.release()) != 0) throw IoErrorFromErrno(name, "cannot be closed");
    PutInPlace(temporary);
    written_ = IdentityOf(st);
    removes_ = true;
  } catch (...) {
    f.reset();
    ::unlink(temporary.c_str());
    lineIndex_.clear();
    VariantCount_ = 0;
    LayoutCount_ = 0;
    throw;
  }
}

void Layouts::PickVariant(Random& random) {
  if (!listed_) {
    if (LayoutCount_ < 1) throw TaskRefused("the task has no block layouts");
    // Below 2^31 layouts the draw is the file's, so that a seeded run does not change.
    const std::uint64_t drawn = LayoutCount_ <= static_cast<std::uint64_t>(kMaxVariantCount)
                                    ? random.Draw(static_cast<std::uint32_t>(LayoutCount_))
                                    : random.Draw64(LayoutCount_);
    ChosenLine_ = drawn + 1;
    ChosenVariant_ = ChosenLine_ <= static_cast<std::uint64_t>(kMaxVariantCount)
                         ? static_cast<int>(ChosenLine_)
                         : -1;
    SetTargets(ranks_.Unrank(drawn));
    return;
  }
  const std::string name = file_.string();
  if (VariantCount_ < 1 || lineIndex_.empty())
    throw IoError(name, "holds no block layouts of the task");
  const int drawn = 1 + static_cast<int>(random.Draw(static_cast<std::uint32_t>(VariantCount_)));
  ReadVariant(drawn);
}

void Layouts::ReadVariant(int lineNumber) {
  const std::string name = file_.string();
  if (lineNumber < 1 || lineNumber > VariantCount_ || lineIndex_.empty())
    throw IoError(name, "has no line " + std::to_string(lineNumber));
  // By name, as every draw does, but only the file that the build put there.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw IoErrorFromErrno(name, "cannot be opened");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !written_ ||
      !IdentityOf(st).SameFile(*written_)) {
    ::close(fd);
    VariantsReady_ = false;  // the next step builds again
    throw IoError(name,
                  "was replaced by another file (is another program working in this folder?)");
  }
  File f = StreamOn(fd, "rb", name, "cannot be opened");

  ChosenVariant_ = lineNumber;
  ChosenLine_ = static_cast<std::uint64_t>(lineNumber);
  const std::int64_t k = ChosenVariant_ - 1;
  const auto indexed = static_cast<std::size_t>(k / kIndexStride);
  lastSkipped_ = k % kIndexStride;
  if (indexed >= lineIndex_.size() ||
      std::fseek(f.get(), static_cast<long>(lineIndex_[indexed]), SEEK_SET) != 0)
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
  SetTargets(*blocks);
}

void Layouts::SetTargets(const std::vector<LayoutTriple>& blocks) {
  for (TaskCard& row : analysis_.TaskCards)
    row.target = blocks[static_cast<std::size_t>(row.block)].start + row.offset;
}

void Layouts::RemoveFile() {
  if (!std::exchange(removes_, false)) return;
  const std::string name = file_.string();
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && written_ &&
      IdentityOf(st) == *written_)
    ::unlink(name.c_str());
}

}  // namespace velkor
