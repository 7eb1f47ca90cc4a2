// The early test against the reference fold: no chain that folds down to two may fail it, on
// chains of every kind of task as the engine deals them, and it must reject most of the others.
#include "engine/early_reject.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/deal.h"
#include "engine/engine.h"
#include "engine/reference/reference_fold.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

bool ReferenceResult(const CardChain& dealt) {
  CardChain chain = dealt;
  FoldTables fold;
  reference::FoldChain(chain, dealt, fold);
  return RemainingCards(chain) == 2;
}

TEST(EarlyRejectTest, ChainsWrittenOut) {
  const struct {
    const char* chain;
    bool may;
  } rows[] = {
      // Card 34 (Jd) and card 36 (9h) share nothing, whatever stands before them.
      {"As Kd 6h 6s 7s 8s 9s Xs Js Ks 6d 7d 8d 9d Xd Qd Ad 6c 9c Xc Jc Qc Kc Ac 7h 8h Xh Jh Qh "
       "Kh Ah 7c 8c Jd Qs 9h",
       false},
      // Card 34 matches card 36 but card 33 (Kc) matches neither 35 (Qd) nor 36 (Xh).
      {"6s 7s 8s 9s Xs Js Qs Ks As 6d 7d 8d 9d Xd Jd Kd Ad 6c 7c 8c 9c Xc Jc Qc Ac 6h 7h 8h 9h "
       "Jh Qh Kh Kc Ah Qd Xh",
       false},
      // The ordered deck: every card meets one of its suit two places on, the last of a suit one
      // of its rank.
      {"6s 7s 8s 9s Xs Js Qs Ks As 6d 7d 8d 9d Xd Jd Qd Kd Ad 6c 7c 8c 9c Xc Jc Qc Kc Ac 6h 7h 8h "
       "9h Xh Jh Qh Kh Ah",
       true},
  };
  for (const auto& row : rows) {
    const CardChain chain = testing::ChainOf(row.chain, Notation::En);
    ASSERT_TRUE(testing::IsPermutation(chain)) << row.chain;
    EXPECT_EQ(MayFoldDownToTwo(chain), row.may) << row.chain;
    if (!row.may) {
      EXPECT_FALSE(ReferenceResult(chain)) << row.chain;
    }
  }
}

// The exact decision on chains written out, each also folded by the reference fold.
TEST(FoldsDownToTwoTest, ChainsWrittenOut) {
  const struct {
    const char* chain;
    bool folds;
  } rows[] = {
      // 34 take-outs in nine segments, down to 8h Xs.
      {"Xd Jc As Qs Jh Kh Ac 8c Xh 9h 8s Ad 7c 9c Js Qd 9d 6d Jd Kd 7s 6c 8d Qc Qh 7d Ah 6s Kc "
       "6h Ks 7h Xc 9s 8h Xs",
       true},
      // Folds down to two only in the fold's own order: taking a card out at the last state that
      // could, forgetting the first cards the cards to its right have had, or folding those
      // cards on their own first each leave cards over.
      {"Jc Ac Js Jh 8d 9h Kd 6d 6c Jd 9s Qc 8s Xs 6s 9c Ad Ks Qs Xd As 7h 9d 7s Qd Xh Kh 7d Qh "
       "Kc 8c 6h 8h 7c Ah Xc",
       true},
      // Passes the early test, leaves five: each card has a match far enough right, but not at a
      // state of the fold where it would be taken out.
      {"9s Js 6c 8d 7c Ac 9c 6d Ah Jd 8s Kh Ad 7h Ks 8c Qh Jh Jc 8h Qc Kc 9d 9h Xd Kd 7s 7d Xh "
       "6h Qd As Xs 6s Xc Qs",
       false},
      // Leaves 8d Qs Xc.
      {"9h 7h Ac 6h 9d 7s 9s 7d Kh 8s Ad Jh 6s Jd Qd As 8d 8h 7c Ah Js Jc 6d Qh 8c 9c Qc Kc Xd "
       "Kd Xs 6c Ks Xh Qs Xc",
       false},
      // Only the first card stays: Kd 7s Jc. The decision must go down to position 1.
      {"Kd Kh 6h 8c Xh 6s Qd Ac 9h 8h Ks Ad 9s 9c As Qh Js 7d Ah 7c 9d Qs 6d Jd 8d 7h 6c Xd Xc "
       "Kc Xs 8s Qc Jh 7s Jc",
       false},
      // Repeats: each card meets its twin two places on.
      {"6s 7d 6s 7d 6s 7d 6s 7d 6s 7d 6s 7d 6s 7d 6s 7d 6s 7d 6s 7d 6s 7d 6s 7d 6s 7d 6s 7d 6s "
       "7d 6s 7d 6s 7d 6s 7d",
       true},
      // No position qualifies.
      {"7s Ks Xh 7c Ad 6h Kc Xs Jd 8d As 9c Qc Xd Js 6s 9d Kh 6c Xc Qs 7h Jh Ac Kd 8s Ah Qh 9s "
       "6d Qd 8h 9h Jc 8c 7d",
       false},
  };
  for (const auto& row : rows) {
    const CardChain chain = testing::ChainOf(row.chain, Notation::En);
    ASSERT_FALSE(chain.Empty(kDeckSize)) << row.chain;
    EXPECT_EQ(ReferenceResult(chain), row.folds) << row.chain;
    EXPECT_EQ(FoldsDownToTwo(chain), row.folds) << row.chain;
  }
}

