#pragma once
// Runs velkor-cli as a child process in the test's working directory, with its own TMPDIR.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/search/search_support.h"

extern char** environ;

namespace velkor::testing {

struct CliRun {
  int status = -1;  // exit status, or 128 + signal
  int signal = 0;   // the signal that ended the process, 0 when it exited
  std::string out, err;
};

// How the child is started.
struct Spawn {
  int stdoutFd = -1;        // -1: a file read back by Wait; kClosed: no descriptor 1
  bool newGroup = false;    // its own process group, as a shell job
  bool ignorePipe = false;  // SIGPIPE ignored, as some parents leave it
  static constexpr int kClosed = -2;
};

// The child's standard output and error go to files in `outputs`, never in the working directory.
class Cli {
 public:
  Cli() { std::filesystem::create_directory(tmp_); }
  ~Cli() = default;

  const std::filesystem::path& TmpDir() const { return tmp_; }

  // With stdoutFd, the child's standard output is that descriptor instead of a file.
  pid_t Start(const std::vector<std::string>& args, int stdoutFd = -1) {
    Spawn how;
    how.stdoutFd = stdoutFd;
    return Start(args, how);
  }
  pid_t Start(const std::vector<std::string>& args, const Spawn& how) {
    std::vector<std::string> argStore{VELKOR_CLI};
    argStore.insert(argStore.end(), args.begin(), args.end());
    return StartProgram(VELKOR_CLI, argStore, how);
  }
  // bash -c script, with velkor-cli as $0.
  pid_t StartShell(const std::string& script, const Spawn& how) {
    return StartProgram("/bin/bash", {"bash", "-c", script, VELKOR_CLI}, how);
  }

  CliRun Wait(pid_t pid) {
    CliRun r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    r.out = ReadFile(outputs_.Path() / "out");
    r.err = ReadFile(outputs_.Path() / "err");
    return r;
  }

  CliRun Run(const std::vector<std::string>& args) { return Wait(Start(args)); }
  CliRun Run(const std::vector<std::string>& args, const Spawn& how) {
    return Wait(Start(args, how));
  }

 private:
  pid_t StartProgram(const char* path, std::vector<std::string> argStore, const Spawn& how) {
    std::vector<std::string> env{"TMPDIR=" + tmp_.string()};
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = (outputs_.Path() / "out").string(),
                      err = (outputs_.Path() / "err").string();
    if (how.stdoutFd == Spawn::kClosed)
      posix_spawn_file_actions_addclose(&actions, 1);
    else if (how.stdoutFd >= 0)
      posix_spawn_file_actions_adddup2(&actions, how.stdoutFd, 1);
    else
      posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigemptyset(&none);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
    if (!how.ignorePipe) sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (how.newGroup) {
      flags |= POSIX_SPAWN_SETPGROUP;
      posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    if (how.ignorePipe) sigaction(SIGPIPE, &ignore, &previous);
    pid_t pid = -1;
    if (posix_spawn(&pid, path, &actions, &attr, argv.data(), envp.data()) != 0) pid = -1;
    if (how.ignorePipe) sigaction(SIGPIPE, &previous, nullptr);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  ScratchDir outputs_;
  std::filesystem::path tmp_ = outputs_.Path() / "tmp";
};

inline std::vector<std::string> Lines(const std::string& text, std::string_view end = "\n") {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size())
    lines.push_back(text.substr(from, at - from));
  if (from < text.size()) lines.push_back(text.substr(from) + "<no line end>");
  return lines;
}

// The run's summary, the last line of standard error:
// «deals D, results R, passed P, clearings C, results per deal X.XXXX % (95 %: L.LLLL–H.HHHH %),
// N deals/s, S s». All -1 when that line is not in this form.
struct Summary {
  long long deals = -1, results = -1, passed = -1, clearings = -1;
  double rate = -1, low = -1, high = -1;
  std::string line;  // as printed
};

inline Summary ReadSummary(const std::string& err) {
  static const std::regex form(
      "(?:^|\n)(deals (\\d+), results (\\d+), passed (\\d+), clearings (\\d+), results per deal "
      "(\\d+\\.\\d{4}) % \\(95 %: (\\d+\\.\\d{4})\xE2\x80\x93(\\d+\\.\\d{4}) %\\), \\d+ deals/s, "
      "\\d+\\.\\d s)\n$");
  std::smatch m;
  Summary s;
  if (std::regex_search(err, m, form))
    s = {std::stoll(m[2]), std::stoll(m[3]), std::stoll(m[4]), std::stoll(m[5]),
         std::stod(m[6]),  std::stod(m[7]),  std::stod(m[8]),  m[1]};
  return s;
}

}  // namespace velkor::testing

namespace velkor::testing {

// En codes to Ru codes in UTF-8, as a user types them: J Q K A and the suits change.
inline std::string Utf8Ru(std::string_view en) {
  std::string ru;
  for (char ch : en) {
    switch (ch) {
      case 'J':
        ru += "\xD0\x92";
        break;  // В
      case 'Q':
        ru += "\xD0\x94";
        break;  // Д
      case 'K':
        ru += "\xD0\x9A";
        break;  // К
      case 'A':
        ru += "\xD0\xA2";
        break;  // Т
      case 's':
        ru += "\xD0\xBF";
        break;  // п
      case 'd':
        ru += "\xD0\xB1";
        break;  // б
      case 'c':
        ru += "\xD0\xBA";
        break;  // к
      case 'h':
        ru += "\xD1\x87";
        break;  // ч
      default:
        ru += ch;
    }
  }
  return ru;
}

}  // namespace velkor::testing
