#include "engine/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/errors.h"

namespace velkor {
namespace {

[[noreturn]] void Fail(const std::string& name, int err, const char* what = "cannot be written") {
  throw IoError(name, std::string(what) + ": " + std::strerror(err));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "/dev/stdout", "/dev/stderr", "/dev/fd/N" and "/proc/self/fd/N" name a descriptor that the
// program already holds: it is written where it stands, as a shell's redirection does, so that a
// file that standard output was redirected into keeps what was written to it before.
std::optional<int> DescriptorNamed(const std::string& name) {
  if (name == "/dev/stdout") return 1;
  if (name == "/dev/stderr") return 2;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
        name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") == std::string::npos) return std::stoi(digits);
  }
  return std::nullopt;
}

// The descriptor is open for writing; throws otherwise.
void CheckWritable(const std::string& name, int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) Fail(name, errno);
  if ((flags & O_ACCMODE) == O_RDONLY) Fail(name, EBADF);
}

// What a name leads to.
struct Place {
  enum Kind { NewFile, Regular, Direct } kind = NewFile;
  std::string path;  // NewFile, Regular: the file itself, every link followed
  struct stat st {};
};

// Where the links end for a name that stat() cannot follow: nothing there, or a link to nothing.
std::string EndOfLinks(const std::string& name) {
  std::string path = name;
  for (int hops = 0;; ++hops) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
      if (errno != ENOENT) Fail(name, errno);
      return path;
    }
    if (!S_ISLNK(link.st_mode)) return path;
    if (hops == 40) Fail(name, ELOOP);
    std::string to(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
    if (n < 0) Fail(name, errno);
    to.resize(static_cast<std::size_t>(n));
    path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
  }
}

Place Locate(const std::string& name) {
  if (name.empty()) throw IoError(name, "cannot be written: the file name is empty");
  Place place;
  if (::stat(name.c_str(), &place.st) == 0) {
    if (S_ISDIR(place.st.st_mode)) Fail(name, EISDIR);
    if (S_ISREG(place.st.st_mode)) {
      const std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr),
                                                             &std::free);
      if (!real) Fail(name, errno);
      place.kind = Place::Regular;
      place.path = real.get();
      return place;
    }
    if (S_ISCHR(place.st.st_mode) || S_ISFIFO(place.st.st_mode) || S_ISSOCK(place.st.st_mode)) {
      place.kind = Place::Direct;
      place.path = name;
      return place;
    }
    throw IoError(name, "cannot be written: it is a block device; it is left alone");
  }
  if (errno != ENOENT) Fail(name, errno);  // a loop of links, a file used as a folder, no access
  place.path = EndOfLinks(name);
  struct stat folder {};
  if (::stat(FolderOf(place.path).c_str(), &folder) != 0) Fail(name, errno);
  if (!S_ISDIR(folder.st_mode)) Fail(name, ENOTDIR);
  return place;
}

// Writes all of the bytes; returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes, bool socket = false) {
  while (!bytes.empty()) {
    const ssize_t n = socket ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                             : ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;  // a write that takes nothing: the disk is full
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// While it lives, a reader that goes away is an EPIPE of the write, not the end of the process;
// the SIGPIPE that the write raised is taken back before the mask is restored.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe, &previous_);
  }
  ~PipeSignalHeld() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec none{0, 0};
      sigtimedwait(&pipe, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t previous_{};
  bool wasPending_ = false;
};

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes it; returns 0 or the errno of the failure (the descriptor is gone either way).
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

int ConnectTo(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.size() >= sizeof address.sun_path) Fail(name, ENAMETOOLONG);
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail(name, errno);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int err = errno;
    ::close(fd);
    Fail(name, err);
  }
  return fd;
}

