// Preloaded into velkor-cli by the tests (LD_PRELOAD): every write to a log (a file named
// vkr*.log) stops at the file's next 4 KiB page boundary, one piece per call, with a pause after
// each piece, as a slow disk splits a large write; the caller writes the rest. With
// VELKOR_KILL_AT_PIECE=N the process kills itself (SIGKILL) right after the N-th piece, that is
// inside a batch, at a page boundary that mostly falls inside a line.
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

WriteFunction RealWrite() {
  static const auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  return real;
}

bool IsLog(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  const char* slash = std::strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  const std::size_t length = std::strlen(base);
  return std::strncmp(base, "vkr", 3) == 0 && length > 4 &&
         std::strcmp(base + length - 4, ".log") == 0;
}

long Setting(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::atol(value) : otherwise;
}

std::atomic<long> pieces{0};

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  if (count == 0 || !IsLog(fd)) return RealWrite()(fd, bytes, count);
  std::size_t piece = count;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const std::size_t room = 4096 - static_cast<std::size_t>(st.st_size % 4096);
    if (room < piece) piece = room;
  }
  const ssize_t n = RealWrite()(fd, bytes, piece);
  if (n > 0) {
    const long killAt = Setting("VELKOR_KILL_AT_PIECE", 0);
    if (++pieces == killAt) ::kill(::getpid(), SIGKILL);
    const timespec pause{0, Setting("VELKOR_SPLIT_PAUSE_US", 200) * 1000};
    ::nanosleep(&pause, nullptr);
  }
  return n;
}
