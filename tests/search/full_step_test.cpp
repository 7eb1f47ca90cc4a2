/*
 * Checks that a full search deals each chain of a task once and records its results as a plain
 * enumeration would. Chains come from a SubtreeQueue through a ChainFeed into Search::FullStep,
 * which writes to a fake front end's lists and adds to FullTotals; steps are repeated until the
 * feed is done. A reference that folds every chain whole supplies the expected lines. Later tests
 * run two searches side by side, one counting chains in runs and one dealing them singly, and
 * compare their state after each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/enumeration.h"
#include "search/deal_source.h"
#include "search/full_search.h"
#include "search/result_lines.h"
#include "search/search_step.h"
#include "search/whole_number.h"
#include "tests/search/search_support.h"

namespace velkor {
namespace {

const NotationTables& kEn = TablesFor(Notation::En);

struct Expected {
  std::int64_t chains = 0;
  std::vector<std::string> chainLines, foldLines;  // in the order found, numbered from 1
};

// Every chain of the enumeration folded whole by FoldChain.
Expected Reference(const std::string& task) {
  // Uses the enumerator and FoldChain directly, with no Search, feed or queue, so a fault in the
  // step logic cannot hide in the expected values.
  const FitPattern pattern(AnalyseTask(task), kEn);
  ChainEnumerator e(pattern);
  Expected x;
  while (e.Next()) {
    ++x.chains;
    CardChain chain;
    // The enumerator's cards are counted from 0, a CardChain's from 1.
    for (int p = 1; p <= kDeckSize; ++p) chain[p] = e.Cards()[static_cast<std::size_t>(p - 1)];
    // FoldChain changes the chain in place. The chain line needs the cards as dealt and the fold
    // line the folded ones, so both are kept.
    const CardChain before = chain;
    FoldTables fold;
    FoldChain(chain, before, fold);
    // A chain counts as a result only when folding leaves exactly two cards.
    if (RemainingCards(chain) != 2) continue;
    const auto n = static_cast<std::int64_t>(x.chainLines.size()) + 1;
    x.chainLines.push_back(ChainLine(n, before, fold, kEn));
    x.foldLines.push_back(FoldLine(n, chain, fold, kEn));
  }
  return x;
}

// The front end's lists hold the newest line first; this turns a copy round to match the order of
// the reference.
std::vector<std::string> Oldest(std::vector<std::string> list) {
  std::reverse(list.begin(), list.end());
  return list;
}

class FullStepTest : public ::testing::TestWithParam<const char*> {
 protected:
  testing::ScratchWorkDir dir;
};

// One searcher takes the whole enumeration, and its totals, lists and statistics are all held
// against the reference.
TEST_P(FullStepTest, StepsDealEveryChainOnceAndRecordTheirResults) {
  const std::string task = testing::SeededTaskWith(GetParam());
  const Expected want = Reference(task);
  ASSERT_GT(want.chainLines.size(), 0u);
  Engine engine(1);
  engine.SetNotation(Notation::En);
  testing::FakeFrontEnd frontEnd;
  frontEnd.texts[Setting::Edit1] = task;
  // With this box unticked the lists and CN are not cleared on the way, so at the end they still
  // cover the whole run.
  frontEnd.ticks[Check::CheckBox3] = false;
  frontEnd.texts[Setting::ComboBox1] = "99";  // every result passes
  Search search(engine, frontEnd);
  const FitPattern pattern(AnalyseTask(task), kEn);
  SubtreeQueue queue(SplitSubtrees(pattern, 1));
  ChainFeed feed(pattern, queue);
  FullTotals totals;
  int steps = 0;
  while (!feed.Done()) {
    const std::int64_t before = search.TriedCount();
    search.FullStep(feed, totals);
    // A step may end early at a result but must not deal more than its fixed share of chains.
    EXPECT_LE(search.TriedCount() - before, Search::kDealsPerStep);
    ++steps;
  }
  // A step ends at a result, so there are at least as many steps as results.
  EXPECT_GE(steps, static_cast<int>(want.chainLines.size()));
  EXPECT_EQ(totals.dealt.load(), want.chains);
  EXPECT_EQ(search.TriedCount(), want.chains);
  EXPECT_EQ(totals.results.load(), static_cast<std::int64_t>(want.chainLines.size()));
  EXPECT_EQ(Oldest(frontEnd.List(ResultList::ListBox1)), want.chainLines);
  EXPECT_EQ(Oldest(frontEnd.List(ResultList::ListBox2)), want.foldLines);
  EXPECT_EQ(Oldest(frontEnd.List(ResultList::ListBox3)), want.foldLines);
  // No result is turned down by the L(F) limit of 99, which is also why the second and third lists
  // both equal the fold lines.
  EXPECT_EQ(totals.passed.load(), totals.results.load());
  // Past the end a step deals nothing.
  search.FullStep(feed, totals);
  EXPECT_EQ(totals.dealt.load(), want.chains);

  // The statistics count the same chains, and a random step of the task starts its own.
  const StatSnapshot full = search.Stats().Snapshot();
  EXPECT_EQ(full.counts.deals, static_cast<std::uint64_t>(want.chains));
  EXPECT_EQ(full.counts.results, want.foldLines.size());
  EXPECT_EQ(full.counts.passed, want.foldLines.size());
  EXPECT_FALSE(full.oneLayout);
  // The expected histogram is rebuilt from the text: the number after "F(" picks the bin, so a
  // line with F(9 adds one to bin 9.
  Histogram f{};
  for (const std::string& line : want.foldLines)
    ++f[static_cast<std::size_t>(std::stoi(line.substr(line.find("F(") + 2)))];
  EXPECT_EQ(full.counts.f, f);
  // The random step must start statistics of its own. Taking the count beforehand gives the deals
  // of that step alone; if the full run's were kept, the snapshot would be larger by all its
  // chains.
  const std::int64_t dealt = search.AllTriedCount();
  search.SearchStep();
  EXPECT_EQ(search.Stats().Snapshot().counts.deals,
            static_cast<std::uint64_t>(search.AllTriedCount() - dealt));
}

// Clearing empties the lists and sets CN back, while the totals of the full run must go on
// growing, since they tell how much of the enumeration is done.
TEST_P(FullStepTest, ClearingRestartsCnButNotTheTotals) {
  const std::string task = testing::SeededTaskWith(GetParam());
  const Expected want = Reference(task);
  Engine engine(1);
  engine.SetNotation(Notation::En);
  testing::FakeFrontEnd frontEnd;
  frontEnd.texts[Setting::Edit1] = task;
  frontEnd.texts[Setting::ComboBox2] = "500";
  Search search(engine, frontEnd);
  const FitPattern pattern(AnalyseTask(task), kEn);
  SubtreeQueue queue(SplitSubtrees(pattern, 1));
  ChainFeed feed(pattern, queue);
  FullTotals totals;
  while (!feed.Done()) search.FullStep(feed, totals);
  // The threshold of 500 has to be passed at least once, or the checks below would say nothing
  // about clearing.
  ASSERT_GT(want.chains, 500);
  EXPECT_GT(frontEnd.clearings, 0);
  EXPECT_LE(search.TriedCount(), 500);
  EXPECT_EQ(totals.dealt.load(), want.chains);
  EXPECT_EQ(totals.results.load(), static_cast<std::int64_t>(want.chainLines.size()));
}

TEST_P(FullStepTest, TwoSearchersSharingTheSubtreesDealTheWholeOnce) {
  const std::string task = testing::SeededTaskWith(GetParam());
  const Expected want = Reference(task);
  const FitPattern pattern(AnalyseTask(task), kEn);
  // One subtree could keep a single searcher busy while the other had nothing to do, so the split
  // is refined towards 16 pieces for both feeds to draw from.
  SubtreeQueue queue(RefineSubtrees(pattern, SplitSubtrees(pattern, 1), 16));
  testing::FakeFrontEnd frontEnd;
  frontEnd.texts[Setting::Edit1] = task;
  frontEnd.ticks[Check::CheckBox3] = false;
  SharedResults shared;
  Engine a(1), b(2);
  a.SetNotation(Notation::En);
  b.SetNotation(Notation::En);
  // Both searchers write into the same results and front end, so their lines are numbered in one
  // sequence.
  Search sa(a, frontEnd, shared), sb(b, frontEnd, shared);
  ChainFeed fa(pattern, queue), fb(pattern, queue);
  FullTotals totals;
  // The queue can be empty while one feed is still inside its last subtree, so the loop waits for
  // both. A step on a finished feed deals nothing.
  while (!fa.Done() || !fb.Done()) {
    sa.FullStep(fa, totals);
    sb.FullStep(fb, totals);
  }
  EXPECT_EQ(totals.dealt.load(), want.chains);
  // The same chain lines, numbered in another order: compare them without their numbers.
  auto bare = [](const std::vector<std::string>& lines) {
    // A multiset keeps repeats, so a chain dealt by both searchers would show as an extra line.
    // Cutting at the first ". " drops the number in front.
    std::multiset<std::string> out;
    for (const std::string& l : lines) out.insert(l.substr(l.find(". ")));
    return out;
  };
  EXPECT_EQ(bare(frontEnd.List(ResultList::ListBox1)), bare(want.chainLines));
}

// The full step's source as one that cannot hand out runs: every chain dealt on its own.
class OneByOne final : public DealSource {
 public:
  // Forwards each call to FullDeals and leaves out only what hands out runs, so the base class's
  // behaviour applies there. Any difference from FullStep then comes from the runs.
  OneByOne(Engine& engine, ChainFeed& feed, FullTotals& totals) : deals_(engine, feed, totals) {}
  bool Prepare(const std::string& task) override { return deals_.Prepare(task); }
  DealScope Begin() override { return deals_.Begin(); }
  bool Next() override { return deals_.Next(); }
  bool Deal() override { return deals_.Deal(); }
  void Ended(int deals) override { deals_.Ended(deals); }
  void Recorded(bool passed) override { deals_.Recorded(passed); }

 private:
  // Keeps no progress that must outlast a step: the place in the enumeration is in the feed and
  // the counts are in the totals, so the tests make a new source for each step.
  FullDeals deals_;
};

// 27 fixed cards and 9 "??": 9! chains, most of them in cut subtrees of up to tens of
// thousands of chains, which the steps' ends and the clearings cut through.
std::string TaskWithLongRuns() {
  // The seed is fixed, so each call gives the same task. The 27 cards come from one shuffled deck
  // and are therefore distinct, which leaves exactly nine cards for the nine open places: 9! =
  // 362880 chains.
  CardChain chain;
  InitChain(chain);
  Random random(2026);
  ShuffleChain(chain, random);
  std::string task;
  for (int p = 1; p <= 27; ++p)
    task += std::string{kEn.Code(chain[p])[0], kEn.Code(chain[p])[1], ' '};
  for (int k = 27; k < kDeckSize; ++k) task += "?? ";
  return task;
}

#if defined(__SANITIZE_ADDRESS__)
// The first steps only: there a clearing at every deal is slow.
constexpr int kMostSteps = 150;
#else
// In effect no limit: the comparison runs until both feeds are done, and the checks on the whole
// total apply.
constexpr int kMostSteps = std::numeric_limits<int>::max();
#endif

// One searcher's full run, with its own engine, front end, feed and totals.
struct FullRunner {
  // Each runner has its own queue, so neither takes chains away from the other and both meet them
  // in the same order.
  explicit FullRunner(const std::string& task, const FitPattern& pattern)
      : queue(SplitSubtrees(pattern, 1)), feed(pattern, queue) {
    engine.SetNotation(Notation::En);
    frontEnd.texts[Setting::Edit1] = task;
    frontEnd.texts[Setting::ComboBox1] = "99";  // every result passes
  }
  // The order of the members matters: search is built from engine and frontEnd, and feed from
  // queue, so those must be declared first. Destruction then runs the other way, users before what
  // they use.
  Engine engine{1};
  testing::FakeFrontEnd frontEnd;
  Search search{engine, frontEnd};
  SubtreeQueue queue;
  ChainFeed feed;
  FullTotals totals;
};

// ticked goes to CheckBox3, which turns clearing on, and threshold to ComboBox2 as text.
struct ClearingCase {
  const char* name;
  bool ticked;
  const char* threshold;
};

class FullRunsTest : public ::testing::TestWithParam<ClearingCase> {
 protected:
  testing::ScratchWorkDir dir;
};

// Counted in runs, the cut chains leave every step as dealing them one by one does: its chains,
// CN, the clearings at their deal, the numbers and lines of the results, the statistics. So a
// run stopped after any step stands where it would have stood.
TEST_P(FullRunsTest, RunsCountedAtOnceLeaveEveryStepAsOneByOne) {
  const std::string task = TaskWithLongRuns();
  const FitPattern pattern(AnalyseTask(task), kEn);
  FullRunner runs(task, pattern), one(task, pattern);
  for (FullRunner* r : {&runs, &one}) {
    r->frontEnd.ticks[Check::CheckBox3] = GetParam().ticked;
    r->frontEnd.texts[Setting::ComboBox2] = GetParam().threshold;
  }
  int steps = 0, fullSteps = 0;
  while ((!runs.feed.Done() || !one.feed.Done()) && steps < kMostSteps) {
    // AllTriedCount is used because a clearing sets TriedCount back, which would spoil the
    // difference.
    const std::int64_t before = runs.search.AllTriedCount();
    runs.search.FullStep(runs.feed, runs.totals);
    OneByOne source(one.engine, one.feed, one.totals);
    one.search.Step(source);
    ++steps;
    // Adds one when the step dealt its full share, that is, when it was not cut short by a result
    // or by the end of the feed.
    fullSteps += runs.search.AllTriedCount() - before == Search::kDealsPerStep;
    // These are ASSERTs so that the test stops at the first step that differs; later steps would
    // only repeat the same divergence.
    ASSERT_EQ(runs.search.AllTriedCount(), one.search.AllTriedCount()) << "step " << steps;
    ASSERT_EQ(runs.search.TriedCount(), one.search.TriedCount()) << "step " << steps;
    ASSERT_EQ(runs.search.FoundCount(), one.search.FoundCount()) << "step " << steps;
    ASSERT_EQ(runs.search.StepFound(), one.search.StepFound()) << "step " << steps;
    ASSERT_EQ(runs.frontEnd.clearings, one.frontEnd.clearings) << "step " << steps;
    ASSERT_EQ(runs.totals.dealt.load(), one.totals.dealt.load()) << "step " << steps;
    ASSERT_EQ(runs.frontEnd.List(ResultList::ListBox1), one.frontEnd.List(ResultList::ListBox1))
        << "step " << steps;
  }
  EXPECT_GT(runs.totals.results.load(), 0);
  EXPECT_GT(fullSteps, 0) << "steps that end inside a run";
  // Under the step limit the run ended by itself, so the whole enumeration must be accounted for.
  // A run cut off by the limit skips these totals.
  if (steps < kMostSteps) {
    EXPECT_EQ(runs.totals.dealt.load(), 362880);
    EXPECT_GT(fullSteps, 100) << "steps that end inside a run";
  }
  EXPECT_EQ(runs.totals.results.load(), one.totals.results.load());
  EXPECT_EQ(runs.frontEnd.List(ResultList::ListBox2), one.frontEnd.List(ResultList::ListBox2));
  EXPECT_EQ(runs.frontEnd.List(ResultList::ListBox3), one.frontEnd.List(ResultList::ListBox3));
  const StatSnapshot a = runs.search.Stats().Snapshot(), b = one.search.Stats().Snapshot();
  EXPECT_EQ(a.counts.deals, b.counts.deals);
  EXPECT_EQ(a.counts.results, b.counts.results);
  EXPECT_EQ(a.counts.passed, b.counts.passed);
  EXPECT_EQ(a.counts.f, b.counts.f);
}

// The thresholds move the clearing to different places within steps and runs. Over 362880 chains,
// 12345 clears roughly 29 times and 777 some 460 times, while 0 clears at every deal.
INSTANTIATE_TEST_SUITE_P(Clearings, FullRunsTest,
                         ::testing::Values(ClearingCase{"NoClearing", false, "10"},
                                           ClearingCase{"ClearingAtEveryDeal", true, "0"},
                                           ClearingCase{"ClearingAtTheSecondDeal", true, "1"},
                                           ClearingCase{"ClearingInsideSteps", true, "777"},
                                           ClearingCase{"ClearingAtAStepsEnd", true, "1000"},
                                           ClearingCase{"ClearingInsideLongRuns", true, "12345"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A threshold that is no number ends every step at its first chain, counted, as one by one does.
TEST(FullRunsTest, BadThresholdEndsTheStepAtItsFirstChain) {
  testing::ScratchWorkDir dir;
  const std::string task = TaskWithLongRuns();
  const FitPattern pattern(AnalyseTask(task), kEn);
  FullRunner runs(task, pattern), one(task, pattern);
  for (FullRunner* r : {&runs, &one}) r->frontEnd.texts[Setting::ComboBox2] = "many";
  // The chain is counted before the bad threshold is noticed, so after the third failed step CN
  // and the totals both stand at 3 in either runner.
  for (int step = 1; step <= 3; ++step) {
    EXPECT_THROW(runs.search.FullStep(runs.feed, runs.totals), SettingError);
    OneByOne source(one.engine, one.feed, one.totals);
    EXPECT_THROW(one.search.Step(source), SettingError);
    EXPECT_EQ(runs.search.TriedCount(), step);
    EXPECT_EQ(one.search.TriedCount(), step);
    EXPECT_EQ(runs.totals.dealt.load(), step);
    EXPECT_EQ(one.totals.dealt.load(), step);
  }
  // Mended, the run goes on from the next chain.
  for (FullRunner* r : {&runs, &one}) r->frontEnd.texts[Setting::ComboBox2] = "100000000";
  while (!runs.feed.Done()) runs.search.FullStep(runs.feed, runs.totals);
  while (!one.feed.Done()) {
    OneByOne source(one.engine, one.feed, one.totals);
    one.search.Step(source);
  }
  // The three chains dealt in failed steps are neither lost nor dealt again, so the total is still
  // 9!.
  EXPECT_EQ(runs.totals.dealt.load(), 362880);
  EXPECT_EQ(one.totals.dealt.load(), 362880);
  // The new threshold is far above 362880, so no clearing empties the lists before they are
  // compared.
  EXPECT_EQ(runs.frontEnd.List(ResultList::ListBox2), one.frontEnd.List(ResultList::ListBox2));
}

INSTANTIATE_TEST_SUITE_P(Tasks, FullStepTest,
                         ::testing::Values("?? ?? ?? ?? ?? ?? ?? ?? ", "?? ** ?? ** ?? ?? "),
                         [](const auto& p) {
                           // Test names must be unique and made of letters and digits, so they
                           // come from whether the task has a "**", not from its text. Another
                           // task of either kind would need a further name.
                           return std::string_view(p.param).find("**") == std::string_view::npos
                                      ? "AnyCards"
                                      : "AnyCardsAndGaps";
                         });

}  // namespace
}  // namespace velkor
