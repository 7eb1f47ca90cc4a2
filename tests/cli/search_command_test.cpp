/*
 * Runs the search command as a child process and checks its printed lines, its logs and its
 * summary against one another. Small readers turn log lines into text, numbers, segments and
 * layouts, and the tests compare these with what the options asked for. One test also drives the
 * search engine inside the test process and expects the command to deal the same stream. Others
 * cover numbering across threads, exact stops, the power-transit filter, logs that cannot be
 * opened or written, and tasks with more layouts than can be listed. Tests that compare exact
 * deals use one thread and a fixed seed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <thread>

#include "engine/engine.h"
#include "search/search_step.h"
#include "tests/cli/cli_support.h"
#include "tests/support/code_page.h"
#include "tests/support/device_node.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::Utf8Ru;

// Converts the log to UTF-8 so that its lines can be compared with the command's output. The logs
// end their lines with "\r\n", which is why the separator is given.
std::vector<std::string> LogLines(const fs::path& dir, const char* name) {
  return Lines(testing::Utf8(testing::ReadFile(dir / name)), "\r\n");
}

// Leaves the bytes as logged, where a card is two bytes in either notation. Code that finds cards
// by byte position needs this form when the line may hold Cyrillic letters, which take two bytes
// each in UTF-8.
std::vector<std::string> RawLogLines(const fs::path& dir, const char* name) {
  return Lines(testing::ReadFile(dir / name), "\r\n");
}

// Reads the digits before the first dot, so a line starting "12." gives 12. A line that does not
// start with a number makes stoll throw, which fails the test.
std::int64_t Number(const std::string& line) {
  return std::stoll(line.substr(0, line.find('.')));
}

using testing::ReadSummary;
using testing::Summary;

// The EFL segments of a result, read back from its chain line and fold line: the end position and
// the last card of every segment with the most folds.
struct EflSegment {
  // Counted in cards from 1, so a segment that closes after the 20th card has end 20.
  int end;
  CardCode card;
};

// Reads each segment's end and last card from the brackets of the chain line, its folds from the
// last parenthesis of the fold line, and pairs them by index. Cards must be two bytes each with
// nothing but brackets between them. In "<6s7d><8h>" the first '>' comes after 4 characters,
// giving end 2 and card 7d; the second after 6, giving end 3 and card 8h.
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
  // stoi reports how many characters it used, and one more is skipped for the separator. From "2 5
  // 5)" it reads 2 at index 0, 5 at 2 and 5 at 4, then i becomes 6 and the loop ends.
  for (std::size_t i = 0; i < counts.size();) {
    std::size_t used = 0;
    folds.push_back(std::stoi(counts.substr(i), &used));
    i += used + 1;
  }
  std::vector<EflSegment> efl;
  // When the two lines do not match, the empty result makes the callers' searches for a segment
  // fail. The check also keeps max_element from being dereferenced on an empty list.
  if (folds.size() != segments.size() || folds.empty()) return efl;
  const int most = *std::max_element(folds.begin(), folds.end());
  // Ties are kept: with folds 2, 5, 5 both the second and the third segment are returned.
  for (std::size_t f = 0; f < folds.size(); ++f)
    if (folds[f] == most) efl.push_back(segments[f]);
  return efl;
}

TEST(SearchCommandTest, SeededRunRepeatsAndItsLogsAgreeWithItsOutput) {
  // Тб ** 7? ** ?п : En codes in the Ru notation's UTF-8.
  const std::string task = Utf8Ru("Ad ** 7? ** ?s ");
  // One thread and a fixed seed make the run repeatable, which the second run below relies on.
  const std::vector<std::string> args{"search", task,      "--threads", "1",     "--seed",
                                      "77",     "--steps", "300",       "--all", "--lf",
                                      "36",     "--print", "all"};
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run(args);
  ASSERT_EQ(r.status, 0) << r.err;

  const auto out = Lines(r.out);
  const auto chains = LogLines(dir.Path(), "vkrs_a.log");
  const auto folds = LogLines(dir.Path(), "vkrf_a.log");
  // A lower bound on the lines keeps the loops below from passing on nearly empty logs.
  ASSERT_GT(chains.size(), 20u);
  ASSERT_EQ(folds.size(), chains.size());
  ASSERT_EQ(out.size(), 2 * chains.size());
  for (std::size_t k = 0; k < chains.size(); ++k) {
    // The output alternates chain line and fold line, so result k sits at 2k and 2k + 1, while
    // each log has one line for it at k.
    EXPECT_EQ(out[2 * k], chains[k]);
    EXPECT_EQ(out[2 * k + 1], folds[k]);
    EXPECT_EQ(Number(chains[k]), static_cast<std::int64_t>(k + 1));
    EXPECT_EQ(Number(folds[k]), static_cast<std::int64_t>(k + 1));
  }
  // Every result passes L(F) <= 36 and the other initial tests: the filtered logs match.
  EXPECT_EQ(LogLines(dir.Path(), "vkrs_f.log"), chains);
  EXPECT_EQ(LogLines(dir.Path(), "vkrf_f.log"), folds);

  // Each chain line fits the task, in the Windows-1251 bytes of the log.
  const std::string cp1251Task = "\xD2\xE1 ** 7? ** ?\xEF ";
  for (const std::string& line : RawLogLines(dir.Path(), "vkrs_a.log"))
    EXPECT_TRUE(testing::FitsTask(testing::CardsOfChainLine(line), cp1251Task))
        << testing::Utf8(line);

  const Summary s = ReadSummary(r.err);
  EXPECT_EQ(s.results, static_cast<long long>(chains.size())) << r.err;
  EXPECT_EQ(s.passed, s.results);
  EXPECT_GE(s.deals, 300);
  EXPECT_FALSE(fs::exists(dir.Path() / "variants")) << "the run lists no layouts";
  EXPECT_TRUE(fs::is_empty(cli.TmpDir())) << "nor does it leave a temporary folder";

  // The second run gets a folder of its own; in the first one its lines would be appended to the
  // logs already there and the files could not be compared.
  testing::ScratchWorkDir again;
  testing::Cli cli2;
  const testing::CliRun r2 = cli2.Run(args);
  EXPECT_EQ(r2.out, r.out) << "the same seed repeats the run";
  EXPECT_EQ(testing::ReadFile(again.Path() / "vkrs_a.log"),
            testing::ReadFile(dir.Path() / "vkrs_a.log"));
}

// "--shuffle swaps" deals the window's random stream: the same seed gives the lines of a search
// made in this process with the window's shuffle; the uniform shuffle deals others.
TEST(SearchCommandTest, SwapsShuffleRepeatsTheWindowsStreamUniformDealsAnother) {
  constexpr int kSteps = 60;
  testing::ScratchWorkDir dir;
  // The values set here have their counterparts in the command below and must change together: 9
  // with --seed, En with --defs, "** " with the task, "36" with --lf and kSteps with --steps.
  Engine engine(9, dir.Path() / "variants");
  engine.SetNotation(Notation::En);
  PlainFrontEnd frontEnd;
  frontEnd.texts[Setting::Edit1] = "** ";
  frontEnd.texts[Setting::ComboBox1] = "36";
  Search search(engine, frontEnd);
  for (int k = 0; k < kSteps; ++k) search.SearchStep();
  std::vector<std::string> window;  // oldest first, chain line then fold line
  const auto& chains = frontEnd.lists[0];
  const auto& folds = frontEnd.lists[1];
  // The lists hold the newest entry first, so they are walked from the end. With three entries k
  // takes 2, 1 and 0; the test before the decrement keeps the unsigned counter from wrapping
  // inside the loop.
  for (std::size_t k = chains.size(); k-- > 0;) {
    window.push_back(chains[k]);
    window.push_back(folds[k]);
  }
  ASSERT_GT(window.size(), 10u);

  testing::Cli cli;
  // The lambda returns a value, so it uses EXPECT_EQ: a fatal assertion would need a void return.
  auto run = [&](const char* shuffle) {
    const testing::CliRun r =
        cli.Run({"search", "** ", "--defs", "En", "--threads", "1", "--seed", "9", "--steps",
                 std::to_string(kSteps), "--lf", "36", "--print", "all", "--shuffle", shuffle});
    EXPECT_EQ(r.status, 0) << r.err;
    return Lines(r.out);
  };
  EXPECT_EQ(run("swaps"), window);
  const std::vector<std::string> uniform = run("uniform");
  // Calling front() on an empty vector is undefined, so this check has to stop the test first.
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
  const auto chains = LogLines(dir.Path(), "vkrs_a.log");
  const auto folds = LogLines(dir.Path(), "vkrf_a.log");
  ASSERT_GT(chains.size(), 100u);
  ASSERT_EQ(folds.size(), chains.size());
  for (std::size_t k = 0; k < chains.size(); ++k) {
    // Position and number must agree, so taking a number and writing the line must act as one step
    // across threads. If a searcher took 5 but wrote it after another's 6, this would fail.
    // --no-clear keeps the numbers from starting again.
    ASSERT_EQ(Number(chains[k]), static_cast<std::int64_t>(k + 1)) << chains[k];
    ASSERT_EQ(Number(folds[k]), static_cast<std::int64_t>(k + 1)) << folds[k];
  }
  for (const std::string& line : RawLogLines(dir.Path(), "vkrs_a.log"))
    EXPECT_EQ(testing::CardsOfChainLine(line).size(), 36u) << testing::Utf8(line);
  const Summary s = ReadSummary(r.err);
  EXPECT_EQ(s.results, static_cast<long long>(chains.size())) << r.err;
  EXPECT_GE(s.deals, 800);
}

// The clearing restarts the numbering of every thread at once: after it, numbers start again
// at 1 and rise by one, in every log alike.
TEST(SearchCommandTest, ClearingRestartsTheNumberingForAllThreads) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"search", "** ", "--threads", "4", "--steps", "600", "--all",
                                     "--clear-at", "5000", "--print", "none"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto chains = LogLines(dir.Path(), "vkrs_a.log");
  const auto folds = LogLines(dir.Path(), "vkrf_a.log");
  ASSERT_EQ(folds.size(), chains.size());
  int restarts = 0;
  for (std::size_t k = 0; k < chains.size(); ++k) {
    const std::int64_t n = Number(chains[k]);
    EXPECT_EQ(Number(folds[k]), n);
    // A number that does not follow its predecessor must be 1. In 1, 2, 3, 1, 2 the fourth line is
    // 1 instead of 4 and counts as one restart. The first line is checked too but not counted, and
    // testing k == 0 first avoids reading before the start.
    if (k == 0 || n != Number(chains[k - 1]) + 1) {
      EXPECT_EQ(n, 1) << "line " << k + 1;
      restarts += k > 0;
    }
  }
  EXPECT_GE(restarts, 5);
  EXPECT_EQ(ReadSummary(r.err).results, static_cast<long long>(chains.size()))
      << "totals span the clearings";
}

struct ExactStop {
  const char* name;
  // Passed to the command as it stands, and also decides which count, which log and which form of
  // output the test expects.
  const char* option;
  const char* threads;
};

class ExactStopTest : public ::testing::TestWithParam<ExactStop> {};

// However many searchers find results at once, exactly N are printed, logged and counted, and
// their numbers run from 1 to N in every log.
TEST_P(ExactStopTest, PrintsAndLogsExactlyTheResultsAsked) {
  const ExactStop& c = GetParam();
  // The conversion to std::string makes this compare text; two const char pointers would be
  // compared by address.
  const bool passed = std::string(c.option) == "--filtered";
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r =
      cli.Run({"search", "** ", "--threads", c.threads, c.option, "25", "--all", "--no-clear",
               "--print", passed ? "filtered" : "all", "--lf", "12"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Summary s = ReadSummary(r.err);
  EXPECT_EQ(passed ? s.passed : s.results, 25) << r.err;
  const auto out = Lines(r.out);
  // Printing "all" gives a chain line and a fold line, so 25 results make 50 lines. Printing
  // "filtered" gives just the fold line, which is why the output equals vkrf_f.log below.
  EXPECT_EQ(out.size(), passed ? 25u : 50u);
  const auto filtered = LogLines(dir.Path(), "vkrf_f.log");
  const auto all = LogLines(dir.Path(), "vkrf_a.log");
  EXPECT_EQ(static_cast<long long>(all.size()), s.results);
  EXPECT_EQ(static_cast<long long>(filtered.size()), s.passed);
  EXPECT_EQ(RawLogLines(dir.Path(), "vkrs_a.log").size(), all.size());
  for (std::size_t k = 0; k < all.size(); ++k)
    EXPECT_EQ(Number(all[k]), static_cast<std::int64_t>(k + 1));
  if (passed) {
    EXPECT_EQ(filtered, out);
  }
}

INSTANTIATE_TEST_SUITE_P(Stops, ExactStopTest,
                         ::testing::Values(ExactStop{"ResultsOneThread", "--results", "1"},
                                           ExactStop{"ResultsFourteenThreads", "--results", "14"},
                                           ExactStop{"FilteredOneThread", "--filtered", "1"},
                                           ExactStop{"FilteredFourteenThreads", "--filtered",
                                                     "14"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A power-transit card typed in the other notation is the same card: every result that passes
// has a queen among the last cards of its EFL segments.
TEST(SearchCommandTest, PowerTransitByCardInEitherNotation) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r =
      cli.Run({"search", "Ad ** ", "--threads", "1", "--seed", "5", "--filtered", "5", "--lf", "36",
               "--pt-kind", "a card", "--pt-value", Utf8Ru("Q?")});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto chains = LogLines(dir.Path(), "vkrs_f.log");
  const auto folds = LogLines(dir.Path(), "vkrf_f.log");
  ASSERT_EQ(chains.size(), 5u);
  for (std::size_t k = 0; k < chains.size(); ++k) {
    bool queen = false;
    // One matching segment is enough, as several can share the highest fold count. The first
    // character of a card is its rank in the En codes that this task sets.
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
  const auto chains = RawLogLines(dir.Path(), "vkrs_f.log");
  const auto folds = RawLogLines(dir.Path(), "vkrf_f.log");
  ASSERT_EQ(chains.size(), 5u);
  for (std::size_t k = 0; k < chains.size(); ++k) {
    bool at20 = false;
    // The position is counted from 1, as EflSegments counts it, so 20 means the 20th card of the
    // chain.
    for (const EflSegment& e : EflSegments(chains[k], folds[k])) at20 |= e.end == 20;
    EXPECT_TRUE(at20) << testing::Utf8(chains[k]) << "\n" << folds[k];
  }
}

TEST(SearchCommandTest, LogThatCannotBeOpenedEndsTheRunWithStatusOne) {
  testing::ScratchWorkDir dir;
  // A directory under the log's name makes opening it for appending fail whatever the user's
  // rights are.
  fs::create_directory(dir.Path() / "vkrf_a.log");
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"search", "** ", "--threads", "2", "--steps", "5", "--all"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"vkrf_a.log\": cannot be opened for appending: Is a directory"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_empty(cli.TmpDir()));
}

TEST(SearchCommandTest, LogThatCannotBeWrittenEndsTheRunWithStatusOne) {
  testing::ScratchWorkDir dir;
  if (!testing::MakeDeviceLike(dir.Path() / "full", "/dev/full"))
    GTEST_SKIP() << testing::kNoDeviceNode;
  // The link's target is relative to the link's own folder. Opening /dev/full succeeds and writing
  // to it fails with "No space left on device", so this reaches the write error and not the open
  // error of the test above.
  fs::create_symlink("full", dir.Path() / "vkrf_f.log");
  testing::Cli cli;
  // No option sets an end to this run, so the failed write has to stop all three searchers.
  const testing::CliRun r = cli.Run({"search", "** ", "--threads", "3", "--lf", "36"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"vkrf_f.log\": cannot be written: No space left on device"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_empty(cli.TmpDir()));
  // Every chain line that did reach its log is whole.
  for (const std::string& line : RawLogLines(dir.Path(), "vkrs_f.log"))
    EXPECT_EQ(testing::CardsOfChainLine(line).size(), 36u) << testing::Utf8(line);
}

}  // namespace
}  // namespace velkor

namespace velkor {
namespace {

// 15 fixed cards, each followed by a gap: C(35, 14) = 2,319,959,400 layouts, more than a
// "variants" file may list.
std::string ManyLayoutsTask() {
  // The 21 cards not named are spread over 15 gaps, any of which may be empty, which gives C(21 +
  // 14, 14) layouts. The count must stay above 2147483647, or the refusal checked at the end would
  // not occur.
  std::string task;
  for (const char* card :
       {"6s", "7s", "8s", "9s", "Xs", "Js", "Qs", "Ks", "As", "6d", "7d", "8d", "9d", "Xd", "Jd"})
    task += std::string(card) + " ** ";
  return task;
}

// The positions of the task's cards in a chain line: its layout.
std::vector<std::size_t> LayoutOf(const std::string& chainLine, const std::string& task) {
  const std::vector<CardCode> chain = testing::CardsOfChainLine(chainLine);
  std::vector<std::size_t> at;
  // A card and its gap take six characters, as in "6s ** ", so the task's cards start at 0, 6, 12
  // and so on. Positions in the chain count from 0. A card not found adds nothing, so a result
  // shorter than 15 shows the loss.
  for (std::size_t i = 0; i + 1 < task.size(); i += 6)
    for (std::size_t p = 0; p < chain.size(); ++p)
      if (chain[p][0] == task[i] && chain[p][1] == task[i + 1]) at.push_back(p);
  return at;
}

// The search draws a layout by its rank: "RV: One" keeps one for the run, "RV: Many" draws one a
// step, for a task of any size; only "variants", which lists them, keeps the limit.
TEST(SearchCommandTest, TaskOfMoreLayoutsThanAListHoldsRunsInBothRvModes) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const std::string task = ManyLayoutsTask();
  for (const char* rv : {"One", "Many"}) {
    SCOPED_TRACE(rv);
    const testing::CliRun r = cli.Run({"search", task, "--rv", rv, "--seed", "4", "--threads", "1",
                                       "--steps", "12", "--print", "all", "--no-filtered"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::vector<std::size_t>> layouts;
    const std::vector<std::string> out = Lines(r.out);
    // Twelve steps give twelve results of two lines each; the loop below takes the even lines,
    // which are the chains.
    ASSERT_EQ(out.size(), 24u);
    for (std::size_t k = 0; k < out.size(); k += 2) {
      EXPECT_TRUE(testing::FitsTask(testing::CardsOfChainLine(out[k]), task)) << out[k];
      const std::vector<std::size_t> layout = LayoutOf(out[k], task);
      EXPECT_EQ(layout.size(), 15u) << out[k];
      layouts.insert(layout);
    }
    if (std::string(rv) == "One")
      EXPECT_EQ(layouts.size(), 1u);
    else
      EXPECT_GT(layouts.size(), 6u) << "a layout drawn again and again";
  }
  const testing::CliRun variants = cli.Run({"variants", task});
  EXPECT_EQ(variants.status, 2);
  EXPECT_NE(variants.err.find("2319959400 block layouts; at most 2147483647 can be listed"),
            std::string::npos)
      << variants.err;
}

}  // namespace
}  // namespace velkor
