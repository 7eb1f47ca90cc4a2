// How velkor-cli behaves for shells and scripts: stop signals, standard output's failures, the
// logs it creates, the summary line, its messages, and the check of a logged chain line.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "search/settings.h"
#include "search/wilson_interval.h"
#include "tests/cli/cli_support.h"
#include "tests/support/device_node.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using testing::Cli;
using testing::CliRun;
using testing::Lines;
using testing::ReadSummary;
using testing::Spawn;

// Polls for up to 2000 * 5 ms = 10 s and returns in silence even if the file has not appeared; the
// caller's later checks then fail. A log that exists shows that the child has got as far as
// opening its logs, so a signal sent after it meets a search and not the start of the program.
void WaitFor(const fs::path& file) {
  for (int k = 0; k < 2000 && !fs::exists(file); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Waits for the child, killing it if it has not ended after a minute (a hang is a failure).
CliRun WaitOrKill(Cli& cli, pid_t pid) {
  // 6000 rounds of 10 ms make the minute.
  for (int k = 0; k < 6000; ++k) {
    // With WNOHANG, waitid also returns 0 while the child is still running. The process number
    // tells the two apart, so it has to start as zero.
    siginfo_t info{};
    // WNOWAIT leaves the ended child to be reaped by cli.Wait below. Without it waitpid would find
    // no child, and the status would stay -1.
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The last round kills, so that the blocking wait below returns; the result then shows
    // SIGKILL, which none of the callers expects.
    if (k == 5999) kill(pid, SIGKILL);
  }
  return cli.Wait(pid);
}

// For a run with --all: vkrs_a.log holds one chain line and vkrf_a.log one fold line for each
// result, both ended by CR LF. A count that differs means a result lost or written to one log
// alone, and a chain line cut short does not give its 36 cards. When the summary could not be
// read, results is -1, which no count equals.
void ExpectWholeLogs(const fs::path& dir, long long results) {
  const auto chains = Lines(testing::ReadFile(dir / "vkrs_a.log"), "\r\n");
  const auto folds = Lines(testing::ReadFile(dir / "vkrf_a.log"), "\r\n");
  EXPECT_EQ(static_cast<long long>(chains.size()), results);
  EXPECT_EQ(folds.size(), chains.size());
  for (const std::string& line : chains) EXPECT_EQ(testing::CardsOfChainLine(line).size(), 36u);
}

// The name is the test's suffix, the signal both what is sent and what must end the process.
struct StopSignal {
  const char* name;
  int signal;
};

// Both tests below run once for each signal.
class StopSignalTest : public ::testing::TestWithParam<StopSignal> {};

// The steps under way finish, the logs are closed whole, the summary is the last line, and
// then the process dies by the signal itself.
TEST_P(StopSignalTest, CleansUpThenDiesByTheSignal) {
  testing::ScratchWorkDir dir;
  Cli cli;
  // No --steps is given: the test relies on the signal to end the search.
  const pid_t pid = cli.Start({"search", "** ", "--threads", "3", "--all", "--print", "none"});
  ASSERT_GT(pid, 0);
  WaitFor(dir.Path() / "vkrf_f.log");
  // Time for some steps after the logs are opened, so that the summary has deals to count.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(pid, GetParam().signal);
  const CliRun r = WaitOrKill(cli, pid);
  // The signal is compared and not the status, because Wait gives 128 + signal for a death by
  // signal: a program that caught SIGINT and exited with 130 would show the same status, but
  // signal 0.
  EXPECT_EQ(r.signal, GetParam().signal) << r.status << " " << r.err;
  const testing::Summary s = ReadSummary(r.err);
  EXPECT_GT(s.deals, 0) << r.err;
  ExpectWholeLogs(dir.Path(), s.results);
  EXPECT_TRUE(fs::is_empty(cli.TmpDir()));
}

// A stop signal while the reader of standard output takes nothing: the wait for it is given up.
TEST_P(StopSignalTest, EndsWhileTheReaderStalls) {
  testing::ScratchWorkDir dir;
  Cli cli;
  // The child gets the write end as its descriptor 1. The copy made there does not inherit
  // close-on-exec, so it stays open while the original ends close.
  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);  // no child holds a reader
  const pid_t pid =
      cli.Start({"search", "** ", "--threads", "2", "--all", "--print", "all"}, pipeFds[1]);
  close(pipeFds[1]);
  ASSERT_GT(pid, 0);
  WaitFor(dir.Path() / "vkrf_a.log");
  // The pipe holds 64 KiB: a few hundred results fill it, and then the logs stop growing.
  for (std::uintmax_t size = 0, k = 0; k < 100; ++k) {
    // Two equal sizes 50 ms apart count as a stall; after 100 rounds, 5 s, the test goes on in any
    // case.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uintmax_t now = fs::file_size(dir.Path() / "vkrf_a.log");
    // An empty log is not taken for a stall, since it may just not have been written yet.
    if (now > 0 && now == size) break;
    size = now;
  }
  kill(pid, GetParam().signal);
  const CliRun r = WaitOrKill(cli, pid);
  // The read end stays open until the child has ended. Closed sooner, it would let SIGPIPE end the
  // child in place of the signal under test.
  close(pipeFds[0]);
  EXPECT_EQ(r.signal, GetParam().signal) << r.err;
  ExpectWholeLogs(dir.Path(), ReadSummary(r.err).results);
}

// Two tests by three signals make six runs.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopSignal{"Int", SIGINT}, StopSignal{"Term", SIGTERM},
                                           StopSignal{"Hup", SIGHUP}),
                         [](const auto& p) { return std::string(p.param.name); });

