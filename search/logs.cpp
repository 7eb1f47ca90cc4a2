#include "search/logs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <utility>

#include "engine/errors.h"
#include "search/log_repair.h"

namespace velkor {

LogFile::~LogFile() {
  if (fd_ >= 0) ::close(fd_);
}

void LogFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  // POSIX leaves the descriptor closed even when close fails, so it is never retried.
  if (::close(fd) != 0 && errno != EINTR) throw IoErrorFromErrno(name_, "cannot be closed");
}

namespace {

// The chain log of a kind, and its fold log right after it.
constexpr bool IsFoldLog(std::size_t k) {
  return k % 2 == 1;
}

// An exclusive flock on each descriptor given, taken in their order (every writer takes them in
// the logs' order, so that none waits for another in a circle) and released on destruction. Two
// names for one file (a link) are locked once: a second flock on it would wait for the first. A
// file system without flock is written unlocked, as before.
class LogLocks {
 public:
  template <std::size_t N>
  explicit LogLocks(const std::array<int, N>& fds) {
    for (const int fd : fds) Lock(fd);
  }
  ~LogLocks() {
    for (std::size_t k = 0; k < count_; ++k) ::flock(held_[k].fd, LOCK_UN);
  }
  LogLocks(const LogLocks&) = delete;
  LogLocks& operator=(const LogLocks&) = delete;

 private:
  void Lock(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return;
    for (std::size_t k = 0; k < count_; ++k)
      if (held_[k].dev == st.st_dev && held_[k].ino == st.st_ino) return;
    int rc;
    do rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) held_[count_++] = {fd, st.st_dev, st.st_ino};
  }
  struct Held {
    int fd;
    dev_t dev;
    ino_t ino;
  };
  std::array<Held, 4> held_{};
  std::size_t count_ = 0;
};

// Writes all of the bytes; returns 0 or the errno of the failure, and how many were written.
int WriteAll(int fd, const char* p, std::size_t size, std::size_t* taken = nullptr) {
  std::size_t written = 0;
  int err = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, p + written, size - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    err = n < 0 ? errno : ENOSPC;  // a write that takes nothing: the disk is full
    break;
  }
  if (taken) *taken = written;
  return err;
}

// The length of a regular file, -1 for one that is not (it cannot be cut back).
off_t LengthOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
}

// Appends the bytes whole or not at all, under the caller's lock: after a failure the file is
// cut back to its length before. Returns 0 or the errno of the failure.
int AppendWhole(int fd, const char* p, std::size_t size) {
  const off_t before = LengthOf(fd);
  const int err = WriteAll(fd, p, size);
  if (err != 0 && before >= 0 && ::ftruncate(fd, before) != 0) {
    // Nothing more can be done when the cut fails too: the error is reported either way.
  }
  return err;
}

IoError ErrorOf(const std::string& name, const char* what, int err) {
  errno = err;
  return IoErrorFromErrno(name, what);
}

FileMark MarkOf(const std::string& name, const struct stat& st) {
  return {name,
          static_cast<std::uint64_t>(st.st_dev),
          static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec),
          static_cast<std::int64_t>(st.st_mtim.tv_nsec),
          static_cast<std::int64_t>(st.st_ctim.tv_sec),
          static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

// Opens the log; `readable` tells whether it could be opened for reading too (to be mended), and
// `mark`, when given, gets what the file looks like.
int OpenLogDescriptor(const std::string& name, bool& readable, FileMark* mark = nullptr) {
  constexpr int kFlags = O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(name.c_str(), O_RDWR | kFlags, 0666);
  readable = fd >= 0;
  // A log that may only be written is still a log; it is not mended.
  if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_WRONLY | kFlags, 0666);
  if (fd < 0) throw IoErrorFromErrno(name, "cannot be opened for appending");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    ::close(fd);
    throw IoError(name, "cannot be opened for appending: it is not a regular file");
  }
  // The flag only kept the opening from waiting; writes to a device must wait. For a regular
  // file it changes nothing, and two system calls at every step are saved.
  if (!S_ISREG(st.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  readable = readable && S_ISREG(st.st_mode);
  if (mark) *mark = MarkOf(name, st);
  return fd;
}

}  // namespace

