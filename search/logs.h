#pragma once
// The four logs in the working directory: append-only files of chain lines and fold lines.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

enum class Log { RsAll, RfAll, RsFiltered, RfFiltered };

// The names, in the order in which a step opens and closes the logs.
inline constexpr std::array<const char*, 4> kLogNames{"vkrs_a.log", "vkrf_a.log", "vkrs_f.log",
                                                      "vkrf_f.log"};

// One log, open for appending; the descriptor is released by Close or the destructor.
class LogFile {
 public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;  // one owner per descriptor
  LogFile& operator=(const LogFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }

  // Closes the descriptor; throws IoError when the system reports a failure (it is gone anyway).
  void Close();

 private:
  friend void OpenLog(LogFile& file, const std::string& name);
  friend void ReopenLog(LogFile& file);
  friend void WriteLog(LogFile& file, std::string_view line);
  friend class Logs;  // writes the lines it gathered
  int fd_ = -1;
  std::string name_;
};

// Opens the file for appending, creating it empty when it does not exist; a log whose last byte
// is not LF (a line torn by a crash) first gets CR LF, so that the next line starts on its own.
// FIFOs and sockets are refused without waiting for a reader. Throws IoError.
void OpenLog(LogFile& file, const std::string& name);

// Opens the log's name anew and closes the old descriptor, so that a log moved away is created
// again. Throws IoError and keeps the old descriptor when the name cannot be opened.
void ReopenLog(LogFile& file);

// Appends the line and CR LF in one write, so that lines of two writers never tear. A line is
// written whole or not at all: after a short or failed write the log is cut back to its length
// before the line, unless another writer appended in between. Throws IoError.
void WriteLog(LogFile& file, std::string_view line);

// The four logs together. By default every line is written as it comes. A run of several
// searchers may gather the lines of each log instead (SetGathering) and write them in one go:
// once the gathered bytes reach the limit, at Flush, before reopening and when closing; each
// such write is whole or nothing, and when it fails the lines are written one by one, so that
// the log ends as it would have with one write per line.
class Logs {
 public:
  // Opens all four in order; when one fails, those already open are closed and the error passes.
  void OpenAll();
  // The same for the logs named, in the order given; the others stay closed.
  void Open(const std::vector<Log>& which);
  // Writes what was gathered, then closes every open log in order; the first failure is thrown
  // after all are closed.
  void CloseAll();
  // Opens every open log anew by its name (a long run, so that a log moved away is re-created),
  // after writing what was gathered to the old one.
  void ReopenAll();
  // Closes every open log, ignoring failures (for a step that is already ending with an error).
  void CloseQuietly() noexcept;

  // Gathers up to `bytes` per log before writing; 0 writes every line at once.
  void SetGathering(std::size_t bytes) { gather_ = bytes; }
  // Writes every log's gathered lines. Throws IoError; the lines of a log that failed are dropped.
  void Flush();

  void Write(Log log, std::string_view line);
  const LogFile& operator[](Log log) const { return files_[static_cast<int>(log)]; }

 private:
  void FlushOne(std::size_t k);
  std::array<LogFile, 4> files_;
  std::array<std::string, 4> gathered_;  // whole lines with their CR LF
  std::size_t gather_ = 0;
};

}  // namespace velkor