// Ctrl-C in a terminal reaches the whole job: the shell that ran velkor-cli stops too, as it
// does for a program that dies by SIGINT, instead of going on with its next command.
TEST(ShellTest, CtrlCStopsTheCallingShell) {
  testing::ScratchWorkDir dir;
  Cli cli;
  Spawn job;
  // The shell leads a new group whose number is its own pid. That lets the test signal the whole
  // job, as a terminal does, without reaching the test program itself.
  job.newGroup = true;
  // $0 is the path of velkor-cli. The single quotes keep the shell from expanding the stars and
  // preserve the blank at the end, which belongs to the task. The echo is the next command, which
  // must not run.
  const pid_t pid = cli.StartShell("\"$0\" search '** ' --threads 2 --print none; echo after", job);
  ASSERT_GT(pid, 0);
  WaitFor(dir.Path() / "vkrf_f.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // A negative number addresses the process group: the shell and velkor-cli both receive the
  // signal.
  kill(-pid, SIGINT);
  const CliRun r = WaitOrKill(cli, pid);
  // Empty output proves that the echo did not run.
  EXPECT_EQ(r.out, "");
  // This is the shell's own end. Bash dies by SIGINT when its child did; had velkor-cli exited
  // normally instead, the shell would have gone on.
  EXPECT_EQ(r.signal, SIGINT) << r.status;
  // velkor-cli shares the shell's standard error, so its summary is found there.
  EXPECT_GT(ReadSummary(r.err).deals, 0) << r.err;
}

// A command line under test, with a name for the test's suffix.
struct Command {
  const char* name;
  std::vector<std::string> args;
};

// Each of these prints to standard output, so each one meets the failure; a command that printed
// nothing would have no error to report. The searches print all results from one thread and from
// four. The bytes in the variants task are the Ru code of Ad in UTF-8.
const std::vector<Command> kCommands{
    {"Fold", {"fold", std::string(testing::kExampleChain)}},
    {"Variants", {"variants", "** \xD0\xA2\xD0\xB1 ** "}},
    {"Count", {"count", std::string(testing::kExampleChain)}},
    {"SearchOneThread", {"search", "** ", "--threads", "1", "--print", "all", "--steps", "300"}},
    {"SearchFourThreads", {"search", "** ", "--threads", "4", "--print", "all", "--steps", "300"}},
    {"Help", {"--help"}},
    {"SearchHelp", {"search", "--help"}},
    {"Version", {"--version"}},
};

// The tests of this fixture run once for each command above, each with another way for standard
// output to fail.
class OutputErrorTest : public ::testing::TestWithParam<Command> {};

// A write to /dev/full fails with ENOSPC, which stands in for a full disk.
TEST_P(OutputErrorTest, FullDiskExitsOneWithTheReason) {
  testing::ScratchWorkDir dir;
  // The device is made inside the scratch directory; where the system does not allow that, the
  // test is skipped and does not fail.
  if (!testing::MakeDeviceLike(dir.Path() / "full", "/dev/full"))
    GTEST_SKIP() << testing::kNoDeviceNode;
  Cli cli;
  const int full = open((dir.Path() / "full").c_str(), O_WRONLY);
  ASSERT_GE(full, 0);
  // The braces set stdoutFd, the first member; the other members keep their defaults.
  const CliRun r = cli.Run(GetParam().args, Spawn{full});
  close(full);
  EXPECT_EQ(r.status, 1) << r.err;
  // Only the first line is compared, as a search may print more after it. With nothing on standard
  // error, at() throws and the test fails.
  EXPECT_EQ(Lines(r.err).at(0),
            "velkor-cli: \"standard output\": cannot be written: No space left on device");
}

TEST_P(OutputErrorTest, ClosedDescriptorExitsOneWithTheReason) {
  testing::ScratchWorkDir dir;
  Cli cli;
  // With descriptor 1 free, the next file that the child opens could get that number and receive
  // the output. The expected reason, EBADF, shows that the output went to no such file.
  const CliRun r = cli.Run(GetParam().args, Spawn{Spawn::kClosed});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(Lines(r.err).at(0),
            "velkor-cli: \"standard output\": cannot be written: Bad file descriptor");
}

// `| head -1`: the reader goes away. Quietly, by SIGPIPE, whether the parent left SIGPIPE
// ignored or not.
TEST_P(OutputErrorTest, ReaderGoneDiesBySigpipeQuietly) {
  // An ignored SIGPIPE stays ignored across exec, and a write then fails with EPIPE without ending
  // the process. Death by the signal in both rounds means that the program does not depend on what
  // its parent left.
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE default");
    testing::ScratchWorkDir dir;
    Cli cli;
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);  // no child holds a reader
    // Closed before the child starts, so that even its first write finds no reader.
    close(pipeFds[0]);
    Spawn how{pipeFds[1]};
    how.ignorePipe = ignored;
    const CliRun r = cli.Run(GetParam().args, how);
    close(pipeFds[1]);
    EXPECT_EQ(r.signal, SIGPIPE) << r.status << " " << r.err;
    // Quiet includes the summary: a search that ends this way prints none.
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::is_empty(cli.TmpDir()));
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputErrorTest, ::testing::ValuesIn(kCommands),
                         [](const auto& p) { return std::string(p.param.name); });