struct TaskKind {
  const char* name;
  const char* task;  // En codes
  bool layoutPerDeal;
  int chains;
};

class EarlyRejectOnTasksTest : public ::testing::TestWithParam<TaskKind> {};

// Chains as the uniform shuffle and the placing of the task's cards deal them; the reference
// fold decides which are results.
TEST_P(EarlyRejectOnTasksTest, EveryResultPassesMostOthersFailAndTheDecisionIsExact) {
  const TaskKind& kind = GetParam();
  Engine engine(17, UnlistedLayouts{});
  engine.SetNotation(Notation::En);
  SilentProgress progress;
  engine.BuildVariants(kind.task, progress);
  const int chains = kind.chains / testing::kSanitizerSlowdown;
  int results = 0, passed = 0;
  for (int k = 0; k < chains; ++k) {
    if (kind.layoutPerDeal) engine.PickVariant();
    engine.InitChain();
    ShuffleUniform(engine.Chain(), engine.RandomSource());
    engine.PlaceTaskCards();
    const CardChain& dealt = engine.Chain();
    const bool may = MayFoldDownToTwo(dealt);
    const bool result = ReferenceResult(dealt);
    ASSERT_TRUE(may || !result) << "a result rejected: " << testing::TextOf(dealt, Notation::En);
    ASSERT_EQ(FoldsDownToTwo(dealt), result) << testing::TextOf(dealt, Notation::En);
    results += result;
    passed += may;
  }
  EXPECT_GT(results, 0);
  // Every task here leaves the last three positions to chance, so most chains fail already at
  // 34 against 36 (11 of 35 pass there).
  EXPECT_LT(passed, chains / 5) << passed << " of " << chains << " passed";
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, EarlyRejectOnTasksTest,
    ::testing::Values(TaskKind{"OneGap", "** ", false, 400000},
                      TaskKind{"FixedAndWildcards", "As ** 7? ** ?s ", false, 200000},
                      TaskKind{"LayoutPerDeal", "As ** 7? ** ?s ", true, 100000},
                      TaskKind{"FixedRunAndAnyCards", "Kd ?? ?? 6h 7h ** ?? Qc ** ", true, 200000},
                      TaskKind{"SuitsAndRanks", "?h ?h ?h ** 9? 9? ** Q? ** ?c ", true, 200000}),
    [](const auto& p) { return std::string(p.param.name); });

// Cards with repeats from a few ranks and suits fold down to two far more often: many results,
// and chains that pass the test without being one, on which the exact decision must say no.
TEST(EarlyRejectTest, EveryResultPassesAndTheDecisionIsExactOnChainsOfFewRanksAndSuits) {
  Random r(23);
  int results = 0, passedOthers = 0;
  const int chains = 300000 / testing::kSanitizerSlowdown;
  for (int k = 0; k < chains; ++k) {
    CardChain chain;
    const std::uint32_t ranks = 2 + r.Draw(8), suits = 1 + r.Draw(4);
    for (int p = 1; p <= kDeckSize; ++p)
      chain[p] = static_cast<Card>(r.Draw(suits) * kRankCount + r.Draw(ranks));
    const bool may = MayFoldDownToTwo(chain);
    const bool result = ReferenceResult(chain);
    ASSERT_TRUE(may || !result) << "a result rejected: " << testing::TextOf(chain, Notation::En);
    ASSERT_EQ(FoldsDownToTwo(chain), result) << testing::TextOf(chain, Notation::En);
    results += result;
    passedOthers += may && !result;
  }
  EXPECT_GT(results, chains / 100);
  EXPECT_GT(passedOthers, 0);
}

