#pragma once
// The four logs, in the working directory or a folder of their own: append-only files of chain
// lines and fold lines.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"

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
// searchers may gather the lines instead (SetGathering) and write them in one go per log: once
// the gathered bytes of all four reach the limit, at Flush, before reopening and when closing,
// every log at once, so that they stay in step. When one of those writes fails, the logs are cut
// back and the lines written again one by one in the order they came, up to the first that
// fails: every log then ends as it would have with one write per line.
class Logs {
 public:
  // Opens all four in order; when one fails, those already open are closed and the error passes.
  void OpenAll();
  // The same for the logs named, in the order given; the others stay closed. With a folder the
  // logs are opened there instead of in the working directory.
  void Open(const std::vector<Log>& which, const std::string& folder = {});
  // Writes what was gathered, then closes every open log in order; the first failure is thrown
  // after all are closed.
  void CloseAll();
  // Opens every open log anew by its name (a long run, so that a log moved away is re-created),
  // after writing what was gathered to the old one.
  void ReopenAll();
  // Closes every open log, ignoring failures (for a step that is already ending with an error).
  void CloseQuietly() noexcept;

  // Gathers up to `bytes` (all logs together) before writing; 0 writes every line at once.
  void SetGathering(std::size_t bytes) { gather_ = bytes; }
  // Writes the gathered lines of every log. Throws IoError for the first line that could not be
  // written; the lines gathered after it are dropped, and so is every line written after that.
  void Flush();

  void Write(Log log, std::string_view line);
  const LogFile& operator[](Log log) const { return files_[static_cast<int>(log)]; }
  // Lines given to the log after a gathered line failed: they reached no log.
  std::int64_t Dropped(Log log) const { return dropped_[static_cast<int>(log)]; }

 private:
  struct Arrival {
    std::uint8_t log;
    std::uint32_t size;  // with its CR LF
  };
  void Replay(const std::array<bool, 4>& skip);
  std::array<LogFile, 4> files_;
  std::array<std::string, 4> gathered_;  // whole lines with their CR LF
  std::vector<Arrival> arrivals_;        // the order of the gathered lines across the logs
  std::size_t gatheredBytes_ = 0;
  std::size_t gather_ = 0;
  std::optional<IoError> failed_;  // once a gathered line failed, no line is taken
  std::array<std::int64_t, 4> dropped_{};
};

}  // namespace velkor
