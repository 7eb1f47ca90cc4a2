/*
 * Writes text to descriptors 1 and 2 with write(2), looping until all of it is taken. WriteOut
 * reports a failure as an errno, and PrintOut turns that into death by SIGPIPE or a thrown
 * IoError. NoteStandardOutput has to run before other threads start, since WriteOut reads its flag
 * without a lock.
 */
#include "cli/output.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velkor::cli {
namespace {

// Set once, before any thread starts.
bool closedAtStart = false;

}  // namespace

void NoteStandardOutput(bool closed) {
  closedAtStart = closed;
}

int WriteOut(std::string_view text, const std::function<bool()>& giveUp) {
  if (closedAtStart) return EBADF;
  while (!text.empty()) {
    if (giveUp) {
      pollfd p{STDOUT_FILENO, POLLOUT, 0};
      const int ready = ::poll(&p, 1, 100);
      if (ready < 0 && errno != EINTR) return errno;
      // Zero means 100 ms passed with no room, and -1 here can only be EINTR; both ask giveUp
      // before polling again.
      if (ready <= 0) {
        if (giveUp()) return EINTR;
        continue;
      }
    }
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) {
        if (giveUp && giveUp()) return EINTR;
        continue;
      }
      return errno;
    }
    // Zero bytes taken from non-empty text would repeat the loop without progress, so it counts as
    // a failure.
    if (n == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void PrintOut(std::string_view text) {
  const int err = WriteOut(text);
  if (err == EPIPE) DieBySignal(SIGPIPE);
  if (err != 0) throw OutputError(err);
}

void PrintErr(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

IoError OutputError(int err) {
  return IoError("standard output", std::string("cannot be written: ") + std::strerror(err));
}

void DieBySignal(int signal) {
  std::fflush(stderr);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  // raise on a blocked signal would only leave it pending, so the calling thread unblocks it
  // first.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  std::_Exit(128 + signal);  // only if the signal could not end the process
}

}  // namespace velkor::cli
