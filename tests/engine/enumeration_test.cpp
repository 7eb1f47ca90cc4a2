#include "engine/enumeration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chain.h"
#include "engine/chain_count.h"
#include "engine/deal.h"
#include "engine/fold_state.h"
#include "engine/part_plan.h"
#include "engine/random.h"
#include "engine/reference/reference_fit.h"
#include "engine/task_text.h"

namespace velkor {
namespace {

using Cards = std::array<Card, kDeckSize>;
const NotationTables& kEn = TablesFor(Notation::En);

CardChain ChainFrom(const Cards& cards) {
  CardChain chain;
  for (int p = 1; p <= kDeckSize; ++p) chain[p] = cards[static_cast<std::size_t>(p - 1)];
  return chain;
}

// The inline counts against the library's, on masks of every width and on random ones.
TEST(CardCountTest, CountsAndSingleCardsAsTheLibraryDoes) {
  std::vector<CardMask> masks{0,          1,          kWholeDeck,           ~0ull,
                              1ull << 35, 1ull << 63, 0x8000000000000001ull};
  for (int b = 0; b < 64; ++b) {
    masks.push_back(1ull << b);
    masks.push_back((1ull << b) - 1);
    masks.push_back(~0ull << b);
  }
  Random random(5);
  for (int k = 0; k < 1000; ++k)
    masks.push_back((static_cast<CardMask>(random.Draw(1u << 31)) << 33) ^
                    (static_cast<CardMask>(random.Draw(1u << 31)) << 2) ^ random.Draw(4));
  for (const CardMask m : masks) {
    EXPECT_EQ(CardCount(m), std::popcount(m)) << std::hex << m;
    EXPECT_EQ(OneCard(m), std::popcount(m) == 1) << std::hex << m;
  }
}

// C(n, k) from the triangle and past it: exact while it fits 64 bits, its size beyond.
TEST(BinomialTest, ExactWhileItFitsSixtyFourBitsInsideAndPastTheTriangle) {
  struct Case {
    int n, k;
    std::optional<std::uint64_t> exact;
    double approx;
  };
  const Case cases[] = {
      {4, 2, 6, 6},
      {3, 5, 0, 0},
      {5, -1, 0, 0},
      {62, 31, 465428353255261088ull, 4.65428353255261088e17},
      {70, 35, std::nullopt, 1.1218627781666e20},  // past 64 bits inside the triangle
      {100, 1, 100, 100},                          // past the triangle, still exact
      {100, 98, 4950, 4950},
      {100, 50, std::nullopt, 1.0089134454556e29},
  };
  for (const Case& c : cases) {
    const ChainCount b = Binomial(c.n, c.k);
    EXPECT_EQ(b.exact, c.exact) << c.n << " over " << c.k;
    EXPECT_NEAR(b.approx, c.approx, c.approx * 1e-12) << c.n << " over " << c.k;
    EXPECT_FALSE(b.bound);
  }
}

// The fold done card by card against FoldChain on the whole chain: every table, the flags and
// the cards left.
void ExpectSameFold(const Cards& cards, const FoldState& state) {
  CardChain chain = ChainFrom(cards);
  const CardChain before = chain;
  FoldTables want;
  FoldChain(chain, before, want);
  CardChain after;
  FoldTables got;
  state.CopyOut(after, got);
  ASSERT_EQ(got.SegCount, want.SegCount);
  for (int f = 1; f <= want.SegCount; ++f) {
    ASSERT_EQ(got.SegLen[f], want.SegLen[f]) << "segment " << f;
    ASSERT_EQ(got.SegRest[f], want.SegRest[f]) << "segment " << f;
    ASSERT_EQ(got.SegCard[f], want.SegCard[f]) << "segment " << f;
  }
  ASSERT_EQ(got.CsiFlags, want.CsiFlags);
  ASSERT_EQ(after, chain);
  ASSERT_EQ(state.Remaining(), RemainingCards(chain));
}

TEST(FoldStateTest, CardByCardEqualsFoldChain) {
  // Random chains, and chains whose neighbours fold a lot (sorted by suit, by rank).
  std::vector<Cards> chains;
  Random random(17);
  for (int k = 0; k < 4000; ++k) {
    CardChain chain;
    InitChain(chain);
    ShuffleChain(chain, random);
    Cards c{};
    for (int p = 1; p <= kDeckSize; ++p) c[static_cast<std::size_t>(p - 1)] = chain[p];
    chains.push_back(c);
  }
  Cards bySuit{}, byRank{};
  for (int t = 0; t < kDeckSize; ++t) {
    bySuit[static_cast<std::size_t>(t)] = static_cast<Card>(t);
    byRank[static_cast<std::size_t>(t)] = static_cast<Card>((t % 4) * 9 + t / 4);
  }
  chains.push_back(bySuit);
  chains.push_back(byRank);
  int twos = 0;
  for (const Cards& c : chains) {
    FoldState state;
    for (Card card : c) state.Push(card);
    ExpectSameFold(c, state);
    twos += state.Remaining() == 2;
  }
  EXPECT_GT(twos, 0) << "some chain should fold down to two cards";
}

// En codes of every card not in `free`, in deck order, as task slots.
std::string FixedSlots(std::string_view free) {
  std::string out;
  for (Card t = 0; t < kDeckSize; ++t) {
    const CardCode code = kEn.Code(t);
    if (free.find(std::string{code[0], code[1]}) != std::string_view::npos) continue;
    out += std::string{code[0], code[1], ' '};
  }
  return out;
}

struct SmallTask {
  const char* name;
  const char* free;   // the eight cards the task leaves free, En codes
  const char* slots;  // the task's own slots over them
  bool slotsFirst;    // the free slots before the fixed cards, not after
  bool exactCount;
};

class EnumerationTest : public ::testing::TestWithParam<SmallTask> {
 protected:
  void SetUp() override {
    const SmallTask& c = GetParam();
    task_ = c.slotsFirst ? std::string(c.slots) + FixedSlots(c.free) : FixedSlots(c.free) + c.slots;
    // The brute force, once per task: every order of the free cards in the free positions.
    static std::map<std::string, std::vector<Cards>> done;
    if (const auto it = done.find(c.name); it != done.end()) {
      brute_ = it->second;
      return;
    }
    std::vector<Card> free;
    for (std::size_t i = 0; i + 1 < std::string_view(c.free).size(); i += 3)
      free.push_back(kEn.DeckIndex({c.free[i], c.free[i + 1]}));
    ASSERT_EQ(free.size(), 8u);
    std::sort(free.begin(), free.end());
    Cards fixedPart{};
    std::size_t n = 0;
    for (Card t = 0; t < kDeckSize; ++t)
      if (!std::binary_search(free.begin(), free.end(), t)) fixedPart[n++] = t;
    do {
      Cards chain{};
      const std::size_t at = c.slotsFirst ? 0 : kDeckSize - 8, fixedAt = c.slotsFirst ? 8 : 0;
      std::copy(free.begin(), free.end(), chain.begin() + static_cast<long>(at));
      std::copy(fixedPart.begin(), fixedPart.begin() + (kDeckSize - 8),
                chain.begin() + static_cast<long>(fixedAt));
      if (reference::FitsTask(task_, chain, kEn)) brute_.push_back(chain);
    } while (std::next_permutation(free.begin(), free.end()));
    std::sort(brute_.begin(), brute_.end());
    done[c.name] = brute_;
  }