void OpenLog(LogFile& file, const std::string& name) {
  file.Close();
  file.name_ = name;
  file.fd_ = OpenLogDescriptor(name, file.readable_);
  if (!file.readable_) return;
  const LogLocks lock(std::array<int, 1>{file.fd_});
  if (const int err = MendTornTail(file.fd_)) {
    file.Close();
    throw ErrorOf(name, "cannot be mended", err);
  }
}

void ReopenLog(LogFile& file) {
  if (file.fd_ < 0) return;
  LogFile fresh;
  OpenLog(fresh, file.name_);
  std::swap(file.fd_, fresh.fd_);
  std::swap(file.readable_, fresh.readable_);
}

void WriteLog(LogFile& file, std::string_view line) {
  if (file.fd_ < 0) throw IoError(file.name_, "cannot be written: it is not open");
  std::string bytes;
  bytes.reserve(line.size() + 2);
  bytes.append(line);
  bytes += "\r\n";
  const LogLocks lock(std::array<int, 1>{file.fd_});
  if (const int err = AppendWhole(file.fd_, bytes.data(), bytes.size()); err != 0)
    throw ErrorOf(file.name_, "cannot be written", err);
}

void Logs::MarkAll(const std::array<LogFile, 4>& files) {
  for (std::size_t k = 0; k < files.size(); ++k) {
    marks_[k].reset();
    struct stat st {};
    if (files[k].fd_ >= 0 && ::fstat(files[k].fd_, &st) == 0)
      marks_[k] = MarkOf(files[k].name_, st);
  }
}

void Logs::Mend(std::array<LogFile, 4>& files) {
  std::array<int, 4> fds{};
  for (std::size_t k = 0; k < files.size(); ++k) fds[k] = files[k].fd_;
  marks_.fill(std::nullopt);  // until mended
  const LogLocks locks(fds);
  for (LogFile& f : files)
    if (f.fd_ >= 0 && f.readable_)
      if (const int err = MendTornTail(f.fd_)) throw ErrorOf(f.name_, "cannot be mended", err);
  for (std::size_t k = 0; k + 1 < files.size(); k += 2) {
    LogFile& chains = files[k];
    LogFile& folds = files[k + 1];
    if (chains.fd_ < 0 || folds.fd_ < 0 || !chains.readable_ || !folds.readable_) continue;
    if (const int err = AlignPair(chains.fd_, folds.fd_))
      throw ErrorOf(chains.name_, "cannot be mended", err);
  }
  MarkAll(files);
}

void Logs::OpenAll() {
  Open({Log::RsAll, Log::RfAll, Log::RsFiltered, Log::RfFiltered});
}

void Logs::Open(const std::vector<Log>& which, const std::string& folder) {
  failed_.reset();
  dropped_.fill(0);
  try {
    bool asLeft = true;
    for (Log log : which) {
      const auto k = static_cast<std::size_t>(log);
      LogFile& f = files_[k];
      f.Close();
      f.name_ = folder.empty() ? kLogNames[k] : folder + "/" + kLogNames[k];
      FileMark now;
      f.fd_ = OpenLogDescriptor(f.name_, f.readable_, &now);
      asLeft = asLeft && marks_[k] == now;
    }
    // A log as we left it holds no torn line and is in step with its pair, since we mended or
    // wrote it last under the locks; any other writer's change since shows in its mark. A log
    // open without its pair was not aligned with it: the pair is looked at when both are open.
    for (std::size_t k = 0; k < files_.size(); ++k)
      asLeft = asLeft && (!files_[k].IsOpen() || marks_[k]);
    if (!asLeft) Mend(files_);
  } catch (...) {
    CloseQuietly();
    throw;
  }
}

void Logs::Write(Log log, std::string_view line) {
  const auto k = static_cast<std::size_t>(log);
  if (failed_) {
    ++dropped_[k];
    throw *failed_;
  }
  if (!files_[k].IsOpen()) throw IoError(files_[k].name_, "cannot be written: it is not open");
  (gathered_[k] += line) += "\r\n";
  arrivals_.push_back({static_cast<std::uint8_t>(k), static_cast<std::uint32_t>(line.size() + 2)});
  gatheredBytes_ += line.size() + 2;
  // A batch ends with a result whole in its kind (its fold line, or its chain line when the kind
  // has no fold log open): a batch that ended between a chain line and its fold line would let
  // another writer's batch in between them.
  const bool resultDone = IsFoldLog(k) || !files_[k + 1].IsOpen();
  if (resultDone && (gather_ == 0 || gatheredBytes_ >= gather_)) Flush();
}

