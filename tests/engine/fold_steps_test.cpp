/*
 * Checks a fold recorded take-out by take-out against the same fold done in one go.
 * ExpectTheFoldsOwnSteps compares the final chain and tables with FoldChain's, then replays the
 * record from the dealt chain and tests each entry against the chain it met. One short example
 * also has its entries spelled out; fixed and random chains rely on the helper's rules.
 */
#include "engine/fold_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/random.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

using testing::ChainOf;
using testing::TextOf;

std::string Code(Card c) {
  std::string s;
  AppendCode(s, TablesFor(Notation::En).Code(c));
  return s;
}

// Every take-out stands where the replay of the ones before it puts it, removes a card that
// shares a rank or suit with the card two places to its right, and counts for its segment; the
// whole agrees with FoldChain's chain and tables.
void ExpectTheFoldsOwnSteps(const CardChain& dealt) {
  const FoldSteps steps = FoldStepByStep(dealt);
  CardChain after = dealt;
  FoldTables fold;
  FoldChain(after, dealt, fold);
  ASSERT_EQ(steps.after, after) << TextOf(dealt, Notation::En);
  ASSERT_EQ(steps.fold, fold) << TextOf(dealt, Notation::En);

  // Indexed by segment number, counted from 1. A fold of 36 cards down to two takes out 34, and
  // the number rises by at most one each time, so 37 entries are enough.
  std::vector<int> perSegment(37, 0);
  int segment = 0;
  for (std::size_t k = 0; k < steps.takeOuts.size(); ++k) {
    const TakeOut& t = steps.takeOuts[k];
    SCOPED_TRACE("take-out " + std::to_string(k + 1) + " of " + TextOf(dealt, Notation::En));
    // The first k take-outs replayed give the chain as the next one found it; for k = 0 that is
    // the dealt chain.
    const CardChain before = ChainAfterTakeOuts(dealt, steps.takeOuts, static_cast<int>(k));
    // The taken card stands at middle - 1 and its match at middle + 1, so both positions must be
    // valid before they are read below.
    ASSERT_GE(t.middle, 2);
    ASSERT_FALSE(before.Empty(t.middle + 1));
    EXPECT_EQ(before[t.middle - 1], t.taken);
    EXPECT_EQ(before[t.middle], t.between);
    EXPECT_EQ(before[t.middle + 1], t.right);
    EXPECT_TRUE(CanFold(before, t.middle));
    EXPECT_EQ(t.sameRank, t.taken % kRankCount == t.right % kRankCount);
    EXPECT_EQ(dealt[t.dealtPosition], t.taken);
    // No position left of the take-out could fold: the scan restarts at 2 every time.
    for (int i = 2; i < t.middle; ++i) EXPECT_FALSE(CanFold(before, i)) << "position " << i;
    // The number stays or rises by one, so no segment is skipped: the eight-card example gives 1,
    // 1, 2, 3, 3, 3.
    EXPECT_GE(t.segment, segment);
    EXPECT_LE(t.segment, segment + 1);
    segment = t.segment;
    ++perSegment[static_cast<std::size_t>(t.segment)];
  }
  EXPECT_EQ(segment, fold.SegCount);
  for (int f = 1; f <= fold.SegCount; ++f)
    EXPECT_EQ(perSegment[static_cast<std::size_t>(f)], fold.SegLen[f] - fold.SegRest[f])
        << "segment " << f;
  EXPECT_EQ(ChainAfterTakeOuts(dealt, steps.takeOuts, static_cast<int>(steps.takeOuts.size())),
            after);
  // The CSI flags compare the chain at the moment they were taken with the dealt one.
  if (steps.csiAfter >= 0) {
    // csiAfter is the number of take-outs made before the flags were recorded. The scan then stood
    // at csiAt with exactly one card to its right, which the two Empty checks confirm.
    const CardChain then = ChainAfterTakeOuts(dealt, steps.takeOuts, steps.csiAfter);
    for (int p = 1; p <= 3; ++p)
      EXPECT_EQ(fold.CsiFlags[p - 1], then[p] == dealt[p] ? 'Y' : 'n') << "position " << p;
    EXPECT_TRUE(then.Empty(steps.csiAt + 2));
    EXPECT_FALSE(then.Empty(steps.csiAt + 1));
  }
}

