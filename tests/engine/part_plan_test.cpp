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
#include "engine/random.h"
#include "engine/task_text.h"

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

// The work of the pruned enumeration, counted by walking it: every node it enters, and one for
// each subtree that it cuts (dealt in a run, without a fold). `folded` and `cutChains` tie the
// walk to the enumeration itself.
struct Walked {
  double work = 0;
  std::size_t folded = 0, cutChains = 0;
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
      for (Card c : t.prefix) {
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
      Walk(chain, d, states, left, w);
    }
    return w;
  }

 private:
  void Walk(Cards& chain, int d, std::uint64_t states, CardMask left, Walked& w) {
    w.work += 1;
    if (d == kDeckSize || pattern_.Forced(states)) {
      w.work += kDeckSize - d;
      ++w.folded;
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
      Walk(chain, d + 1, next, rest, w);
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

// 27 fixed cards and 9 "??": split by count, the parts' work differs up to 74-fold; by work,
// the heaviest part has at most 1.5 times the work of the lightest.
TEST(PartOfTest, PartsOfACutTaskAreBalancedByWorkWhereCountsAreNot) {
  const FitPattern pattern(AnalyseTask(ShuffledTask(27)), kEn);
  PrunedWalk walk(pattern);
  // The walk is the pruned enumeration's: it folds the chains that the enumeration folds and
  // cuts the rest, for the whole and for each part.
  auto walkAndCheck = [&](const std::vector<Subtree>& trees) {
    std::size_t folded = 0, dealt = 0;
    for (const Subtree& t : trees) {
      ChainEnumerator e(pattern, true);
      e.Start(t.prefix);
      while (e.Next()) {
        ++dealt;
        folded += !e.Skipped();
      }
    }
    const Walked w = walk.Of(trees);
    EXPECT_EQ(w.folded, folded);
    EXPECT_EQ(w.folded + w.cutChains, dealt);
    return w;
  };
  const Walked whole = walkAndCheck(SplitSubtrees(pattern, 1));

  for (int parts : {4, 8}) {
    std::vector<double> byWork, byCount;
    double total = 0;
    for (int part = 1; part <= parts; ++part) {
      const Walked w = walkAndCheck(PartOf(pattern, part, parts));
      byWork.push_back(w.work);
      total += w.work;
    }
    for (const std::vector<Subtree>& trees : PartsByCount(pattern, parts))
      byCount.push_back(walk.Of(trees).work);
    // Subtrees below a cut are dealt as cut: no more work than the whole in one.
    EXPECT_LE(total, whole.work * 1.01) << parts << " parts";
    EXPECT_LE(Spread(byWork), 1.5) << parts << " parts";
    if (parts == 8) {
      EXPECT_GT(Spread(byCount), 10) << "the fixture no longer shows the fault";
    }
  }
}

}  // namespace
}  // namespace velkor