// The engine's deal decides before its fold, on the same random stream: the same results,
// chains and fold tables as dealing and folding every chain (every whole chain, from the last
// position down).
TEST(EarlyRejectTest, EngineDealsFindTheResultsOfFoldingEveryChain) {
  for (const Shuffle shuffle : {Shuffle::Uniform, Shuffle::Swaps, Shuffle::Early}) {
    Engine engine(5, UnlistedLayouts{}), plain(5, UnlistedLayouts{});
    engine.SetShuffle(shuffle);
    SilentProgress progress;
    engine.BuildVariants("** ", progress);
    plain.BuildVariants("** ", progress);
    const int deals = (shuffle == Shuffle::Swaps ? 20000 : 200000) / testing::kSanitizerSlowdown;
    int results = 0;
    for (int k = 0; k < deals; ++k) {
      const bool fits = engine.Deal();
      plain.InitChain();
      bool whole = true;
      if (shuffle == Shuffle::Early) {
        whole = DealFromLast(plain.Chain(), plain.TaskLayouts().TaskCards(), plain.Tables(),
                             plain.RandomSource());
      } else {
        if (shuffle == Shuffle::Uniform)
          ShuffleUniform(plain.Chain(), plain.RandomSource());
        else
          plain.ShuffleChain();
        ASSERT_EQ(fits, plain.PlaceTaskCards());
      }
      plain.ChainBefore() = plain.Chain();
      if (whole) plain.FoldChain();
      const bool found = plain.RemainingCards() == 2;
      ASSERT_EQ(engine.RemainingCards() == 2, found) << "deal " << k;
      if (!found) continue;
      ++results;
      ASSERT_EQ(engine.ChainBefore(), plain.ChainBefore()) << "deal " << k;
      ASSERT_EQ(engine.ChainAfter(), plain.Chain()) << "deal " << k;
      // Entries past SegCount are leftovers of earlier folds, which differ: fewer were made.
      const FoldTables& a = engine.Fold();
      const FoldTables& b = plain.Fold();
      ASSERT_EQ(a.SegCount, b.SegCount) << "deal " << k;
      ASSERT_EQ(a.CsiFlags, b.CsiFlags) << "deal " << k;
      for (int f = 1; f <= a.SegCount; ++f) {
        ASSERT_EQ(a.SegLen[f], b.SegLen[f]) << "deal " << k;
        ASSERT_EQ(a.SegRest[f], b.SegRest[f]) << "deal " << k;
        ASSERT_EQ(a.SegCard[f], b.SegCard[f]) << "deal " << k;
      }
    }
    EXPECT_GT(results, 0);
  }
}

}  // namespace
}  // namespace velkor

namespace velkor {
namespace {

// Whole chains from the last position down: permutations that fit the task and pass the test.
TEST(DealFromLastTest, WholeChainsFitTheTaskAndPassTheTest) {
  const struct {
    const char* task;
  } rows[] = {{"** "},
              {"As ** 7? ** ?s "},
              {"?h ?h ?h ** 9? 9? ** Q? ** ?c "},
              // The sixes find no card in 8 deals of 9.
              {"?s ?s ?s ?s ?s ?s ?s ?s ** 6? 6? 6? 6? ** "}};
  for (const auto& row : rows) {
    Engine engine(3, UnlistedLayouts{});
    engine.SetNotation(Notation::En);
    SilentProgress progress;
    engine.BuildVariants(row.task, progress);
    const NotationTables& tables = engine.Tables();
    int whole = 0;
    const int deals = 100000 / testing::kSanitizerSlowdown;
    for (int k = 0; k < deals; ++k) {
      engine.PickVariant();
      CardChain chain;
      if (!DealFromLast(chain, engine.TaskLayouts().TaskCards(), tables, engine.RandomSource()))
        continue;
      ++whole;
      ASSERT_TRUE(testing::IsPermutation(chain)) << row.task;
      ASSERT_TRUE(MayFoldDownToTwo(chain)) << row.task;
      for (const TaskCard& t : engine.TaskLayouts().TaskCards()) {
        const CardCode have = tables.Code(chain[t.target + 1]);
        ASSERT_TRUE(t.code[0] == '?' || have[0] == t.code[0]) << row.task;
        ASSERT_TRUE(t.code[1] == '?' || have[1] == t.code[1]) << row.task;
      }
    }
    EXPECT_GT(whole, deals / 1000) << row.task;
    EXPECT_LT(whole, deals / 5) << row.task;
  }
}

}  // namespace
}  // namespace velkor
