// A stop signal that comes while velkor-cli search is writing its summary (a reader of standard
// error that is slow to take it) still ends the run as the signal asks: the summary is written
// whole and the process then dies by that signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/cli_support.h"

namespace velkor {
namespace {

// What the kernel says the process waits in ("" when it does not say).
std::string WaitChannel(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/wchan");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether a signal waits to be taken by the process or one of its threads.
bool Pending(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if ((line.rfind("ShdPnd:", 0) == 0 || line.rfind("SigPnd:", 0) == 0) &&
        line.find_first_not_of("0", line.find_first_not_of(" \t", 7)) != std::string::npos)
      return true;
  return false;
}

// A pipe that holds as much as it can take, so that the next write to it waits for a reader.
struct FullPipe {
  int read = -1, write = -1;
  std::size_t filler = 0;
  FullPipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    read = fds[0];
    write = fds[1];
    ::fcntl(write, F_SETFL, ::fcntl(write, F_GETFL) | O_NONBLOCK);
    const std::string block(4096, 'x');
    for (ssize_t n; (n = ::write(write, block.data(), block.size())) > 0;)
      filler += static_cast<std::size_t>(n);
    ::fcntl(write, F_SETFL, ::fcntl(write, F_GETFL) & ~O_NONBLOCK);
  }
  ~FullPipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
  FullPipe(const FullPipe&) = delete;
  FullPipe& operator=(const FullPipe&) = delete;
  std::string Drain() {
    std::string all;
    char buffer[65536];
    for (ssize_t n; (n = ::read(read, buffer, sizeof buffer)) > 0;)
      all.append(buffer, static_cast<std::size_t>(n));
    return all.substr(std::min(filler, all.size()));
  }
};

struct Stop {
  const char* name;
  int signal;
};

class SummarySignalTest : public ::testing::TestWithParam<Stop> {};

TEST_P(SummarySignalTest, SummaryWholeThenDeathBySignal) {
  testing::ScratchWorkDir dir;
  FullPipe err;
  ASSERT_GE(err.write, 0);
  ASSERT_GT(err.filler, 0u);
  std::vector<std::string> store{VELKOR_CLI, "search", "--threads", "1",    "--seed", "7",
                                 "--steps",  "200",    "--print",   "none", "** "};
  std::vector<char*> argv;
  for (std::string& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err.write, 2);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(VELKOR_CLI, argv.data());
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  ::close(std::exchange(err.write, -1));
  // The run is over once it waits to write to the full pipe: its summary.
  std::string channel;
  for (int k = 0; k < 500 && channel.find("pipe_write") == std::string::npos; ++k) {
    ::usleep(10000);
    channel = WaitChannel(pid);
  }
  const bool blocked = channel.find("pipe_write") != std::string::npos;
  ::kill(pid, GetParam().signal);
  // The signal is taken before the pipe is read: the process then either ends or waits in its
  // write again.
  int status = 0;
  bool ended = false;
  for (int k = 0; k < 500; ++k) {
    ::usleep(2000);
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    if (!Pending(pid) && WaitChannel(pid).find("pipe_write") != std::string::npos) break;
  }
  const std::string text = err.Drain();
  if (!ended) {
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  }
  if (!blocked) GTEST_SKIP() << "the kernel does not show where the process waits: " << channel;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal)
      << (WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                            : "died by " + std::to_string(WTERMSIG(status)));
  const testing::Summary summary = testing::ReadSummary(text);
  EXPECT_NE(summary.line, "") << "no whole summary in: " << text;
  EXPECT_GE(summary.deals, 200) << text;
}

INSTANTIATE_TEST_SUITE_P(Stops, SummarySignalTest,
                         ::testing::Values(Stop{"Interrupt", SIGINT}, Stop{"Terminate", SIGTERM},
                                           Stop{"HangUp", SIGHUP}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
