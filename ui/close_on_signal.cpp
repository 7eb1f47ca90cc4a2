#include "ui/close_on_signal.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>

namespace velkor {
namespace {

int pipeEnds[2] = {-1, -1};  // the handler writes a byte, the event loop reads it

extern "C" void OnStopSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(pipeEnds[0], &byte, 1);
  errno = saved;
}

}  // namespace

CloseOnSignal::CloseOnSignal(QWidget* window) : QObject(window), window_(window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) return;
  notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &CloseOnSignal::Arrived);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int s : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction before {};
    if (::sigaction(s, &action, &before) == 0) previous_.emplace_back(s, before);
  }
}

CloseOnSignal::~CloseOnSignal() {
  for (const auto& [s, before] : previous_) ::sigaction(s, &before, nullptr);
  for (int& fd : pipeEnds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void CloseOnSignal::Arrived() {
  char bytes[64];
  while (::read(pipeEnds[1], bytes, sizeof bytes) > 0) {
  }
  if (!window_) return;
  // A close that comes while a step runs is refused; it is tried again once the step is over.
  if (!window_->close()) QTimer::singleShot(1, this, &CloseOnSignal::Arrived);
}

}  // namespace velkor