// A plain test beside the parameterised ones: it needs a search that is under way when the reader
// leaves.
TEST(OutputErrorTest, ReaderGoneLeavesTheLogsWhole) {
  testing::ScratchWorkDir dir;
  Cli cli;
  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);  // no child holds a reader
  const pid_t pid =
      cli.Start({"search", "** ", "--threads", "3", "--all", "--print", "all"}, pipeFds[1]);
  // With the parent's copy closed, a child that ended without output would make the read below
  // return 0 and fail the test, where an open copy would leave it waiting for ever.
  close(pipeFds[1]);
  char first[512];
  // Returns once something has been printed, so the reader leaves in the middle of the run.
  ASSERT_GT(read(pipeFds[0], first, sizeof first), 0);
  close(pipeFds[0]);  // like head -1 after its line
  const CliRun r = WaitOrKill(cli, pid);
  EXPECT_EQ(r.signal, SIGPIPE);
  EXPECT_EQ(r.err, "");
  const auto chains = Lines(testing::ReadFile(dir.Path() / "vkrs_a.log"), "\r\n");
  // There is no summary to give the number of results, so the two logs are compared with each
  // other. At least one result was printed, and it must be in them.
  EXPECT_GE(chains.size(), 1u);
  EXPECT_EQ(Lines(testing::ReadFile(dir.Path() / "vkrf_a.log"), "\r\n").size(), chains.size());
  for (const std::string& line : chains) EXPECT_EQ(testing::CardsOfChainLine(line).size(), 36u);
}

