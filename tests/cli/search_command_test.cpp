#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "engine/engine.h"
#include "search/search_step.h"
#include "tests/cli/cli_support.h"
#include "tests/support/code_page.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::Utf8Ru;

std::vector<std::string> LogLines(const fs::path& dir, const char* name) {
  return Lines(testing::Utf8(testing::ReadFile(dir / name)), "\r\n");
}

std::vector<std::string> RawLogLines(const fs::path& dir, const char* name) {
  return Lines(testing::ReadFile(dir / name), "\r\n");
}

std::int64_t Number(const std::string& line) {
  return std::stoll(line.substr(0, line.find('.')));
}

// «CN 1234567, results 9012, passed 63, 212345 deals/s, 5.8 s»
struct Summary {
  long long cn = -1, results = -1, passed = -1;
};

Summary ReadSummary(const std::string& err) {
  static const std::regex form(
      R"(^CN (\d+), results (\d+), passed (\d+), (\d+) deals/s, (\d+\.\d) s\n$)");
  std::smatch m;
  Summary s;
  if (std::regex_match(err, m, form)) s = {std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3])};
  return s;
}

// The EFL segments of a result, read back from its chain line and fold line: the end position and
// the last card of every segment with the most folds.
struct EflSegment {
  int end;
  CardCode card;
};

std::vector<EflSegment> EflSegments(const std::string& chainLine, const std::string& foldLine) {
  std::vector<EflSegment> segments;  // every segment first
  int cards = 0;
  for (std::size_t i = chainLine.find('<'); i < chainLine.size(); ++i) {
    if (chainLine[i] == '>')
      segments.push_back({cards / 2, {chainLine[i - 2], chainLine[i - 1]}});
    else if (chainLine[i] != '<')
      ++cards;
  }
  std::vector<int> folds;
  const std::string counts = foldLine.substr(foldLine.rfind('(') + 1);
  for (std::size_t i = 0; i < counts.size();) {
    std::size_t used = 0;
    folds.push_back(std::stoi(counts.substr(i), &used));
    i += used + 1;
  }
  std::vector<EflSegment> efl;
  if (folds.size() != segments.size() || folds.empty()) return efl;
  const int most = *std::max_element(folds.begin(), folds.end());
  for (std::size_t f = 0; f < folds.size(); ++f)
    if (folds[f] == most) efl.push_back(segments[f]);
  return efl;
}

TEST(SearchCommandTest, SeededRunRepeatsAndItsLogsAgreeWithItsOutput) {
  // Тб ** 7? ** ?п : En codes in the Ru notation's UTF-8.
  const std::string task = Utf8Ru("Ad ** 7? ** ?s ");
  const std::vector<std::string> args{"search", task,      "--threads", "1",     "--seed",
                                      "77",     "--steps", "300",       "--all", "--lf",
                                      "36",     "--print", "all"};
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run(args);
  ASSERT_EQ(r.status, 0) << r.err;

  const auto out = Lines(r.out);
  const auto chains = LogLines(dir.path(), "vkrs_a.log");
  const auto folds = LogLines(dir.path(), "vkrf_a.log");
  ASSERT_GT(chains.size(), 20u);
  ASSERT_EQ(folds.size(), chains.size());
  ASSERT_EQ(out.size(), 2 * chains.size());
  for (std::size_t k = 0; k < chains.size(); ++k) {
    EXPECT_EQ(out[2 * k], chains[k]);
    EXPECT_EQ(out[2 * k + 1], folds[k]);
    EXPECT_EQ(Number(chains[k]), static_cast<std::int64_t>(k + 1));
    EXPECT_EQ(Number(folds[k]), static_cast<std::int64_t>(k + 1));
  }
  // Every result passes L(F) <= 36 and the other initial tests: the filtered logs match.
  EXPECT_EQ(LogLines(dir.path(), "vkrs_f.log"), chains);
  EXPECT_EQ(LogLines(dir.path(), "vkrf_f.log"), folds);

  // Each chain line fits the task, in the Windows-1251 bytes of the log.
  const std::string cp1251Task = "\xD2\xE1 ** 7? ** ?\xEF ";
  for (const std::string& line : RawLogLines(dir.path(), "vkrs_a.log"))
    EXPECT_TRUE(testing::FitsTask(testing::CardsOfChainLine(line), cp1251Task)) << testing::Utf8(line);

  const Summary s = ReadSummary(r.err);
  EXPECT_EQ(s.results, static_cast<long long>(chains.size())) << r.err;
  EXPECT_EQ(s.passed, s.results);
  EXPECT_GE(s.cn, 300);
  EXPECT_FALSE(fs::exists(dir.path() / "variants")) << "the run's layouts are private";
  EXPECT_TRUE(fs::is_empty(cli.tmpdir())) << "the private layouts file is removed";

  testing::ScratchWorkDir again;
  testing::Cli cli2;
  const testing::CliRun r2 = cli2.Run(args);
  EXPECT_EQ(r2.out, r.out) << "the same seed repeats the run";
  EXPECT_EQ(testing::ReadFile(again.path() / "vkrs_a.log"),
            testing::ReadFile(dir.path() / "vkrs_a.log"));
}

