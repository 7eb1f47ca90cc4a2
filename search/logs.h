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
  bool readable_ = false;  // opened for reading too, so that it can be mended
  std::string name_;
};

// A file's identity, length and times: what a log looked like at one moment. Another writer's
// append changes its length, a cut or a rewrite its times, a new file its identity.
struct FileMark {
  std::string name;
  std::uint64_t dev = 0, ino = 0;
  std::int64_t size = 0;
  std::int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
  bool operator==(const FileMark&) const = default;
};

// Every writer of a log (the window, every velkor-cli, every thread) holds an exclusive flock on
// it while it writes a batch or a line and while it mends the log at opening, so that lines of
// two writers never mix and a repair never sees another writer half way through.

// Opens the file for appending, creating it empty when it does not exist, and under its lock cuts
// a torn last line (left by a writer that was killed) back to the last whole line. FIFOs and
// sockets are refused without waiting for a reader. Throws IoError.
void OpenLog(LogFile& file, const std::string& name);

// Opens the log's name anew and closes the old descriptor, so that a log moved away is created
// again. Throws IoError and keeps the old descriptor when the name cannot be opened.
void ReopenLog(LogFile& file);

// Appends the line and CR LF under the log's lock. A line is written whole or not at all: after
// a short or failed write the log is cut back to its length before the line. Throws IoError.
void WriteLog(LogFile& file, std::string_view line);

// The four logs together. Lines are gathered and written under the locks of every open log, in
// the logs' order: by default the two lines of one result in one kind of log at once (a chain
// line waits for its fold line), so that the two logs of a kind hold the same results in the same
// order whoever else writes to them. A run of several searchers may gather more (SetGathering):
// once the gathered bytes of all four reach the limit, at Flush, before reopening and when
// closing. When one of those writes fails, the logs are cut back and the lines written again one
// by one in the order they came, up to the first that fails; a chain line whose fold line fails
// is cut off too, so that every log ends at the same result. Opening mends, under the locks, what
// a killed writer left: torn last lines are cut, and the chain log and fold log of each kind are
// brought back to the same last result. That is skipped when every log is still as these logs
// left it (the window opens them at every step): the same file, size and times as right after
// their own last mending or write under the locks, so that no other writer has changed it since.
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

  // Gathers up to `bytes` (all logs together) before writing; 0 writes every result at once.
  void SetGathering(std::size_t bytes) { gather_ = bytes; }
  // Writes the gathered lines of every log. Throws IoError for the first line that could not be
  // written; the lines gathered after it are dropped, and so is every line written after that.
  void Flush();

  void Write(Log log, std::string_view line);
  const LogFile& operator[](Log log) const { return files_[static_cast<int>(log)]; }
  // Lines given to the log that it does not hold because of a failure: the line that failed,
  // a chain line whose fold line failed, and every line given after it.
  std::int64_t Dropped(Log log) const { return dropped_[static_cast<int>(log)]; }

 private:
  struct Arrival {
    std::uint8_t log;
    std::uint32_t size;  // with its CR LF
  };
  void Replay(const std::array<bool, 4>& skip);
  // Mends the open logs under their locks (torn tails, pairs out of step), then marks them as
  // these logs leave them; throws IoError.
  void Mend(std::array<LogFile, 4>& files);
  // Marks the given open logs as they are now (their locks held); forgets the others.
  void MarkAll(const std::array<LogFile, 4>& files);
  std::array<LogFile, 4> files_;
  // What each log looked like right after our own last change to it, under its lock.
  std::array<std::optional<FileMark>, 4> marks_;
  std::array<std::string, 4> gathered_;  // whole lines with their CR LF
  std::vector<Arrival> arrivals_;        // the order of the gathered lines across the logs
  std::size_t gatheredBytes_ = 0;
  std::size_t gather_ = 0;
  std::optional<IoError> failed_;  // once a gathered line failed, no line is taken
  std::array<std::int64_t, 4> dropped_{};
};

}  // namespace velkor