TEST(FoldStepsTest, EightCardExampleStepByStep) {
  const CardChain dealt = ChainOf("Jd Kd Kh 9h Xc Qh 6c Qd", Notation::En);
  const FoldSteps steps = FoldStepByStep(dealt);
  struct Expected {
    const char *taken, *between, *right;
    bool sameRank;
    int segment, dealtPosition, middle;
  };
  // The first scan finds nothing in Jd/Kh, Kd/9h and Kh/Xc, then hearts in 9h/Qh at 5, so 9h goes
  // first. That leaves Kh and Qh around Xc, and the restarted scan folds at 4. The segment rises
  // when the right card moves on from Qh to 6c, and from 6c to Qd.
  const Expected expected[] = {
      {"9h", "Xc", "Qh", false, 1, 4, 5}, {"Kh", "Xc", "Qh", false, 1, 3, 4},
      {"Xc", "Qh", "6c", false, 2, 5, 4}, {"Qh", "6c", "Qd", true, 3, 6, 4},
      {"Kd", "6c", "Qd", false, 3, 2, 3}, {"Jd", "6c", "Qd", false, 3, 1, 2}};
  ASSERT_EQ(steps.takeOuts.size(), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    const TakeOut& t = steps.takeOuts[k];
    const Expected& e = expected[k];
    SCOPED_TRACE("take-out " + std::to_string(k + 1));
    EXPECT_EQ(Code(t.taken), e.taken);
    EXPECT_EQ(Code(t.between), e.between);
    EXPECT_EQ(Code(t.right), e.right);
    EXPECT_EQ(t.sameRank, e.sameRank);
    EXPECT_EQ(t.segment, e.segment);
    EXPECT_EQ(t.dealtPosition, e.dealtPosition);
    EXPECT_EQ(t.middle, e.middle);
  }
  // Recorded at scan position 4, before the fourth take-out.
  EXPECT_EQ(steps.csiAt, 4);
  // Three take-outs leave Jd Kd Qh 6c Qd, where 4 is the last position with a card on both sides.
  EXPECT_EQ(steps.csiAfter, 3);
  EXPECT_EQ(TextOf(steps.after, Notation::En), "6c Qd");
  ExpectTheFoldsOwnSteps(dealt);
}

TEST(FoldStepsTest, WorkedChainsAgreeWithFoldChain) {
  for (const char* dealt :
       {"Xd Jc As Qs Jh Kh Ac 8c Xh 9h 8s Ad 7c 9c Js Qd 9d 6d Jd Kd 7s 6c 8d Qc Qh 7d Ah 6s Kc 6h "
        "Ks 7h Xc 9s 8h Xs",
        "7s Ks Xh 7c Ad 6h Kc Xs Jd 8d As 9c Qc Xd Js 6s 9d Kh 6c Xc Qs 7h Jh Ac Kd 8s Ah Qh 9s 6d "
        "Qd 8h 9h Jc 8c 7d",
        "Jd Kd", "Jd Kd Kh", "6s 6d 6c 6h"}) {
    SCOPED_TRACE(dealt);
    ExpectTheFoldsOwnSteps(ChainOf(dealt, Notation::En));
  }
  const FoldSteps none =
      FoldStepByStep(ChainOf("7s Ks Xh 7c Ad 6h Kc Xs Jd 8d As 9c Qc Xd Js 6s "
                             "9d Kh 6c Xc Qs 7h Jh Ac Kd 8s Ah Qh 9s 6d Qd 8h "
                             "9h Jc 8c 7d",
                             Notation::En));
  EXPECT_TRUE(none.takeOuts.empty());
  // With all 36 cards still in place, the scan runs to 35, the last position between two cards.
  EXPECT_EQ(none.csiAt, 35);
}

TEST(FoldStepsTest, RandomChainsAgreeWithFoldChain) {
  Random r(20271225);
  int results = 0;
  for (int k = 0; k < 3000 / testing::kSanitizerSlowdown; ++k) {
    CardChain dealt;
    InitChain(dealt);
    for (int p = kDeckSize; p >= 2; --p)
      std::swap(dealt[p], dealt[1 + static_cast<int>(r.Draw(static_cast<std::uint32_t>(p)))]);
    ExpectTheFoldsOwnSteps(dealt);
    // A failed ASSERT returns only from the helper, so without this check the loop would go on and
    // bury the first failure under later ones.
    if (::testing::Test::HasFailure()) return;
    CardChain after = dealt;
    FoldTables fold;
    FoldChain(after, dealt, fold);
    results += RemainingCards(after) == 2;
  }
  // Results among them, whose every step a fold window shows.
  EXPECT_GT(results, 0);
}

}  // namespace
}  // namespace velkor
