// The parts of a full search: together the whole enumeration once, in its order, and each about
// as much of the pruned enumeration's work as the others.
#include "engine/part_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "engine/chain.h"
#include "engine/deal.h"
#include "engine/fold_state.h"
#include "engine/random.h"
#include "engine/task_text.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

using Cards = std::array<Card, kDeckSize>;
const NotationTables& kEn = TablesFor(Notation::En);

// The first `fixed` cards of a seeded shuffle, then "??" to the end: the early test cuts some
// of the free cards' subtrees at once and others only deep, so that equal counts are unequal work.
std::string ShuffledTask(int fixed, std::uint64_t seed = 2026) {
  CardChain chain;
  InitChain(chain);
  Random random(seed);
  ShuffleChain(chain, random);
  std::string task;
  for (int p = 1; p <= fixed; ++p)
    task += std::string{kEn.Code(chain[p])[0], kEn.Code(chain[p])[1], ' '};
  for (int p = fixed; p < kDeckSize; ++p) task += "?? ";
  return task;
}

std::vector<Cards> Chains(const FitPattern& pattern, const std::vector<Subtree>& trees) {
  std::vector<Cards> out;
  for (const Subtree& t : trees) {
    ChainEnumerator e(pattern);
    e.Start(t.prefix);
    while (e.Next()) out.push_back(e.Cards());
  }
  return out;
}

// Each part planned on its own, as each job of an array plans it.
TEST(PartOfTest, PartsTogetherAreTheWholeInOrderAndNoneIsEmptyWhileThereAreChains) {
  struct Row {
    std::string task;
    std::vector<int> parts;
  };
  const Row rows[] = {
      {ShuffledTask(28), {2, 5, 33}},      // 8!, cut unevenly
      {ShuffledTask(32), {2, 5, 24, 30}},  // 24 chains
      {ShuffledTask(34), {1, 2, 3}},       // 2 chains
      // Gaps: a chain may fit several layouts.
      {ShuffledTask(28).substr(0, 3 * 30) + "?? ** ?? ", {3, 7}},
      {ShuffledTask(28).substr(0, 3 * 29) + "?? ** ?? ** ?? ", {4}},
  };
  for (const Row& r : rows) {
    const FitPattern pattern(AnalyseTask(r.task), kEn);
    const std::vector<Cards> whole = Chains(pattern, SplitSubtrees(pattern, 1));
    ASSERT_FALSE(whole.empty()) << r.task;
    for (int parts : r.parts) {
      std::vector<Cards> joined;
      int empty = 0;
      for (int part = 1; part <= parts; ++part) {
        const std::vector<Cards> own = Chains(pattern, PartOf(pattern, part, parts));
        empty += own.empty();
        joined.insert(joined.end(), own.begin(), own.end());
      }
      EXPECT_TRUE(joined == whole) << parts << " parts of " << r.task << ": " << joined.size()
                                   << " chains, the whole " << whole.size();
      const int least = std::max(0, parts - static_cast<int>(whole.size()));
      EXPECT_EQ(empty, least) << parts << " parts of " << r.task;
    }
  }
}

// The work of the pruned enumeration, counted by walking it: every node it enters, one for each
// subtree that it cuts (dealt in a run, without a fold), kResultWork for each result. `folded`,
// `results` and `cutChains` tie the walk to the enumeration itself.
struct Walked {
  double work = 0;
  std::size_t folded = 0, results = 0, cutChains = 0;
};

class PrunedWalk {
 public:
  explicit PrunedWalk(const FitPattern& pattern) : pattern_(pattern) {}

  Walked Of(const std::vector<Subtree>& trees) {
    Walked w;
    for (const Subtree& t : trees) {
      Cards chain{};
      std::uint64_t states = FitPattern::kStart;
      CardMask left = kWholeDeck;
      bool hopeless = false;
      int d = 0;
      FoldState fold;
      for (Card c : t.prefix) {
        fold.Push(c);
        left &= ~(CardMask{1} << c);
        states = pattern_.Completable(pattern_.Step(states, c), left);
        hopeless = hopeless || (d >= 1 && ChainEnumerator::Hopeless(
                                              chain[static_cast<std::size_t>(d - 1)], d, c, left));
        chain[static_cast<std::size_t>(d++)] = c;
      }
      const auto all = ChainEnumerator::ExactCount(pattern_, states, left);
      if (hopeless && d < kDeckSize && all) {
        w.work += 1;
        w.cutChains += *all;
        continue;
      }
      Walk(chain, d, states, left, fold, w);
    }
    return w;
  }

