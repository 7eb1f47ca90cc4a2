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
// how many of the bytes stay in the file (0 unless another writer appended after them).
int AppendWhole(int fd, const char* p, std::size_t size, std::size_t* kept = nullptr) {
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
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

void Logs::Open(const std::vector<Log>& which) {
  try {
    for (Log log : which) {
      const auto k = static_cast<std::size_t>(log);
      OpenLog(files_[k], kLogNames[k]);
    }
  } catch (...) {
    CloseQuietly();
    throw;
  }
}

void Logs::Write(Log log, std::string_view line) {
  const auto k = static_cast<std::size_t>(log);
  if (gather_ == 0) return WriteLog(files_[k], line);
  if (!files_[k].IsOpen()) throw IoError(files_[k].name_, "cannot be written: it is not open");
  (gathered_[k] += line) += "\r\n";
  if (gathered_[k].size() >= gather_) FlushOne(k);
}

void Logs::FlushOne(std::size_t k) {
  const std::string lines = std::exchange(gathered_[k], std::string());
  if (lines.empty()) return;
  LogFile& file = files_[k];
  if (file.fd_ < 0) throw IoError(file.name_, "cannot be written: it is not open");
  std::size_t kept = 0;
  int err = AppendWhole(file.fd_, lines.data(), lines.size(), &kept);
  if (err == 0) return;
  // Cut back whole: then the lines one by one, so that those that fit are kept, as they would
  // have been had each been written as it came.
  if (kept == 0) {
    err = 0;
    for (std::size_t at = 0; at < lines.size() && err == 0;) {
      const std::size_t end = lines.find("\r\n", at) + 2;  // every line ends with CR LF
      err = AppendWhole(file.fd_, lines.data() + at, end - at);
      at = end;
    }
    if (err == 0) return;
  }
  throw ErrorOf(file.name_, "cannot be written", err);
}

void Logs::Flush() {
  std::exception_ptr first;
  for (std::size_t k = 0; k < files_.size(); ++k) {
    try {
      FlushOne(k);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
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