// "--shuffle swaps" deals the window's random stream: the same seed gives the lines of a search
// made in this process with the window's shuffle; the default uniform shuffle deals others.
TEST(SearchCommandTest, SwapsShuffleRepeatsTheWindowsStreamUniformDealsAnother) {
  constexpr int kSteps = 60;
  testing::ScratchWorkDir dir;
  Engine engine(9, dir.path() / "variants");
  engine.SetNotation(Notation::En);
  PlainFrontEnd frontEnd;
  frontEnd.texts[Setting::Edit1] = "** ";
  frontEnd.texts[Setting::ComboBox1] = "36";
  Search search(engine, frontEnd);
  for (int k = 0; k < kSteps; ++k) search.SearchStep();
  std::vector<std::string> window;  // oldest first, chain line then fold line
  const auto& chains = frontEnd.lists[0];
  const auto& folds = frontEnd.lists[1];
  for (std::size_t k = chains.size(); k-- > 0;) {
    window.push_back(chains[k]);
    window.push_back(folds[k]);
  }
  ASSERT_GT(window.size(), 10u);

  testing::Cli cli;
  auto run = [&](const char* shuffle) {
    const testing::CliRun r = cli.Run({"search", "** ", "--defs", "En", "--threads", "1", "--seed",
                                       "9", "--steps", std::to_string(kSteps), "--lf", "36",
                                       "--print", "all", "--shuffle", shuffle});
    EXPECT_EQ(r.status, 0) << r.err;
    return Lines(r.out);
  };
  EXPECT_EQ(run("swaps"), window);
  const std::vector<std::string> uniform = run("uniform");
  ASSERT_FALSE(uniform.empty());
  EXPECT_NE(uniform.front(), window.front());
  EXPECT_EQ(run("uniform"), uniform) << "seeded, the uniform shuffle repeats itself too";
}

TEST(SearchCommandTest, ThreadsNumberTheirResultsUniquelyInLogOrder) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"search", "** ", "--threads", "4", "--steps", "800", "--all",
                                     "--no-clear", "--print", "none"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const auto chains = LogLines(dir.path(), "vkrs_a.log");
  const auto folds = LogLines(dir.path(), "vkrf_a.log");
  ASSERT_GT(chains.size(), 100u);
  ASSERT_EQ(folds.size(), chains.size());
  for (std::size_t k = 0; k < chains.size(); ++k) {
    ASSERT_EQ(Number(chains[k]), static_cast<std::int64_t>(k + 1)) << chains[k];
    ASSERT_EQ(Number(folds[k]), static_cast<std::int64_t>(k + 1)) << folds[k];
  }
  for (const std::string& line : RawLogLines(dir.path(), "vkrs_a.log"))
    EXPECT_EQ(testing::CardsOfChainLine(line).size(), 36u) << testing::Utf8(line);
  const Summary s = ReadSummary(r.err);
  EXPECT_EQ(s.results, static_cast<long long>(chains.size())) << r.err;
  EXPECT_GE(s.cn, 800);
}

// The clearing restarts the numbering of every thread at once: after it, numbers start again
// at 1 and rise by one, in every log alike.
TEST(SearchCommandTest, ClearingRestartsTheNumberingForAllThreads) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"search", "** ", "--threads", "4", "--steps", "600", "--all",
                                     "--clear-at", "5000", "--print", "none"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto chains = LogLines(dir.path(), "vkrs_a.log");
  const auto folds = LogLines(dir.path(), "vkrf_a.log");
  ASSERT_EQ(folds.size(), chains.size());
  int restarts = 0;
  for (std::size_t k = 0; k < chains.size(); ++k) {
    const std::int64_t n = Number(chains[k]);
    EXPECT_EQ(Number(folds[k]), n);
    if (k == 0 || n != Number(chains[k - 1]) + 1) {
      EXPECT_EQ(n, 1) << "line " << k + 1;
      restarts += k > 0;
    }
  }
  EXPECT_GE(restarts, 5);
  EXPECT_EQ(ReadSummary(r.err).results, static_cast<long long>(chains.size()))
      << "totals span the clearings";
}

TEST(SearchCommandTest, StopsAfterTheResultsAsked) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r =
      cli.Run({"search", "** ", "--threads", "1", "--results", "7", "--print", "all"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 14u);
  EXPECT_EQ(ReadSummary(r.err).results, 7);
}