// A device, FIFO or socket takes the bytes as they come; there is nothing to replace.
void WriteDirect(const std::string& name, const Place& place, std::string_view bytes,
                 const ReplaceOptions& options) {
  const bool socket = S_ISSOCK(place.st.st_mode);
  const bool fifo = S_ISFIFO(place.st.st_mode);
  int fd = -1;
  if (socket) {
    fd = ConnectTo(name);
  } else {
    const int flags =
        O_WRONLY | O_NOCTTY | O_CLOEXEC | (fifo && !options.waitForReader ? O_NONBLOCK : 0);
    do fd = ::open(name.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == ENXIO && fifo)
      throw IoError(name, "cannot be written: it is a FIFO that no program reads");
    if (fd < 0) Fail(name, errno);
    if (flags & O_NONBLOCK) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  Descriptor file(fd);
  const PipeSignalHeld held;
  if (const int err = WriteAll(fd, bytes, socket)) Fail(name, err);
  if (const int err = file.Close()) Fail(name, err);
}

// A fresh name beside the target, created with the umask's mode like any new file.
int CreateTemporary(const std::string& path, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(path);
  const std::string base =
      path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  for (int attempt = 0;; ++attempt) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const unsigned tag = static_cast<unsigned>(now.tv_nsec) ^ (counter.fetch_add(1) * 2654435761u) ^
                         static_cast<unsigned>(::getpid());
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", tag);
    temporary = folder + "/." + base + suffix;
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

// Where the folder takes no new file: written over from the start, then cut to its new length.
void WriteInPlace(const std::string& name, const Place& place, std::string_view bytes) {
  Descriptor file(::open(place.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) Fail(name, errno);
  if (const int err = WriteAll(file.get(), bytes)) Fail(name, err);
  if (::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0) Fail(name, errno);
  if (::fsync(file.get()) != 0) Fail(name, errno);
  if (const int err = file.Close()) Fail(name, err);
}

void Replace(const std::string& name, const Place& place, std::string_view bytes) {
  std::string temporary;
  const int fd = CreateTemporary(place.path, temporary);
  if (fd < 0) {
    const int err = errno;
    if (place.kind == Place::Regular && (err == EACCES || err == EPERM) &&
        ::access(place.path.c_str(), W_OK) == 0)
      return WriteInPlace(name, place, bytes);
    Fail(name, err);
  }
  Descriptor file(fd);
  // Removes the temporary file on every way out but the rename.
  struct Remover {
    const std::string* path;
    ~Remover() {
      if (path) ::unlink(path->c_str());
    }
  } remover{&temporary};
  if (place.kind == Place::Regular) {
    if (::fchown(fd, place.st.st_uid, place.st.st_gid) != 0) {
      // Only root may give a file away; the file then belongs to whoever saved it.
    }
    if (::fchmod(fd, place.st.st_mode & 07777) != 0) Fail(name, errno);
  }
  if (const int err = WriteAll(fd, bytes)) Fail(name, err);
  if (::fsync(fd) != 0) Fail(name, errno);
  if (const int err = file.Close()) Fail(name, err);
  if (::rename(temporary.c_str(), place.path.c_str()) != 0) Fail(name, errno);
  remover.path = nullptr;
  // The new name lasts a crash once the folder is on disk too; a folder that cannot be synced
  // still holds the file.
  const int folder = ::open(FolderOf(place.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace

void CheckReplaceable(const std::string& name) {
  if (const std::optional<int> fd = DescriptorNamed(name)) return CheckWritable(name, *fd);
  const Place place = Locate(name);
  if (place.kind == Place::Direct) {
    if (::access(name.c_str(), W_OK) != 0) Fail(name, errno);
    return;
  }
  if (::access(FolderOf(place.path).c_str(), W_OK | X_OK) == 0) return;
  const int err = errno;
  if (place.kind == Place::Regular && (err == EACCES || err == EPERM) &&
      ::access(place.path.c_str(), W_OK) == 0)
    return;
  Fail(name, err);
}

void ReplaceFile(const std::string& name, std::string_view bytes, const ReplaceOptions& options) {
  if (const std::optional<int> fd = DescriptorNamed(name)) {
    CheckWritable(name, *fd);
    const PipeSignalHeld held;
    if (const int err = WriteAll(*fd, bytes)) Fail(name, err);
    return;
  }
  const Place place = Locate(name);
  if (place.kind == Place::Direct) return WriteDirect(name, place, bytes, options);
  Replace(name, place, bytes);
}

}  // namespace velkor
