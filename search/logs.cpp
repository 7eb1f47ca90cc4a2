#include "search/logs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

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

void OpenLog(LogFile& file, const std::string& name) {
  file.Close();
  file.name_ = name;
  const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw IoErrorFromErrno(name, "cannot be opened for appending");
  file.fd_ = fd;
}

void WriteLog(LogFile& file, std::string_view line) {
  if (file.fd_ < 0) throw IoError(file.name_, "cannot be written: it is not open");
  std::string bytes;
  bytes.reserve(line.size() + 2);
  bytes.append(line);
  bytes += "\r\n";
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(file.fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoErrorFromErrno(file.name_, "cannot be written");
    }
    if (n == 0) throw IoError(file.name_, "cannot be written: the system took no byte");
    p += n;
    left -= static_cast<std::size_t>(n);
  }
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

void Logs::CloseAll() {
  std::exception_ptr first;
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
