#include "search/logs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <utility>

#include "engine/errors.h"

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

// Appends the bytes whole or not at all. Returns 0, or the errno of the failure; `kept` is then
// how many of the bytes stay in the file (0 unless another writer appended after them). `before`
// gets the file's length before the write, -1 for a file that is not regular.
int AppendWhole(int fd, const char* p, std::size_t size, std::size_t* kept = nullptr,
                off_t* before = nullptr) {
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (before) *before = regular ? st.st_size : -1;
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, p + written, size - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int err = n < 0 ? errno : ENOSPC;  // a write that takes nothing: the disk is full
    // Cut the torn line off, but only when no other writer appended after it.
    struct stat now {};
    if (kept) *kept = written;
    if (regular && written > 0 && ::fstat(fd, &now) == 0 &&
        now.st_size == st.st_size + static_cast<off_t>(written)) {
      // Nothing more can be done when the cut fails too: the error is reported either way.
      if (::ftruncate(fd, st.st_size) == 0 && kept) *kept = 0;
    }
    return err;
  }
  return 0;
}

IoError ErrorOf(const std::string& name, const char* what, int err) {
  errno = err;
  return IoErrorFromErrno(name, what);
}

int OpenLogDescriptor(const std::string& name) {
  constexpr int kFlags = O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC;
  // Read access only to look at the last byte; a log that may only be written is still a log.
  int fd = ::open(name.c_str(), O_RDWR | kFlags, 0666);
  const bool readable = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_WRONLY | kFlags, 0666);
  if (fd < 0) throw IoErrorFromErrno(name, "cannot be opened for appending");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    ::close(fd);
    throw IoError(name, "cannot be opened for appending: it is not a regular file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char last = '\n';
  if (readable && S_ISREG(st.st_mode) && st.st_size > 0 &&
      ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
    if (const int err = AppendWhole(fd, "\r\n", 2); err != 0) {
      ::close(fd);
      throw ErrorOf(name, "cannot be written", err);
    }
  }
  return fd;
}

}  // namespace

void OpenLog(LogFile& file, const std::string& name) {
  file.Close();
  file.name_ = name;
  file.fd_ = OpenLogDescriptor(name);
}

void ReopenLog(LogFile& file) {
  if (file.fd_ < 0) return;
  const int fd = OpenLogDescriptor(file.name_);
  ::close(std::exchange(file.fd_, fd));
}

void WriteLog(LogFile& file, std::string_view line) {
  if (file.fd_ < 0) throw IoError(file.name_, "cannot be written: it is not open");
  std::string bytes;
  bytes.reserve(line.size() + 2);
  bytes.append(line);
  bytes += "\r\n";
  if (const int err = AppendWhole(file.fd_, bytes.data(), bytes.size()); err != 0)
    throw ErrorOf(file.name_, "cannot be written", err);
}

void Logs::OpenAll() {
  Open({Log::RsAll, Log::RfAll, Log::RsFiltered, Log::RfFiltered});
}

void Logs::Open(const std::vector<Log>& which, const std::string& folder) {
  failed_.reset();
  dropped_.fill(0);
  try {
    for (Log log : which) {
      const auto k = static_cast<std::size_t>(log);
      OpenLog(files_[k], folder.empty() ? kLogNames[k] : folder + "/" + kLogNames[k]);
    }
  } catch (...) {
    CloseQuietly();
    throw;
  }
}

void Logs::Write(Log log, std::string_view line) {
  const auto k = static_cast<std::size_t>(log);
  if (gather_ == 0) return WriteLog(files_[k], line);
  if (failed_) {
    ++dropped_[k];
    throw *failed_;
  }
  if (!files_[k].IsOpen()) throw IoError(files_[k].name_, "cannot be written: it is not open");
  (gathered_[k] += line) += "\r\n";
  arrivals_.push_back({static_cast<std::uint8_t>(k), static_cast<std::uint32_t>(line.size() + 2)});
  gatheredBytes_ += line.size() + 2;
  if (gatheredBytes_ >= gather_) Flush();
}

void Logs::Flush() {
  if (arrivals_.empty()) return;
  std::array<off_t, 4> before{};  // -1: not a regular file, it cannot be cut back
  std::array<bool, 4> written{}, skip{};
  int err = 0;
  std::size_t failing = 0;
  for (std::size_t k = 0; k < files_.size() && err == 0; ++k) {
    const std::string& lines = gathered_[k];
    if (lines.empty()) continue;
    std::size_t kept = 0;
    err = AppendWhole(files_[k].fd_, lines.data(), lines.size(), &kept, &before[k]);
    written[k] = err == 0;
    // A batch that stays in part (another writer appended after it) is not written again.
    if (err != 0) skip[k] = kept != 0;
    failing = k;
  }
  if (err == 0) {
    for (std::string& lines : gathered_) lines.clear();
    arrivals_.clear();
    gatheredBytes_ = 0;
    return;
  }
  const IoError batchError = ErrorOf(files_[failing].name_, "cannot be written", err);
  // The logs written in this flush go back to where they were, unless another writer appended
  // in between: those lines stay and are not written again.
  for (std::size_t k = 0; k < files_.size(); ++k) {
    if (!written[k]) continue;
    struct stat now {};
    const off_t size = before[k] + static_cast<off_t>(gathered_[k].size());
    skip[k] = before[k] < 0 || ::fstat(files_[k].fd_, &now) != 0 || now.st_size != size ||
              ::ftruncate(files_[k].fd_, before[k]) != 0;
  }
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
  for (const Arrival& a : arrivals_) {
    const std::size_t k = a.log;
    if (failed_) {
      ++dropped_[k];
    } else if (!skip[k]) {
      if (const int err = AppendWhole(files_[k].fd_, gathered_[k].data() + at[k], a.size); err)
        failed_ = ErrorOf(files_[k].name_, "cannot be written", err);
    }
    at[k] += a.size;
  }
  for (std::string& lines : gathered_) lines.clear();
  arrivals_.clear();
  gatheredBytes_ = 0;
}

void Logs::ReopenAll() {
  Flush();
  for (LogFile& f : files_) ReopenLog(f);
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
