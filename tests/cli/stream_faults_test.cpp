// velkor-cli started under faults that a shell can set up: a closed standard output, a file-size
// limit, two runs in one folder at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/cli/cli_support.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

// Two six-gap tasks whose files differ in every line (13.5 MB and 11 MB).
const std::string kBigA = "As ** 7s ** Kc ** Ah ** 6s ** 8d ** 9c ";
// Because the two builds share no line, TwoRunsTest can tell from the bytes whose file was left.
const std::string kBigB = "6d 7d ** 8d ** 9d ** Xd ** Jd ** Qd ** Kd ";

// A started run that has not been collected yet. Pass it to Wait once: that reaps the process and
// reads the two capture files.
struct Child {
  // Stays -1 if fork fails; Wait then skips waitpid, where -1 would mean any child of the test
  // process.
  pid_t pid = -1;
  fs::path out, err;
};

// Starts velkor-cli in the working directory with its output in `outputs`; `inChild` runs in the
// child just before the program (limits, closed descriptors).
Child StartCli(
    const std::vector<std::string>& args, const fs::path& outputs,
    const std::function<void()>& inChild = [] {}) {
  // Numbers the capture files, so that two runs sharing one outputs folder do not overwrite each
  // other: out0 and err0, then out1 and err1.
  static int serial = 0;
  Child c;
  c.out = outputs / ("out" + std::to_string(serial));
  // The increment belongs to the second name, so both files of a run carry the same number.
  c.err = outputs / ("err" + std::to_string(serial++));
  std::vector<std::string> store{VELKOR_CLI};
  store.insert(store.end(), args.begin(), args.end());
  // The pointers lead into the strings of `store`, so they are taken after its last insertion;
  // growing it later could leave them dangling.
  std::vector<char*> argv;
  for (std::string& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  c.pid = ::fork();
  // The child never leaves this block: execv returns only on failure, and then _exit gives status
  // 127 without running the exit handlers or flushing the buffers copied from the test process.
  if (c.pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // If the test itself was started with one of 0 to 2 closed, open may have returned that
    // number, and closing it here would undo the redirection.
    for (int fd : {in, out, err})
      if (fd > 2) ::close(fd);
    // An ignored signal stays ignored across exec, so the default is restored in case the test
    // runner ignores these two. The program then starts in the same state wherever the tests run.
    std::signal(SIGXFSZ, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    // Must follow the redirection: with descriptor 1 closed earlier, an open or dup2 above would
    // fill it again.
    inChild();
    ::execv(VELKOR_CLI, argv.data());
    ::_exit(127);
  }
  return c;
}

// Blocks until the run ends, then reads its output, which is complete by that time. Death by a
// signal is reported as a shell does, 128 plus the signal number: an abort, signal 6, gives 134.
testing::CliRun Wait(const Child& c) {
  testing::CliRun r;
  int status = 0;
  if (c.pid > 0 && ::waitpid(c.pid, &status, 0) == c.pid)
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = testing::ReadFile(c.out);
  r.err = testing::ReadFile(c.err);
  return r;
}

// Sorted because directory order is unspecified, which lets callers compare the result with a
// fixed list.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The file that `variants TASK` leaves, made alone in a folder of its own.
std::string VariantsAlone(const std::string& task) {
  testing::ScratchWorkDir dir;
  // The captured output goes to a separate folder, so the working folder holds just what the
  // program made.
  testing::ScratchDir outputs;
  const testing::CliRun r = Wait(StartCli({"variants", task}, outputs.Path()));
  // ASSERT cannot be used in a function that returns a value; after a failure the file is still
  // read and returned.
  EXPECT_EQ(r.status, 0) << r.err;
  return testing::ReadFile(dir.Path() / "variants");
}

const std::vector<std::string> kExampleSearch{
    "search", std::string(testing::kExampleChain), "--all", "--steps", "3", "--threads", "1"};

struct Command {
  const char* name;
  std::vector<std::string> args;
};

class ClosedStdoutTest : public ::testing::TestWithParam<Command> {};

// fd 1 closed: the first file opened would get it, and every printed line would land there.
TEST_P(ClosedStdoutTest, IsAnOutputErrorAndNoFileGetsTheOutput) {
  testing::ScratchWorkDir dir;
  testing::ScratchDir outputs;
  const testing::CliRun r = Wait(StartCli(GetParam().args, outputs.Path(), [] { ::close(1); }));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("velkor-cli: \"standard output\": cannot be written: Bad file descriptor"),
            std::string::npos)
      << r.err;
  // The program's files end their lines with CR LF and standard output uses a bare LF, so a LF
  // without CR before it gives away a stray printed line.
  for (const std::string& name : Listing(dir.Path())) {
    const std::string text = testing::ReadFile(dir.Path() / name);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << name << " holds a line of standard output";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, ClosedStdoutTest,
                         ::testing::Values(Command{"Search", kExampleSearch},
                                           Command{"Fold",
                                                   {"fold", std::string(testing::kExampleChain)}},
                                           Command{"Variants", {"variants", "As ** 7s ** "}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Whole lines only: every line ends with CR LF.
bool WholeLines(const std::string& text) {
  // An empty file passes: a log may have been created before its first line was written.
  if (text.empty()) return true;
  // Catches a cut at the end, such as "ab\r\ncd"; the loop below catches a bare LF further in,
  // such as "ab\ncd\r\n".
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) return false;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    if (at == 0 || text[at - 1] != '\r') return false;
  return true;
}

struct LimitedRun {
  const char* name;
  std::vector<std::string> args;
  // A part of the expected error text. The search row starts at ".log" because either log may
  // reach the limit first.
  const char* message;
};

class FileSizeLimitTest : public ::testing::TestWithParam<LimitedRun> {};

TEST_P(FileSizeLimitTest, EndsWithAnErrorAndLeavesOnlyWholeFiles) {
  testing::ScratchWorkDir dir;
  testing::ScratchDir outputs;
  const testing::CliRun r = Wait(StartCli(GetParam().args, outputs.Path(), [] {
    // 65536 bytes, far below the size of the kBigA build. A write past the limit raises SIGXFSZ,
    // which kills by default; a program that ignores it gets the error "File too large" instead.
    const rlimit small{1 << 16, 1 << 16};
    ::setrlimit(RLIMIT_FSIZE, &small);
  }));
  ASSERT_EQ(r.status, 1) << "153 is death by SIGXFSZ; " << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  for (const std::string& name : Listing(dir.Path())) {
    // Searches within the name, so a leftover temporary file whose name contains "variants" is
    // caught too.
    EXPECT_EQ(name.find("variants"), std::string::npos) << "a half-written " << name << " was left";
    EXPECT_TRUE(WholeLines(testing::ReadFile(dir.Path() / name))) << name << " ends in a torn line";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FileSizeLimitTest,
    ::testing::Values(LimitedRun{"Variants",
                                 {"variants", kBigA},
                                 "\"variants\": cannot be written: File too large"},
                      LimitedRun{"SearchLogs",
                                 {"search", std::string(testing::kExampleChain), "--all", "--print",
                                  "none", "--threads", "2", "--seconds", "20"},
                                 ".log\": cannot be written: File too large"}),
    [](const auto& p) { return std::string(p.param.name); });

// Thread stacks of 1 GiB in 3 GiB of address space: the third searcher cannot start.
TEST(SearcherStartTest, ThreadsThatCannotStartEndTheRunWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
  testing::ScratchWorkDir dir;
  testing::ScratchDir outputs;
  const testing::CliRun r = Wait(StartCli(
      {"search", std::string(testing::kExampleChain), "--all", "--threads", "4", "--seconds", "20"},
      outputs.Path(), [] {
        // On Linux the stack limit also sets the default size of new thread stacks. The rlim_t
        // operand matters for the next line, where 3 << 30 would overflow an int.
        const rlimit stack{rlim_t{1} << 30, rlim_t{1} << 30};
        const rlimit space{rlim_t{3} << 30, rlim_t{3} << 30};
        ::setrlimit(RLIMIT_STACK, &stack);
        ::setrlimit(RLIMIT_AS, &space);
      }));
  // An exception from a failed thread start that nobody catches would end in abort, hence the 134.
  EXPECT_EQ(r.status, 1) << "134 is an abort; " << r.err;
  EXPECT_NE(r.err.find("velkor-cli: cannot start 4 searchers: "), std::string::npos) << r.err;
  for (const std::string& name : Listing(dir.Path()))
    EXPECT_TRUE(WholeLines(testing::ReadFile(dir.Path() / name))) << name;
}

// A log renamed away while the run goes on is created again and gets the later lines.
TEST(LogRotationTest, LogMovedAwayIsCreatedAgain) {
  testing::ScratchWorkDir dir;
  testing::ScratchDir outputs;
  // Not waited for at once, because the log has to be moved while the search is still writing.
  const Child run = StartCli({"search", std::string(testing::kExampleChain), "--all", "--print",
                              "none", "--threads", "1", "--seconds", "20"},
                             outputs.Path());
  const fs::path log = dir.Path() / "vkrs_a.log", moved = dir.Path() / "vkrs_a.log.1";
  auto waitFor = [](const std::function<bool()>& done) {
    // At most 300 pauses of 10 ms, about 3 s, with a last look at the condition afterwards.
    for (int k = 0; k < 300 && !done(); ++k) ::usleep(10000);
    return done();
  };
  const bool grew = waitFor([&] { return fs::exists(log) && fs::file_size(log) > 0; });
  // With an error code a failed rename does not throw, so the run is still stopped and collected
  // below.
  std::error_code ec;
  if (grew) fs::rename(log, moved, ec);
  const bool recreated =
      grew && !ec && waitFor([&] { return fs::exists(log) && fs::file_size(log) > 0; });
  ::kill(run.pid, SIGTERM);
  const testing::CliRun r = Wait(run);
  // Checked after the run has been collected, since an ASSERT returns at once and would leave the
  // process behind.
  ASSERT_TRUE(grew) << r.err;
  EXPECT_TRUE(recreated) << "no new vkrs_a.log within 3 s of the move";
  EXPECT_TRUE(WholeLines(testing::ReadFile(moved)));
  EXPECT_TRUE(WholeLines(testing::ReadFile(log)));
}

TEST(TwoRunsTest, VariantsAtOnceLeaveOneWholeBuild) {
  const std::string a = VariantsAlone(kBigA), b = VariantsAlone(kBigB);
  // If the two builds were equal, the comparisons below would prove nothing.
  ASSERT_NE(a, b);
  testing::ScratchWorkDir dir;
  testing::ScratchDir outputs;
  // Repeated because the overlap of the two runs varies; from the second round on they also meet
  // the file left by the round before.
  for (int round = 0; round < 3; ++round) {
    const Child first = StartCli({"variants", kBigA}, outputs.Path());
    const Child second = StartCli({"variants", kBigB}, outputs.Path());
    // Both runs are already going, so the order of waiting does not matter: one that ends early
    // keeps its status until it is collected.
    const testing::CliRun r1 = Wait(first), r2 = Wait(second);
    // A run whose file the other one replaced before it was read back may say so; nothing else.
    for (const testing::CliRun* r : {&r1, &r2}) {
      if (r->status != 0) {
        EXPECT_EQ(r->status, 1) << r->err;
        EXPECT_NE(r->err.find("\"variants\": was replaced by another file"), std::string::npos)
            << r->err;
      }
    }
    EXPECT_TRUE(r1.status == 0 || r2.status == 0) << "round " << round << ": neither build stood";
    const std::string now = testing::ReadFile(dir.Path() / "variants");
    EXPECT_TRUE(now == a || now == b)
        << "round " << round << ": a mixed file of " << now.size() << " bytes";
    // Also shows that neither run, the losing one included, leaves a temporary file behind.
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"variants"});
  }
}

}  // namespace
}  // namespace velkor