  std::vector<Cards> Enumerate(ChainEnumerator& e) {
    std::vector<Cards> out;
    while (e.Next()) out.push_back(e.Cards());
    return out;
  }

  std::string task_;
  std::vector<Cards> brute_;
};

TEST_P(EnumerationTest, DealsEveryFittingChainOnceInOrderWithItsFold) {
  const TaskAnalysis analysis = AnalyseTask(task_);
  CheckTask(analysis, kEn);
  const FitPattern pattern(analysis, kEn);
  ChainEnumerator e(pattern);
  std::vector<Cards> dealt;
  int results = 0;
  while (e.Next()) {
    dealt.push_back(e.Cards());
    ExpectSameFold(e.Cards(), e.Fold());
    results += e.Fold().Remaining() == 2;
  }
  ASSERT_FALSE(brute_.empty());
  EXPECT_TRUE(std::is_sorted(dealt.begin(), dealt.end()));
  EXPECT_EQ(std::adjacent_find(dealt.begin(), dealt.end()), dealt.end()) << "a chain twice";
  EXPECT_EQ(dealt, brute_);
  int bruteResults = 0;
  for (const Cards& c : brute_) {
    CardChain chain = ChainFrom(c);
    FoldTables fold;
    FoldChain(chain, ChainFrom(c), fold);
    bruteResults += RemainingCards(chain) == 2;
  }
  EXPECT_EQ(results, bruteResults);
  EXPECT_FALSE(e.Next()) << "stays at its end";
}

TEST_P(EnumerationTest, CountIsExactWithoutGapsAndABoundWithThem) {
  const FitPattern pattern(AnalyseTask(task_), kEn);
  const ChainCount count = CountChains(pattern);
  ASSERT_TRUE(count.exact);
  EXPECT_EQ(count.bound, !GetParam().exactCount);
  if (GetParam().exactCount) {
    EXPECT_EQ(*count.exact, brute_.size());
  } else {
    EXPECT_GE(*count.exact, brute_.size());
  }
  EXPECT_DOUBLE_EQ(count.approx, static_cast<double>(*count.exact));
}

TEST_P(EnumerationTest, ResumesAfterAnyChainWithoutLossOrRepeat) {
  const FitPattern pattern(AnalyseTask(task_), kEn);
  for (std::size_t stop : {std::size_t{0}, brute_.size() / 3, brute_.size() - 1}) {
    ChainEnumerator e(pattern);
    ASSERT_TRUE(e.ResumeAfter(brute_[stop]));
    std::vector<Cards> rest = Enumerate(e);
    EXPECT_EQ(rest, std::vector<Cards>(brute_.begin() + static_cast<long>(stop) + 1, brute_.end()));
  }
  Cards notFitting = brute_.front();
  std::swap(notFitting[0], notFitting[35]);
  ChainEnumerator e(pattern);
  EXPECT_FALSE(e.ResumeAfter(notFitting));
}

TEST_P(EnumerationTest, SubtreesAndPartsTogetherAreTheWhole) {
  const FitPattern pattern(AnalyseTask(task_), kEn);
  for (std::size_t atLeast : {1, 5, 40, 3000}) {
    std::vector<Cards> joined;
    double weight = 0;
    for (const Subtree& t : SplitSubtrees(pattern, atLeast)) {
      ChainEnumerator e(pattern);
      e.Start(t.prefix);
      const std::vector<Cards> own = Enumerate(e);
      joined.insert(joined.end(), own.begin(), own.end());
      weight += t.count.approx;
      // A task counted exactly (one gap at most) counts every subtree exactly too, so that a part
      // of it tells its size exactly; a bound never counts fewer than the subtree holds.
      if (GetParam().exactCount) {
        EXPECT_FALSE(t.count.bound) << atLeast << " subtrees";
        EXPECT_EQ(t.count.exact, std::optional<std::uint64_t>(own.size()))
            << atLeast << " subtrees";
      } else {
        EXPECT_GE(t.count.approx, static_cast<double>(own.size())) << atLeast << " subtrees";
      }
    }
    EXPECT_EQ(joined, brute_) << atLeast << " subtrees";
    if (GetParam().exactCount) {
      EXPECT_DOUBLE_EQ(weight, static_cast<double>(brute_.size()));
    }
  }
  for (int parts : {1, 2, 3, 7, 20}) {
    std::vector<Cards> joined;
    for (int part = 1; part <= parts; ++part) {
      const std::size_t before = joined.size();
      for (const Subtree& t : PartOf(pattern, part, parts)) {
        ChainEnumerator e(pattern);
        e.Start(t.prefix);
        for (const Cards& c : Enumerate(e)) joined.push_back(c);
      }
      EXPECT_GT(joined.size(), before) << "part " << part << " of " << parts << " is empty";
    }
    EXPECT_EQ(joined, brute_) << parts << " parts";
  }
}

// A subtree that begins below a card that can no longer be taken out deals its chains as cut,
// as the enumeration from the first position does: split finely, the pruned enumeration folds
// no chain that the whole cuts, and the same results.
TEST_P(EnumerationTest, SubtreesCutWhatTheWholeCuts) {
  const FitPattern pattern(AnalyseTask(task_), kEn);
  struct Folded {
    std::vector<Cards> chains, results;
  };
  auto fold = [&](const std::vector<Subtree>& trees) {
    Folded out;
    std::size_t dealt = 0;
    for (const Subtree& t : trees) {
      ChainEnumerator e(pattern, true);
      e.Start(t.prefix);
      while (e.Next()) {
        ++dealt;
        if (e.Skipped()) continue;
        out.chains.push_back(e.Cards());
        if (e.Fold().Remaining() == 2) out.results.push_back(e.Cards());
      }
    }
    EXPECT_EQ(dealt, brute_.size());
    return out;
  };
  const Folded whole = fold(SplitSubtrees(pattern, 1));
  for (std::size_t atLeast : {40, 3000}) {
    const std::vector<Subtree> trees = SplitSubtrees(pattern, atLeast);
    ASSERT_GE(trees.size(), std::min(atLeast, brute_.size()));
    const Folded split = fold(trees);
    // A count that is exact below a cut where it was not above it cuts more there, never less.
    EXPECT_TRUE(std::includes(whole.chains.begin(), whole.chains.end(), split.chains.begin(),
                              split.chains.end()))
        << atLeast << " subtrees fold " << split.chains.size() << " chains, whole "
        << whole.chains.size();
    EXPECT_TRUE(split.results == whole.results) << atLeast << " subtrees";
  }
}

// Pruned: every chain still dealt once, in its place in the order, the cut ones as chains
// without cards; the same results with the same folds at the same places, for the whole
// enumeration and for its subtrees.
TEST_P(EnumerationTest, PrunedDealsTheSameChainsAndResultsInTheSameOrder) {
  const FitPattern pattern(AnalyseTask(task_), kEn);
  std::size_t skipped = 0;
  for (std::size_t atLeast : {1, 40}) {
    for (const Subtree& t : SplitSubtrees(pattern, atLeast)) {
      ChainEnumerator plain(pattern), pruned(pattern, true);
      plain.Start(t.prefix);
      pruned.Start(t.prefix);
      for (std::size_t k = 0;; ++k) {
        const bool more = plain.Next();
        ASSERT_EQ(pruned.Next(), more) << "chain " << k;
        if (!more) break;
        if (pruned.Skipped()) {
          ++skipped;
          ASSERT_NE(plain.Fold().Remaining(), 2) << "a result cut, chain " << k;
          continue;
        }
        ASSERT_EQ(pruned.Cards(), plain.Cards()) << "chain " << k;
        ASSERT_EQ(pruned.Fold().Remaining(), plain.Fold().Remaining()) << "chain " << k;
        ExpectSameFold(pruned.Cards(), pruned.Fold());
      }
    }
  }
  // Cut subtrees must be counted exactly: a task with several layouts cuts only where one is left.
  // Free slots first leave 28 cards to their right, among which every card has a match.
  if (GetParam().exactCount && !GetParam().slotsFirst) {
    EXPECT_GT(skipped, 0u);
  }
}

// In runs: the chains one by one hands out, the cut ones gathered into runs of at most `most`
// that never swallow a chain that may be a result, for the whole enumeration and its subtrees.
TEST_P(EnumerationTest, RunsHandOutTheSameChainsAsOneByOne) {
  const FitPattern pattern(AnalyseTask(task_), kEn);
#if defined(__SANITIZE_ADDRESS__)
  const std::vector<std::uint64_t> mosts{2, ~0ull};  // slow there
#else
  const std::vector<std::uint64_t> mosts{2, 3, 64, ~0ull};
#endif
  for (const std::uint64_t most : mosts) {
    bool fullRun = false;  // some run as long as allowed
    for (std::size_t atLeast : {1, 40}) {
      for (const Subtree& t : SplitSubtrees(pattern, atLeast)) {
        ChainEnumerator one(pattern, true), runs(pattern, true);
        one.Start(t.prefix);
        runs.Start(t.prefix);
        for (std::size_t k = 0;;) {
          const std::uint64_t n = runs.NextRun(most);
          ASSERT_LE(n, most) << "chain " << k;
          if (n == 0) {
            ASSERT_FALSE(one.Next()) << "runs ended early, chain " << k;
            break;
          }
          fullRun = fullRun || (n == most && runs.Skipped());
          if (!runs.Skipped()) {
            ASSERT_EQ(n, 1u) << "chain " << k;
            ASSERT_TRUE(one.Next()) << "chain " << k;
            ASSERT_FALSE(one.Skipped()) << "a cut chain handed out as a chain, chain " << k;
            ASSERT_EQ(runs.Cards(), one.Cards()) << "chain " << k;
            ASSERT_EQ(runs.Fold().Remaining(), one.Fold().Remaining()) << "chain " << k;
            ++k;
            continue;
          }
          for (std::uint64_t i = 0; i < n; ++i, ++k) {
            ASSERT_TRUE(one.Next()) << "chain " << k;
            ASSERT_TRUE(one.Skipped()) << "a chain swallowed by a run, chain " << k;
          }
        }
      }
    }
    if (GetParam().exactCount && !GetParam().slotsFirst && most < 64) {
      EXPECT_TRUE(fullRun) << "no run of " << most;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    SmallTasks, EnumerationTest,
    ::testing::Values(
        SmallTask{"AnyCards", "6s 7d 8c 9h Xs Jd Qc Ah ", "?? ?? ?? ?? ?? ?? ?? ?? ", false, true},
        SmallTask{"FixedAndEachWildcard", "6s 7s 6d 8d Xc 9h Js Ah ", "6? ?s ?? Xc ?d ?? ?? ?? ",
                  false, true},
        SmallTask{"RankAndSuitRowsCompete", "6s 7s 8s 6d 6c 9d Xd Jc ", "?s ?s ?s 6? 6? ?? ?? ?? ",
                  false, true},
        SmallTask{"FirstSlotsFree", "6s 7s 6d 8d Xc 9h Js Ah ", "?s 6? ?? ?? ?d ?? ?? ?? ", true,
                  true},
        SmallTask{"OneGap", "6s 7s 6d 8d Xc 9h Js Ah ", "6? ** ?h ", false, true},
        SmallTask{"TwoGaps", "6s 7s 6d 8d Xc 9h Js Ah ", "?d ** Xc ** ?? ", false, false},
        SmallTask{"AdjacentGaps", "6s 7s 6d 8d Xc 9h Js Ah ", "?s ** ** 6? ?? ", false, true},
        SmallTask{"AdjacentGapsAndAnother", "6s 7s 6d 8d Xc 9h Js Ah ", "?s ** ** 6? ** ?? ", false,
                  false},
        SmallTask{"GapsAroundAFixedCard", "6s 7s 6d 8d Xc 9h Js Ah ", "** Xc ** ", false, false},
        SmallTask{"GapBeforeTheFixedCards", "6s 7s 6d 8d Xc 9h Js Ah ", "?s ?? ** ?h ", true,
                  true},  // one layout: the gap holds five cards
        // A gap first: its state runs beside the rows' states until it can no longer finish
        // the chain; then the fixed cards follow alone.
        SmallTask{"GapFirst", "6s 7s 6d 8d Xc 9h Js Ah ", "** ?s ?? ", true, true},
        SmallTask{"GapsBetweenFreeSlots", "6s 7s 6d 8d Xc 9h Js Ah ", "?s ** 6? ** ?h ", true,
                  false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ChainCountTest, LargeTasksCountWithoutDealing) {
  struct Row {
    const char* task;
    double approx;
    bool bound;
  };
  const Row rows[] = {
      {"** ", 3.7199332678990125e41, false},       // 36!
      {"6s ** ", 1.0333147966386144e40, false},    // 35!: the layout is forced
      {"** 6s ** ", 3.7199332678990125e41, true},  // 36 layouts of 35! each
  };
  for (const Row& r : rows) {
    const ChainCount c = CountChains(FitPattern(AnalyseTask(r.task), kEn));
    EXPECT_NEAR(c.approx / r.approx, 1.0, 1e-9) << r.task;
    EXPECT_EQ(c.bound, r.bound) << r.task;
    EXPECT_FALSE(c.exact) << r.task;
  }
}

}  // namespace
}  // namespace velkor
