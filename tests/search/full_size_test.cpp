// The size of a full search before its first chain: the trial of real steps that gives its rate,
// the pace that replaces the trial's rate once the run's own steps tell it, and the words.
#include "search/full_size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/enumeration.h"
#include "engine/part_plan.h"
#include "engine/task_text.h"
#include "search/full_search.h"
#include "search/full_trial.h"
#include "search/search_step.h"
#include "tests/search/search_support.h"

namespace velkor {
namespace {

const NotationTables& kEn = TablesFor(Notation::En);

struct Enumerated {
  std::int64_t chains = 0, results = 0;
  std::int64_t firstResult = 0;  // 1-based; 0 for none
};

Enumerated Enumerate(const FitPattern& pattern) {
  Enumerated x;
  ChainEnumerator e(pattern);
  while (e.Next()) {
    ++x.chains;
    if (e.Fold().Remaining() != 2) continue;
    ++x.results;
    if (x.firstResult == 0) x.firstResult = x.chains;
  }
  return x;
}

bool Empty(const std::filesystem::path& dir) {
  return std::filesystem::directory_iterator(dir) == std::filesystem::directory_iterator();
}

class TrialTest : public ::testing::TestWithParam<const char*> {
 protected:
  testing::ScratchWorkDir dir;
  std::string task = testing::SeededTaskWith(GetParam());
  FitPattern pattern{AnalyseTask(task), kEn};
  Enumerated want = Enumerate(pattern);
};

TEST_P(TrialTest, DealsRealStepsToTheEndAndWritesNothing) {
  ASSERT_GT(want.results, 0);
  // The budget is never reached: the trial ends with the enumeration.
  const TrialRun run = TryFullSteps(task, Notation::En, pattern, SplitSubtrees(pattern, 1),
                                    std::chrono::minutes(10));
  EXPECT_EQ(run.chains, want.chains);
  EXPECT_EQ(run.results, want.results);
  EXPECT_GT(run.seconds, 0);
  EXPECT_TRUE(std::isfinite(run.Rate()));
  EXPECT_GT(run.Rate(), 0);
  EXPECT_TRUE(Empty(dir.Path())) << "no log, no variants file";
  // A step ends at each result, or after a step's worth of chains.
  EXPECT_GE(run.steps, run.results);
  EXPECT_GE(run.steps * Search::kDealsPerStep, run.chains);
  EXPECT_LE(run.steps, run.results + run.chains / Search::kDealsPerStep + 1);
}

TEST_P(TrialTest, ASpentBudgetStillDealsOneWholeStep) {
  const TrialRun run = TryFullSteps(task, Notation::En, pattern, SplitSubtrees(pattern, 1),
                                    std::chrono::milliseconds(0));
  // One step: up to the first result, or a step's worth of chains before it.
  const bool resultInStep = want.firstResult > 0 && want.firstResult <= Search::kDealsPerStep;
  EXPECT_EQ(run.chains, resultInStep ? want.firstResult : Search::kDealsPerStep);
  EXPECT_EQ(run.results, resultInStep ? 1 : 0);
  EXPECT_EQ(run.steps, 1);
}

TEST_P(TrialTest, DealsOnlyTheSubtreesItIsGiven) {
  std::vector<Subtree> trees = SplitSubtrees(pattern, 8);
  ASSERT_GT(trees.size(), 2u);
  trees.resize(2);
  std::int64_t inTwo = 0;
  for (const Subtree& t : trees) {
    ChainEnumerator e(pattern);
    e.Start(t.prefix);
    while (e.Next()) ++inTwo;
  }
  const TrialRun run = TryFullSteps(task, Notation::En, pattern, trees, std::chrono::minutes(10));
  EXPECT_EQ(run.chains, inTwo);
}

INSTANTIATE_TEST_SUITE_P(Tasks, TrialTest,
                         ::testing::Values("?? ?? ?? ?? ?? ?? ?? ?? ", "?? ** ?? ** ?? ?? "),
                         [](const auto& p) {
                           return std::string_view(p.param).find("**") == std::string_view::npos
                                      ? "AnyCards"
                                      : "AnyCardsAndGaps";
                         });

TEST(FullPaceTest, TheTrialsRateUntilTheRunsOwnStepsTellTheirs) {
  struct Step {
    std::int64_t chains;
    double seconds;
  };
  struct Row {
    const char* name;
    double trialRate;
    std::vector<Step> steps;
    bool calibrated;
    double rate;
  };
  const double half = FullPace::kCalibrationSeconds / 2;
  const Row rows[] = {
      {"no step yet", 4e6, {}, false, 4e6},
      {"steps too short to tell", 4e6, {{1000, half / 2}, {1000, half / 2}}, false, 4e6},
      {"steps long enough", 4e6, {{3000, half}, {1000, half}}, true, 4000 / (2 * half)},
      {"a slow front end", 4e6, {{1000, 1.0}, {1000, 1.0}, {1000, 2.0}}, true, 3000 / 4.0},
      {"the trial dealt nothing", 0, {{500, 2 * half}}, true, 500 / (2 * half)},
  };
  for (const Row& r : rows) {
    FullPace pace(r.trialRate);
    for (const Step& s : r.steps) pace.Observe(s.chains, s.seconds);
    EXPECT_EQ(pace.Calibrated(), r.calibrated) << r.name;
    EXPECT_DOUBLE_EQ(pace.Rate(), r.rate) << r.name;
    EXPECT_DOUBLE_EQ(pace.SecondsFor(1e6), 1e6 / r.rate) << r.name;
  }
  // What the front end spends on a step beyond the chains' cost in the trial.
  const struct {
    std::int64_t chains, steps;
    double seconds, trialPerChain, cost;
  } costs[] = {
      {100000, 1000, 1.0, 5e-6, (1.0 - 0.5) / 1000},  // half the time is the front end's
      {100000, 1000, 0.4, 5e-6, 0},                   // faster than the trial: no cost
      {0, 0, 0, 5e-6, 0},                             // no step yet
  };
  for (const auto& c : costs) {
    FullPace pace(1e6);
    if (c.steps > 0) pace.Observe(c.chains, c.seconds, c.steps);
    EXPECT_DOUBLE_EQ(pace.StepCost(c.trialPerChain), c.cost) << c.seconds << " s";
  }
  // That cost makes the next search's first estimate slower by its steps.
  const TrialRun trial{100000, 2000, 2100, 0.5};
  EXPECT_DOUBLE_EQ(trial.SecondsPerChain(), 5e-6);
  EXPECT_DOUBLE_EQ(trial.RateWithStepCost(0.0005), 100000 / (0.5 + 2100 * 0.0005));

  const FullPace never(0);
  EXPECT_EQ(never.SecondsFor(10), std::numeric_limits<double>::infinity());
  EXPECT_EQ(AboutTime(never.SecondsFor(10)), "an unknown time");
}

TEST(TrialRunTest, AWaitPerStepSlowsTheRateByItsSteps) {
  struct Row {
    TrialRun run;
    double perStep, rate;
  };
  const Row rows[] = {
      {{1000000, 10, 1010, 0.5}, 0, 2e6},                    // no wait: the trial's own rate
      {{1000000, 10, 1010, 0.5}, 0.001, 1e6 / 1.51},         // few results: the chains tell
      {{1000000, 100000, 100000, 0.5}, 0.001, 1e6 / 100.5},  // one in ten a result: the steps
      {{0, 0, 0, 0}, 0.001, 0},                              // nothing dealt
  };
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(r.run.RateWithStepCost(r.perStep), r.rate) << r.run.results << " results";
    if (r.perStep == 0) {
      EXPECT_DOUBLE_EQ(r.run.RateWithStepCost(0), r.run.Rate());
    }
  }
}

TEST(TrialRunTest, ACostPerResultSlowsTheRateByItsResults) {
  const TrialRun run{1000000, 100000, 100010, 0.5};
  EXPECT_DOUBLE_EQ(run.RateWithStepCost(0, 0.00001), 1e6 / 1.5);
  EXPECT_DOUBLE_EQ(run.RateWithStepCost(0.001, 0.00001), 1e6 / (0.5 + 100.01 + 1));
}

// The trial of a window's steps opens and closes scratch logs at every step, in a folder of its
// own, which goes again: the same chains and results, more time; without logs where no folder can
// be made.
TEST(TryWindowStepsTest, StepsWithScratchLogsThatGo) {
  const std::string task = testing::SeededTaskWith("?? ?? ?? ?? ?? ?? ?? ?? ");
  const FitPattern pattern(AnalyseTask(task), kEn);
  testing::ScratchDir dir;
  const auto budget = std::chrono::minutes(10);
  const TrialRun bare =
      TryFullSteps(task, Notation::En, pattern, SpreadTrialTrees(pattern), budget);
  const TrialRun logged = TryWindowSteps(task, Notation::En, pattern, SpreadTrialTrees(pattern),
                                         budget, dir.Path().string());
  EXPECT_EQ(logged.chains, bare.chains);
  EXPECT_EQ(logged.results, bare.results);
  EXPECT_EQ(logged.steps, bare.steps);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  const TrialRun nowhere = TryWindowSteps(task, Notation::En, pattern, SpreadTrialTrees(pattern),
                                          budget, (dir / "missing").string());
  EXPECT_EQ(nowhere.chains, bare.chains);
}

// Spread over the enumeration: every subtree once, the first one first, then the middle.
TEST(SpreadTrialTreesTest, EverySubtreeOnceFromBothHalves) {
  const std::string task = testing::SeededTaskWith("?? ?? ?? ?? ?? ?? ?? ?? ");
  const FitPattern pattern(AnalyseTask(task), kEn);
  const std::vector<Subtree> inOrder = SplitSubtrees(pattern, 4096);
  const std::vector<Subtree> spread = SpreadTrialTrees(pattern);
  ASSERT_EQ(spread.size(), inOrder.size());
  ASSERT_GE(spread.size(), 4u);
  std::vector<std::string> a, b;
  for (const Subtree& t : inOrder) a.emplace_back(t.prefix.begin(), t.prefix.end());
  for (const Subtree& t : spread) b.emplace_back(t.prefix.begin(), t.prefix.end());
  EXPECT_EQ(b.front(), a.front());
  EXPECT_NE(b[1], a[1]);
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

// A part's trial is spread over that part alone: every chain of it once, none of another part.
TEST(SpreadTrialTreesTest, APartsTrialDealsThatPartsChains) {
  const std::string task = testing::SeededTaskWith("?? ?? ?? ?? ?? ?? ?? ?? ");
  const FitPattern pattern(AnalyseTask(task), kEn);
  auto chains = [&](const std::vector<Subtree>& trees) {
    std::vector<std::array<Card, kDeckSize>> out;
    for (const Subtree& t : trees) {
      ChainEnumerator e(pattern);
      e.Start(t.prefix);
      while (e.Next()) out.push_back(e.Cards());
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<Subtree> part = PartOf(pattern, 2, 3);
  const std::vector<Subtree> spread = SpreadTrialTrees(pattern, part);
  const std::vector<Subtree> inOrder = RefineSubtrees(pattern, part, 4096);
  ASSERT_EQ(spread.size(), inOrder.size());
  ASSERT_GT(spread.size(), 2u);
  EXPECT_NE(spread[1].prefix, inOrder[1].prefix);
  EXPECT_EQ(chains(spread), chains(part));
}

TEST(FullSizeWordsTest, NumbersTimesAndCounts) {
  constexpr double kDay = 86400, kYear = 365.25 * kDay;
  const struct {
    std::string got, want;
  } rows[] = {
      {AboutChains(40320), "40320"},
      {AboutChains(3628800),
       "about 4\xC2\xB7"
       "10^6"},
      {AboutChains(9.7e11), "about 10^12"},  // 9.7 rounds up to the next power
      {AboutChains(3.72e41, kCp1251Dot),
       "about 4\xB7"
       "10^41"},
      {AboutTime(0.2), "about 1 s"},
      {AboutTime(59.4), "about 59 s"},
      {AboutTime(600), "about 10 min"},
      {AboutTime(3 * 3600), "about 3 h"},
      {AboutTime(10 * kDay), "about 10 days"},
      {AboutTime(40 * kYear), "about 40 years"},
      {AboutTime(1e6 * kYear), "about 10^6 years"},
      {AtLeastTime(0.2), "at least 1 s"},
      {AtLeastTime(600), "at least 10 min"},
      {AtLeastTime(4e27 * kYear),
       "at least 4\xC2\xB7"
       "10^27 years"},
      {AtLeastTime(std::numeric_limits<double>::infinity()), "an unknown time"},
      {AboutTime(4e27 * kYear),
       "about 4\xC2\xB7"
       "10^27 years"},
      {ChainsText(ChainCount::Of(40320)), "40320 chains"},
      {ChainsText(ChainCount{40320, 40320, true}), "at most 40320 chains"},
      {ChainsText(ChainCount{3.72e41, std::nullopt, false}),
       "about 4\xC2\xB7"
       "10^41 chains"},
      {ChainsText(ChainCount{3.72e41, std::nullopt, true}),
       "at most about 4\xC2\xB7"
       "10^41 chains"},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.want);
}

}  // namespace
}  // namespace velkor