void Logs::Flush() {
  if (arrivals_.empty()) return;
  std::array<int, 4> fds{};
  for (std::size_t k = 0; k < files_.size(); ++k) fds[k] = files_[k].fd_;
  const LogLocks locks(fds);
  // Under the locks no other writer comes in between: a failed flush can always be undone.
  std::array<off_t, 4> before{-1, -1, -1, -1};  // -1: not a regular file, it cannot be cut back
  std::array<std::size_t, 4> taken{};
  std::array<bool, 4> skip{};
  int err = 0;
  std::size_t failing = 0;
  for (std::size_t k = 0; k < files_.size() && err == 0; ++k) {
    const std::string& lines = gathered_[k];
    if (lines.empty()) continue;
    before[k] = LengthOf(files_[k].fd_);
    err = WriteAll(files_[k].fd_, lines.data(), lines.size(), &taken[k]);
    failing = k;
  }
  if (err == 0) {
    MarkAll(files_);  // still under the locks
    for (std::string& lines : gathered_) lines.clear();
    arrivals_.clear();
    gatheredBytes_ = 0;
    return;
  }
  marks_.fill(std::nullopt);  // what the failure leaves is looked at by the next opening
  const IoError batchError = ErrorOf(files_[failing].name_, "cannot be written", err);
  // Every log of this flush goes back to where it was; one that cannot be cut (a device, or
  // the cut fails) keeps what it took and is not written again.
  for (std::size_t k = 0; k < files_.size(); ++k)
    if (taken[k] > 0) skip[k] = before[k] < 0 || ::ftruncate(files_[k].fd_, before[k]) != 0;
  Replay(skip);
  if (failed_) throw *failed_;
  // Every line fitted one by one; a batch torn beyond repair is still the failure.
  if (skip[failing]) {
    failed_ = batchError;
    throw batchError;
  }
}

void Logs::Replay(const std::array<bool, 4>& skip) {
  std::array<std::size_t, 4> at{};
  // Where the previous line started, when it was written in this replay (for its fold line).
  std::size_t previous = files_.size();
  off_t previousStart = -1;
  for (const Arrival& a : arrivals_) {
    const std::size_t k = a.log;
    if (failed_) {
      ++dropped_[k];
    } else if (!skip[k]) {
      const off_t start = LengthOf(files_[k].fd_);
      if (const int err = AppendWhole(files_[k].fd_, gathered_[k].data() + at[k], a.size)) {
        failed_ = ErrorOf(files_[k].name_, "cannot be written", err);
        ++dropped_[k];
        // The chain line of a result whose fold line failed goes too: no log holds half of it.
        if (IsFoldLog(k) && previous == k - 1 && previousStart >= 0 &&
            ::ftruncate(files_[k - 1].fd_, previousStart) == 0)
          ++dropped_[k - 1];
      }
      previous = k;
      previousStart = start;
    } else {
      previous = files_.size();
    }
    at[k] += a.size;
  }
  for (std::string& lines : gathered_) lines.clear();
  arrivals_.clear();
  gatheredBytes_ = 0;
}

void Logs::ReopenAll() {
  Flush();
  std::array<LogFile, 4> fresh;
  for (std::size_t k = 0; k < files_.size(); ++k) {
    if (!files_[k].IsOpen()) continue;
    fresh[k].name_ = files_[k].name_;
    fresh[k].fd_ = OpenLogDescriptor(fresh[k].name_, fresh[k].readable_);
  }
  Mend(fresh);
  for (std::size_t k = 0; k < files_.size(); ++k) {
    if (!fresh[k].IsOpen()) continue;
    std::swap(files_[k].fd_, fresh[k].fd_);
    std::swap(files_[k].readable_, fresh[k].readable_);
  }
}

void Logs::CloseAll() {
  std::exception_ptr first;
  try {
    Flush();
  } catch (...) {
    first = std::current_exception();
  }
  for (LogFile& f : files_) {
    try {
      f.Close();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void Logs::CloseQuietly() noexcept {
  try {
    CloseAll();
  } catch (...) {
  }
}

}  // namespace velkor