// The flags are added to a short search; logs are the files it must leave, in alphabetical order.
struct LogsCase {
  const char* name;
  std::vector<std::string> flags;
  std::vector<std::string> logs;
};

// Runs once for each set of flags in the table below.
class LogsCreatedTest : public ::testing::TestWithParam<LogsCase> {};

TEST_P(LogsCreatedTest, OnlyTheLogsWrittenAreCreated) {
  testing::ScratchWorkDir dir;
  Cli cli;
  std::vector<std::string> args{"search",  "** ", "--threads", "2",
                                "--steps", "20",  "--print",   "none"};
  args.insert(args.end(), GetParam().flags.begin(), GetParam().flags.end());
  const CliRun r = cli.Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> created;
  for (const auto& e : fs::directory_iterator(dir.Path())) created.push_back(e.path().filename());
  // A directory is listed in no particular order, so the names are sorted before they are compared
  // with the table.
  std::sort(created.begin(), created.end());
  EXPECT_EQ(created, GetParam().logs);
}

// The _f logs are written unless --no-filtered is given, the _a logs only with --all, and each
// kind comes as a pair: vkrf for folds and vkrs for chains.
INSTANTIATE_TEST_SUITE_P(
    Flags, LogsCreatedTest,
    ::testing::Values(LogsCase{"Filtered", {}, {"vkrf_f.log", "vkrs_f.log"}},
                      LogsCase{"AllAndFiltered",
                               {"--all"},
                               {"vkrf_a.log", "vkrf_f.log", "vkrs_a.log", "vkrs_f.log"}},
                      LogsCase{"AllOnly", {"--all", "--no-filtered"}, {"vkrf_a.log", "vkrs_a.log"}},
                      LogsCase{"None", {"--no-filtered"}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

// A folder that cannot take a file (it was removed while it was the working directory) is no
// error for a run that writes no log.
TEST(LogsCreatedTest, UnwritableFolderIsNoErrorWithoutLogs) {
  testing::ScratchWorkDir dir;
  // Relative paths here start from the scratch directory.
  fs::create_directory("gone");
  fs::current_path("gone");
  // Removing the working directory makes the creation of a file in it fail for every user;
  // permission bits would not stop root.
  fs::remove(dir.Path() / "gone");
  Cli cli;
  const CliRun none =
      cli.Run({"search", "** ", "--steps", "5", "--no-filtered", "--print", "none"});
  // The control run: the same folder must fail a search that does write logs, or the success above
  // would prove nothing.
  const CliRun some = cli.Run({"search", "** ", "--steps", "5", "--print", "none"});
  // Back to a directory that exists, before anything else depends on the current one.
  fs::current_path(dir.Path());
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(some.status, 1) << some.err;
}

// The summary's figures agree with each other: the rate is results per deal, the interval
// Wilson's for those counts, and the clearings are counted.
TEST(SummaryTest, FiguresAreTheRunTotals) {
  testing::ScratchWorkDir dir;
  Cli cli;
  // The threads share one count of deals, and it is cleared several times, so totals that forgot
  // the cleared part would show below.
  const CliRun r = cli.Run({"search", "** ", "--threads", "3", "--steps", "400", "--clear-at",
                            "50000", "--print", "all"});
  ASSERT_EQ(r.status, 0) << r.err;
  const testing::Summary s = ReadSummary(r.err);
  ASSERT_GT(s.deals, 0) << r.err;
  EXPECT_EQ(Lines(r.err).back(), s.line) << "the summary is the last line";
  // With --print all each result prints two lines, its chain and its fold, including the results
  // from before a clearing.
  EXPECT_EQ(static_cast<long long>(Lines(r.out).size()), 2 * s.results);
  // The count starts again from 0 at each clearing, so whole multiples of 50000 are counted:
  // 120000 deals would give 2.
  EXPECT_EQ(s.clearings, s.deals / 50000) << r.err;
  const RateInterval w =
      WilsonInterval(static_cast<std::uint64_t>(s.results), static_cast<std::uint64_t>(s.deals));
  // The summary prints percentages with four decimals, so rounding may move a figure by half of
  // 0.0001, which is 0.00005.
  EXPECT_NEAR(s.rate, 100 * w.rate, 5e-5);
  EXPECT_NEAR(s.low, 100 * w.low, 5e-5);
  EXPECT_NEAR(s.high, 100 * w.high, 5e-5);
}

// The text is the whole of standard error without its line end.
struct Message {
  const char* name;
  std::vector<std::string> args;
  const char* text;
};

// Runs once for each message below.
class MessageTest : public ::testing::TestWithParam<Message> {};

TEST_P(MessageTest, NamesWhatIsWrongAndWhereHelpIs) {
  testing::ScratchWorkDir dir;
  Cli cli;
  const CliRun r = cli.Run(GetParam().args);
  EXPECT_EQ(r.status, 2);
  // Compared whole, so any change of wording has to be made here as well.
  EXPECT_EQ(r.err, std::string(GetParam().text) + "\n");
}

// The positions 2 and 37 lie next to the ends of 3..36, and one slot against two covers singular
// and plural. In the last case \x37 is the digit 7: written plainly after \xBF it would be read as
// part of that escape.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, MessageTest,
    ::testing::Values(
        Message{"NoSubcommand",
                {},
                "velkor-cli: a subcommand is needed: fold, variants, count, search or merge; see "
                "velkor-cli --help"},
        Message{"UnknownSubcommand",
                {"serch", "** "},
                "velkor-cli: unknown subcommand \"serch\"; see velkor-cli --help"},
        Message{"UnknownOptionFirst",
                {"--speed"},
                "velkor-cli: unknown option \"--speed\"; see velkor-cli --help"},
        Message{"UnknownOption",
                {"search", "** ", "--stpes", "3"},
                "velkor-cli: unknown option \"--stpes\" for search; see velkor-cli search --help"},
        Message{
            "StrayArgument",
            {"variants", "** ", "** "},
            "velkor-cli: unexpected argument \"** \" for variants; see velkor-cli variants --help"},
        Message{"RepeatedOption",
                {"search", "** ", "--steps", "1", "--steps", "2"},
                "velkor-cli: option --steps is given more than once; see velkor-cli search --help"},
        Message{"RepeatedFlag",
                {"search", "** ", "--all", "--all"},
                "velkor-cli: option --all is given more than once; see velkor-cli search --help"},
        Message{"MissingValue",
                {"search", "** ", "--seconds"},
                "velkor-cli: option --seconds needs a value; see velkor-cli search --help"},
        Message{"PositionBelowThree",
                {"search", "** ", "--pt-kind", "at position", "--pt-value", "2"},
                "velkor-cli: --pt-value: the position \"2\" is outside 3..36; see velkor-cli "
                "search --help"},
        Message{"PositionPastTheChain",
                {"search", "** ", "--pt-kind", "at position", "--pt-value", "37"},
                "velkor-cli: --pt-value: the position \"37\" is outside 3..36; see velkor-cli "
                "search --help"},
        Message{"OneSlot",
                {"variants", "\xD0\xA2\xD0\xB1 "},
                "velkor-cli: the task has 1 slot and no gap; it needs a gap \"**\" or 36 slots"},
        Message{"TwoSlots",
                {"variants", "\xD0\xA2\xD0\xB1 7? "},
                "velkor-cli: the task has 2 slots and no gap; it needs a gap \"**\" or 36 slots"},
        Message{
            "CheckWithoutChainLine",
            {"fold", "--check", std::string(testing::kExampleChain)},
            "velkor-cli: --check compares a chain line's brackets with the fold; give a chain line "
            "such as \"<6\xD0\xBF\x37\xD0\xBF><8\xD0\xBF...>\"; see velkor-cli fold --help"}),
    [](const auto& p) { return std::string(p.param.name); });

// The names stand for values in the help; a user learns from them what each option takes.
TEST(HelpTest, ShowsTheValueNames) {
  Cli cli;
  const CliRun r = cli.Run({"search", "--help"});
  ASSERT_EQ(r.status, 0);
  for (const char* shown : {"--steps N", "--seconds S", "--threads K", "--results N",
                            "--filtered N", "--pt-value CODE|POSITION"})
    EXPECT_NE(r.out.find(shown), std::string::npos) << shown << "\n" << r.out;
}

// The entry of one option in `search --help`: its line, and the next ones up to the next option.
std::string HelpEntry(const std::string& help, const std::string& option) {
  // The blanks around the option keep a longer name that begins the same way from matching.
  const std::size_t start = help.find("  " + option + " ");
  if (start == std::string::npos) return {};
  // A line that begins with two blanks and a dash starts the next option; lines indented further
  // belong to this entry. The last option has no such line after it, and its entry runs to the end
  // of the help.
  const std::size_t end = help.find("\n  -", start + 1);
  return help.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The setting points to the program's own description of a box, so an item added there is tested
// without a change here.
struct OfferedItems {
  const char* option;
  const SettingInfo* setting;
};

// Runs once for each option that takes its values from a box.
class OfferedItemsTest : public ::testing::TestWithParam<OfferedItems> {};

// The help of an option that takes a box's text offers every item of the box and its initial
// text as the default, and the search takes each item it offers.
TEST_P(OfferedItemsTest, HelpOffersEveryItemAndTheSearchTakesIt) {
  const SettingInfo& setting = *GetParam().setting;
  testing::ScratchWorkDir dir;
  Cli cli;
  const CliRun help = cli.Run({"search", "--help"});
  ASSERT_EQ(help.status, 0);
  const std::string entry = HelpEntry(help.out, GetParam().option);
  ASSERT_FALSE(entry.empty()) << help.out;
  // The bracket is left open in the search text, so that more may follow the default.
  EXPECT_NE(entry.find("(default " + setting.initial), std::string::npos) << entry;
  // Without items the loop would check nothing and the test would pass.
  ASSERT_FALSE(setting.items.empty());
  for (const std::string& item : setting.items) {
    EXPECT_NE(entry.find(item), std::string::npos) << item << " in " << entry;
    // Upper and lower case must be accepted as well as the spelling in the help. The cast to
    // unsigned char is needed because tolower and toupper are undefined for negative values other
    // than EOF.
    std::string lower = item, upper = item;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const std::string& spelling : {item, lower, upper}) {
      // The task gives a full chain and the run is one step, which keeps three runs for each item
      // quick.
      const CliRun r = cli.Run({"search", std::string(testing::kExampleChain), "--steps", "1",
                                "--print", "none", GetParam().option, spelling});
      EXPECT_EQ(r.status, 0) << GetParam().option << " " << spelling << ": " << r.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, OfferedItemsTest,
                         ::testing::Values(OfferedItems{"--csi", &InfoOf(Setting::ComboBox3)},
                                           OfferedItems{"--pt-kind", &InfoOf(Setting::ComboBox5)},
                                           OfferedItems{"--rv", &InfoOf(Setting::ComboBox8)},
                                           OfferedItems{"--gm", &GmSetting()},
                                           OfferedItems{"--defs", &DefsSetting()}),
                         [](const auto& p) {
                           // Test names take letters, digits and underscores, so the dashes are
                           // dropped: "--pt-kind" becomes "ptkind".
                           std::string name;
                           for (const char ch : std::string_view(p.param.option))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

// Windows-1251 bytes of the Ru example: X stands for the ten in both notations.
std::string Cp1251Ru(std::string_view en) {
  std::string out;
  // One byte for each letter, where Utf8Ru gives two: "Ad" becomes D2 E1. Digits, brackets and
  // blanks are the same in both and pass through.
  for (char ch : en) switch (ch) {
      case 'J':
        out += '\xC2';
        break;
      case 'Q':
        out += '\xC4';
        break;
      case 'K':
        out += '\xCA';
        break;
      case 'A':
        out += '\xD2';
        break;
      case 's':
        out += '\xEF';
        break;
      case 'd':
        out += '\xE1';
        break;
      case 'c':
        out += '\xEA';
        break;
      case 'h':
        out += '\xF7';
        break;
      default:
        out += ch;
    }
  return out;
}

// A line given to fold, with or without --check, and the exit status and number expected from it.
struct LoggedLine {
  const char* name;
  std::string line;
  bool check;
  int status;
  std::string number;  // of the lines printed
};

// Runs once for each line in the table at the end.
class FoldChainLineTest : public ::testing::TestWithParam<LoggedLine> {};

TEST_P(FoldChainLineTest, RefoldsTheLoggedLine) {
  const LoggedLine& c = GetParam();
  Cli cli;
  std::vector<std::string> args{"fold", c.line};
  if (c.check) args.push_back("--check");
  const CliRun r = cli.Run(args);
  EXPECT_EQ(r.status, c.status) << r.err;
  // Finds the Ru notation by its letter for s: EF in Windows-1251, D0 BF in UTF-8. No letter that
  // Utf8Ru writes contains the byte EF, so the first test does not mistake one encoding for the
  // other.
  const bool ru =
      c.line.find('\xEF') != std::string::npos || c.line.find("\xD0\xBF") != std::string::npos;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.err;
  // The first three characters, "1. ", are dropped, since each case has its own number.
  const std::string chain(testing::kExampleChainLine.substr(3)),
      fold(testing::kExampleFoldLine.substr(3));
  // The chain is printed with the brackets of the new fold, even when the line given had one in
  // the wrong place, and in UTF-8 for both Ru encodings.
  EXPECT_EQ(lines[0], c.number + ". " + (ru ? testing::Utf8Ru(chain) : chain));
  EXPECT_EQ(lines[1], c.number + ". " + (ru ? testing::Utf8Ru(fold) : fold));
  // A message appears exactly when the status is not 0.
  EXPECT_EQ(r.err.empty(), c.status == 0) << r.err;
}

std::string Moved() {
  // The first bracket one card earlier: segments 17:2:... instead of 18:1:...
  const std::string line(testing::kExampleChainLine);
  const std::size_t end = line.find("><");
  // A card is two characters, so the last card of the first segment goes behind the bracket:
  // "6s7s><8s" becomes "6s><7s8s". The cards and their order stay as they were.
  return line.substr(0, end - 2) + "><" + line.substr(end - 2, 2) + line.substr(end + 2);
}

const std::string kLine(testing::kExampleChainLine);

// The moved bracket is given twice: with --check it ends with status 3, without it the brackets do
// not matter and the status is 0. A line without a number is printed as number 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, FoldChainLineTest,
    ::testing::Values(LoggedLine{"En", kLine, false, 0, "1"},
                      LoggedLine{"EnChecked", kLine, true, 0, "1"},
                      LoggedLine{"OtherNumber", "4711" + kLine.substr(1), true, 0, "4711"},
                      LoggedLine{"WithoutNumber", kLine.substr(3), true, 0, "1"},
                      LoggedLine{"WithLineEnd", kLine + "\r\n", true, 0, "1"},
                      LoggedLine{"RuUtf8", testing::Utf8Ru(kLine), true, 0, "1"},
                      LoggedLine{"RuCp1251", Cp1251Ru(kLine), true, 0, "1"},
                      LoggedLine{"MovedBracketChecked", Moved(), true, 3, "1"},
                      LoggedLine{"MovedBracketUnchecked", Moved(), false, 0, "1"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