TEST(SearchCommandTest, StopsAfterTheFilteredResultsAsked) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r =
      cli.Run({"search", "** ", "--threads", "2", "--filtered", "3", "--lf", "12"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Summary s = ReadSummary(r.err);
  EXPECT_GE(s.passed, 3) << r.err;
  EXPECT_LE(s.passed, 4) << "at most one more from the other thread's step under way";
  EXPECT_EQ(Lines(r.out).size(), static_cast<std::size_t>(s.passed));
  EXPECT_EQ(LogLines(dir.path(), "vkrf_f.log"), Lines(r.out));
}

// A power-transit card typed in the other notation is the same card: every result that passes
// has a queen among the last cards of its EFL segments.
TEST(SearchCommandTest, PowerTransitByCardInEitherNotation) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r =
      cli.Run({"search", "Ad ** ", "--threads", "1", "--seed", "5", "--filtered", "5", "--lf", "36",
               "--pt-kind", "a card", "--pt-value", Utf8Ru("Q?")});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto chains = LogLines(dir.path(), "vkrs_f.log");
  const auto folds = LogLines(dir.path(), "vkrf_f.log");
  ASSERT_EQ(chains.size(), 5u);
  for (std::size_t k = 0; k < chains.size(); ++k) {
    bool queen = false;
    for (const EflSegment& e : EflSegments(chains[k], folds[k])) queen |= e.card[0] == 'Q';
    EXPECT_TRUE(queen) << chains[k] << "\n" << folds[k];
  }
}

TEST(SearchCommandTest, PowerTransitAtPosition) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r =
      cli.Run({"search", "** ", "--threads", "1", "--seed", "9", "--filtered", "5", "--lf", "36",
               "--pt-kind", "at position", "--pt-value", "20"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto chains = RawLogLines(dir.path(), "vkrs_f.log");
  const auto folds = RawLogLines(dir.path(), "vkrf_f.log");
  ASSERT_EQ(chains.size(), 5u);
  for (std::size_t k = 0; k < chains.size(); ++k) {
    bool at20 = false;
    for (const EflSegment& e : EflSegments(chains[k], folds[k])) at20 |= e.end == 20;
    EXPECT_TRUE(at20) << testing::Utf8(chains[k]) << "\n" << folds[k];
  }
}

TEST(SearchCommandTest, LogThatCannotBeOpenedEndsTheRunWithStatusOne) {
  testing::ScratchWorkDir dir;
  fs::create_directory(dir.path() / "vkrf_a.log");
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"search", "** ", "--threads", "2", "--steps", "5"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"vkrf_a.log\": cannot be opened for appending: Is a directory"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_empty(cli.tmpdir()));
}

TEST(SearchCommandTest, LogThatCannotBeWrittenEndsTheRunWithStatusOne) {
  testing::ScratchWorkDir dir;
  fs::create_symlink("/dev/full", dir.path() / "vkrf_f.log");
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"search", "** ", "--threads", "3", "--lf", "36"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"vkrf_f.log\": cannot be written: No space left on device"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_empty(cli.tmpdir()));
  // Every chain line that did reach its log is whole.
  for (const std::string& line : RawLogLines(dir.path(), "vkrs_f.log"))
    EXPECT_EQ(testing::CardsOfChainLine(line).size(), 36u) << testing::Utf8(line);
}

struct StopSignal {
  const char* name;
  int signal;
  int status;
};

class SignalTest : public ::testing::TestWithParam<StopSignal> {};

// Ctrl-C (and a polite kill) finishes the steps under way, closes the logs, removes the private
// layouts file and prints the summary.
TEST_P(SignalTest, FinishesTheStepsUnderWayAndCleansUp) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const pid_t pid = cli.Start({"search", "** ", "--threads", "2", "--all", "--print", "none"});
  ASSERT_GT(pid, 0);
  // The logs are opened once the handlers are in place and the layouts are built.
  for (int k = 0; k < 1000 && !fs::exists(dir.path() / "vkrf_f.log"); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(pid, GetParam().signal);
  const testing::CliRun r = cli.Wait(pid);
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  const Summary s = ReadSummary(r.err);
  EXPECT_GT(s.cn, 0) << r.err;
  const auto chains = RawLogLines(dir.path(), "vkrs_a.log");
  EXPECT_EQ(static_cast<long long>(chains.size()), s.results);
  EXPECT_EQ(RawLogLines(dir.path(), "vkrf_a.log").size(), chains.size());
  for (const std::string& line : chains)
    EXPECT_EQ(testing::CardsOfChainLine(line).size(), 36u) << testing::Utf8(line);
  EXPECT_TRUE(fs::is_empty(cli.tmpdir()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(StopSignal{"CtrlC", SIGINT, 130},
                                           StopSignal{"Term", SIGTERM, 143}),
                         [](const auto& p) { return std::string(p.param.name); });

// A reader of standard output that goes away ends the run with an error, not a killed process
// that leaves its temporary layouts behind.
TEST(SearchCommandTest, ClosedOutputEndsTheRunWithStatusOne) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  close(pipeFds[0]);
  const pid_t pid = cli.Start({"search", "** ", "--threads", "2", "--print", "all"}, pipeFds[1]);
  close(pipeFds[1]);
  const testing::CliRun r = cli.Wait(pid);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("\"standard output\": cannot be written"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(cli.tmpdir()));
}

}  // namespace
}  // namespace velkor
