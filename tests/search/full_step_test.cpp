#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/enumeration.h"
#include "search/full_search.h"
#include "search/result_lines.h"
#include "search/search_step.h"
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
  const FitPattern pattern(AnalyseTask(task), kEn);
  ChainEnumerator e(pattern);
  Expected x;
  while (e.Next()) {
    ++x.chains;
    CardChain chain;
    for (int p = 1; p <= kDeckSize; ++p) chain[p] = e.Cards()[static_cast<std::size_t>(p - 1)];
    const CardChain before = chain;
    FoldTables fold;
    FoldChain(chain, before, fold);
    if (RemainingCards(chain) != 2) continue;
    const auto n = static_cast<std::int64_t>(x.chainLines.size()) + 1;
    x.chainLines.push_back(ChainLine(n, before, fold, kEn));
    x.foldLines.push_back(FoldLine(n, chain, fold, kEn));
  }
  return x;
}

std::vector<std::string> Oldest(std::vector<std::string> list) {
  std::reverse(list.begin(), list.end());
  return list;
}

class FullStepTest : public ::testing::TestWithParam<const char*> {
 protected:
  testing::ScratchWorkDir dir;
};

TEST_P(FullStepTest, StepsDealEveryChainOnceAndRecordTheirResults) {
  const std::string task = testing::SeededTaskWith(GetParam());
  const Expected want = Reference(task);
  ASSERT_GT(want.chainLines.size(), 0u);
  Engine engine(1);
  engine.SetNotation(Notation::En);
  testing::FakeFrontEnd frontEnd;
  frontEnd.texts[Setting::Edit1] = task;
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
    EXPECT_LE(search.TriedCount() - before, Search::kDealsPerStep);
    ++steps;
  }
  EXPECT_GE(steps, static_cast<int>(want.chainLines.size()));
  EXPECT_EQ(totals.dealt.load(), want.chains);
  EXPECT_EQ(search.TriedCount(), want.chains);
  EXPECT_EQ(totals.results.load(), static_cast<std::int64_t>(want.chainLines.size()));
  EXPECT_EQ(Oldest(frontEnd.List(ResultList::ListBox1)), want.chainLines);
  EXPECT_EQ(Oldest(frontEnd.List(ResultList::ListBox2)), want.foldLines);
  EXPECT_EQ(Oldest(frontEnd.List(ResultList::ListBox3)), want.foldLines);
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
  Histogram f{};
  for (const std::string& line : want.foldLines)
    ++f[static_cast<std::size_t>(std::stoi(line.substr(line.find("F(") + 2)))];
  EXPECT_EQ(full.counts.f, f);
  const std::int64_t dealt = search.AllTriedCount();
  search.SearchStep();
  EXPECT_EQ(search.Stats().Snapshot().counts.deals,
            static_cast<std::uint64_t>(search.AllTriedCount() - dealt));
}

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
  SubtreeQueue queue(RefineSubtrees(pattern, SplitSubtrees(pattern, 1), 16));
  testing::FakeFrontEnd frontEnd;
  frontEnd.texts[Setting::Edit1] = task;
  frontEnd.ticks[Check::CheckBox3] = false;
  SharedResults shared;
  Engine a(1), b(2);
  a.SetNotation(Notation::En);
  b.SetNotation(Notation::En);
  Search sa(a, frontEnd, shared), sb(b, frontEnd, shared);
  ChainFeed fa(pattern, queue), fb(pattern, queue);
  FullTotals totals;
  while (!fa.Done() || !fb.Done()) {
    sa.FullStep(fa, totals);
    sb.FullStep(fb, totals);
  }
  EXPECT_EQ(totals.dealt.load(), want.chains);
  // The same chain lines, numbered in another order: compare them without their numbers.
  auto bare = [](const std::vector<std::string>& lines) {
    std::multiset<std::string> out;
    for (const std::string& l : lines) out.insert(l.substr(l.find(". ")));
    return out;
  };
  EXPECT_EQ(bare(frontEnd.List(ResultList::ListBox1)), bare(want.chainLines));
}

INSTANTIATE_TEST_SUITE_P(Tasks, FullStepTest,
                         ::testing::Values("?? ?? ?? ?? ?? ?? ?? ?? ", "?? ** ?? ** ?? ?? "),
                         [](const auto& p) {
                           return std::string_view(p.param).find("**") == std::string_view::npos
                                      ? "AnyCards"
                                      : "AnyCardsAndGaps";
                         });

}  // namespace
}  // namespace velkor
