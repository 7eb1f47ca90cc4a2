#pragma once
// Runs velkor-cli as a child process in the test's working directory, with its own TMPDIR.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/search/search_support.h"

extern char** environ;

namespace velkor::testing {

struct CliRun {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

// The child's standard output and error go to files in `outputs`, never in the working directory.
class Cli {
 public:
  Cli() { std::filesystem::create_directory(tmp_); }
  ~Cli() = default;

  const std::filesystem::path& tmpdir() const { return tmp_; }

  // With stdoutFd, the child's standard output is that descriptor instead of a file.
  pid_t Start(const std::vector<std::string>& args, int stdoutFd = -1) {
    std::vector<std::string> env{"TMPDIR=" + tmp_.string()};
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStore{VELKOR_CLI};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = (outputs_.path() / "out").string(),
                      err = (outputs_.path() / "err").string();
    if (stdoutFd >= 0)
      posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    else
      posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, VELKOR_CLI, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  CliRun Wait(pid_t pid) {
    CliRun r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadFile(outputs_.path() / "out");
    r.err = ReadFile(outputs_.path() / "err");
    return r;
  }

  CliRun Run(const std::vector<std::string>& args) { return Wait(Start(args)); }

 private:
  ScratchDir outputs_;
  std::filesystem::path tmp_ = outputs_.path() / "tmp";
};

inline std::vector<std::string> Lines(const std::string& text, std::string_view end = "\n") {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size())
    lines.push_back(text.substr(from, at - from));
  if (from < text.size()) lines.push_back(text.substr(from) + "<no line end>");
  return lines;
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