 private:
  void Walk(Cards& chain, int d, std::uint64_t states, CardMask left, FoldState fold, Walked& w) {
    w.work += 1;
    if (d == kDeckSize || pattern_.Forced(states)) {
      for (int k = d; k < kDeckSize; ++k)
        fold.Push(pattern_.FixedCard(std::countr_zero(states) + k - d));
      w.work += kDeckSize - d;
      ++w.folded;
      if (fold.Remaining() == 2) {
        ++w.results;
        w.work += kResultWork;
      }
      return;
    }
    for (CardMask m = left & pattern_.NextCards(states); m; m &= m - 1) {
      const auto c = static_cast<Card>(std::countr_zero(m));
      const CardMask rest = left & ~(CardMask{1} << c);
      const std::uint64_t next = pattern_.Completable(pattern_.Step(states, c), rest);
      if (!next) continue;
      if (d >= 1 && ChainEnumerator::Hopeless(chain[static_cast<std::size_t>(d - 1)], d, c, rest)) {
        if (const auto n = ChainEnumerator::ExactCount(pattern_, next, rest)) {
          w.work += 1;
          w.cutChains += *n;
          continue;
        }
      }
      chain[static_cast<std::size_t>(d)] = c;
      FoldState on = fold;
      on.Push(c);
      Walk(chain, d + 1, next, rest, on, w);
    }
  }

  const FitPattern& pattern_;
};

// Split by their numbers of chains, as parts were before: whole subtrees, each in the part in
// which its middle falls.
std::vector<std::vector<Subtree>> PartsByCount(const FitPattern& pattern, int parts) {
  const std::vector<Subtree> trees = SplitSubtrees(pattern, 16 * static_cast<std::size_t>(parts));
  double total = 0, before = 0;
  for (const Subtree& t : trees) total += t.count.approx;
  std::vector<std::vector<Subtree>> out(static_cast<std::size_t>(parts));
  for (const Subtree& t : trees) {
    const double middle = (before + t.count.approx / 2) / total;
    before += t.count.approx;
    out[static_cast<std::size_t>(std::min(parts - 1, static_cast<int>(middle * parts)))].push_back(
        t);
  }
  return out;
}

double Spread(const std::vector<double>& works) {
  return *std::max_element(works.begin(), works.end()) /
         *std::min_element(works.begin(), works.end());
}

// Split by count, the parts' work differs many times over; by work, the heaviest part has at
// most 1.5 times the work of the lightest. Small subtrees are counted in full, larger ones
// estimated by probes.
TEST(PartOfTest, PartsOfACutTaskAreBalancedByWorkWhereCountsAreNot) {
  struct Row {
    int fixed;
    std::uint64_t seed;
    int parts;
    double countSpread;  // at least, split by count
  };
  const Row rows[] = {{27, 2026, 4, 1.5}, {27, 2026, 8, 10}, {26, 4, 8, 4}};
  for (const Row& r : rows) {
    // Ten free cards take a few tenths of a second in Release: left out under the sanitizers.
    if (r.fixed < 27 && testing::kSanitizerSlowdown > 1) continue;
    const FitPattern pattern(AnalyseTask(ShuffledTask(r.fixed, r.seed)), kEn);
    PrunedWalk walk(pattern);
    // The walk is the pruned enumeration's: it folds the chains that the enumeration folds and
    // cuts the rest, for the whole and for each part.
    auto walkAndCheck = [&](const std::vector<Subtree>& trees) {
      std::size_t folded = 0, results = 0, dealt = 0;
      for (const Subtree& t : trees) {
        ChainEnumerator e(pattern, true);
        e.Start(t.prefix);
        for (std::uint64_t n; (n = e.NextRun(1u << 20)) > 0;) {
          dealt += n;
          if (e.Skipped()) continue;
          ++folded;
          results += e.Fold().Remaining() == 2;
        }
      }
      const Walked w = walk.Of(trees);
      EXPECT_EQ(w.folded, folded);
      EXPECT_EQ(w.results, results);
      EXPECT_EQ(w.folded + w.cutChains, dealt);
      return w;
    };
    const std::string name = std::to_string(r.fixed) + " fixed, " + std::to_string(r.parts);
    const Walked whole = walkAndCheck(SplitSubtrees(pattern, 1));
    std::vector<double> byWork, byCount;
    double total = 0;
    for (const std::vector<Subtree>& trees : PartsOf(pattern, r.parts)) {
      byWork.push_back(walkAndCheck(trees).work);
      total += byWork.back();
    }
    for (const std::vector<Subtree>& trees : PartsByCount(pattern, r.parts))
      byCount.push_back(walk.Of(trees).work);
    // Subtrees below a cut are dealt as cut: no more work than the whole in one.
    EXPECT_LE(total, whole.work * 1.01) << name;
    EXPECT_LE(Spread(byWork), 1.5) << name;
    EXPECT_GT(Spread(byCount), r.countSpread) << name << ": the fixture no longer shows the fault";
  }
}

}  // namespace
}  // namespace velkor
