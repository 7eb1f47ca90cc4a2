/*
 * Pins the fold to worked examples, each a dealt chain with the segments, flags and remaining
 * cards it must give. The table of cases runs through both the engine's fold and the reference
 * fold, whose results are then compared with each other. Separate tests cover a chain too short to
 * fold, the sums that the segment lengths obey, and the helpers for one position, the flags and
 * the ordered deck. Chains are written as text, and resulting chains are compared as text too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/chain.h"
#include "engine/reference/reference_fold.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

using testing::ChainOf;
using testing::TextOf;

struct FoldCase {
  const char* name;
  const char* dealt;  // En codes; also ChainBefore
  // Segment f, counted from 1, is at index f - 1 here. Length less rest is the number of cards
  // taken out in the segment, so the rest can be negative: length 1 and rest -2 mean three cards.
  std::vector<int> segLen;
  std::vector<int> segRest;
  const char* segCards;
  const char* csi;
  const char* after;
};

class FoldChainTest : public ::testing::TestWithParam<FoldCase> {};

using FoldFunction = void (*)(CardChain&, const CardChain&, FoldTables&);

// The engine's fold and the plain reference fold each give the worked results, and both leave
// the same chain and tables (entries past SegCount included).
TEST_P(FoldChainTest, SegmentsCsiAndRemainingCards) {
  const FoldCase& c = GetParam();
  const std::pair<const char*, FoldFunction> folds[] = {{"engine", &FoldChain},
                                                        {"reference", &reference::FoldChain}};
  CardChain chains[2];
  FoldTables tables[2];
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(folds[k].first);
    CardChain& chain = chains[k];
    chain = ChainOf(c.dealt, Notation::En);
    // The fold takes cards out of `chain` itself, while the flags compare with the dealt order, so
    // that order is kept in a copy.
    const CardChain before = chain;
    FoldTables& fold = tables[k];
    folds[k].second(chain, before, fold);

    // Has to end the test on a mismatch, because the loop below indexes the expected vectors up to
    // SegCount.
    ASSERT_EQ(fold.SegCount, static_cast<int>(c.segLen.size()));
    // A chain serves here as a plain list of cards, so that TextOf can turn the segment cards into
    // one string.
    CardChain segCards;
    for (int f = 1; f <= fold.SegCount; ++f) {
      EXPECT_EQ(fold.SegLen[f], c.segLen[f - 1]) << "segment " << f;
      EXPECT_EQ(fold.SegRest[f], c.segRest[f - 1]) << "segment " << f;
      segCards[f] = fold.SegCard[f];
    }
    EXPECT_EQ(TextOf(segCards, Notation::En), c.segCards);
    EXPECT_EQ(std::string(fold.CsiFlags.data(), 3), c.csi);
    EXPECT_EQ(TextOf(chain, Notation::En), c.after);
    // Each code takes two characters and a space, except that the last has no space: "6c Qd" has 5
    // characters, and (5 + 1) / 3 is 2.
    EXPECT_EQ(RemainingCards(chain), static_cast<int>((std::string(c.after).size() + 1) / 3));
  }
  EXPECT_EQ(chains[0], chains[1]);
  EXPECT_EQ(tables[0].SegLen, tables[1].SegLen);
  EXPECT_EQ(tables[0].SegRest, tables[1].SegRest);
  EXPECT_EQ(tables[0].SegCard, tables[1].SegCard);
}

// In SecondFoldAtTwoOpensNewSegment, 6s/7s fold and leave Xd 7s Xh Kc; Xd/Xh then fold at 2 as
// well, but Xh lies beyond 7s, so a second segment of length 1 begins. In FoldAtFourLetsTwoFold
// the second fold's right card, Ks, lies before 8c, so there is one segment: five cards long, two
// taken out, rest 3.
INSTANTIATE_TEST_SUITE_P(
    Examples, FoldChainTest,
    ::testing::Values(
        FoldCase{"EightCards",
                 "Jd Kd Kh 9h Xc Qh 6c Qd",
                 {6, 1, 1},
                 {4, 0, -2},
                 "Qh 6c Qd",
                 "YYn",
                 "6c Qd"},
        FoldCase{"FirstCardTakenOut", "6s Xd 7s Kh", {3}, {2}, "7s", "nnn", "Xd 7s Kh"},
        FoldCase{"SecondFoldAtTwoOpensNewSegment",
                 "6s Xd 7s Xh Kc",
                 {3, 1},
                 {2, 0},
                 "7s Xh",
                 "nnn",
                 "7s Xh Kc"},
        // The fold at 4 takes out 8h, which gives position 2 new neighbours (7s/Ks): the scan
        // must go back to 2, where they fold inside the open segment.
        FoldCase{
            "FoldAtFourLetsTwoFold", "7s Jd 8h Ks 8c Ah", {5}, {3}, "8c", "nnn", "Jd Ks 8c Ah"},
        FoldCase{"NothingFolds",
                 "7s Ks Xh 7c Ad 6h Kc Xs Jd 8d As 9c Qc Xd Js 6s 9d Kh 6c Xc Qs 7h Jh Ac Kd 8s Ah "
                 "Qh 9s 6d Qd 8h 9h Jc 8c 7d",
                 {},
                 {},
                 "",
                 "YYY",
                 "7s Ks Xh 7c Ad 6h Kc Xs Jd 8d As 9c Qc Xd Js 6s 9d Kh 6c Xc Qs 7h Jh Ac Kd 8s Ah "
                 "Qh 9s 6d Qd 8h 9h Jc 8c 7d"},
        FoldCase{"WholeDeckDownToTwo",
                 "Xd Jc As Qs Jh Kh Ac 8c Xh 9h 8s Ad 7c 9c Js Qd 9d 6d Jd Kd 7s 6c 8d Qc Qh 7d Ah "
                 "6s Kc 6h Ks 7h Xc 9s 8h Xs",
                 {18, 1, 1, 4, 3, 3, 1, 1, 4},
                 {16, -2, 0, -1, 0, 0, -2, -1, -8},
                 "6d Jd Kd Qc Ah 6h Ks 7h Xs",
                 "YYY",
                 "8h Xs"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FoldChainTest, TwoCardsStopAtOnceAndKeepTheFlags) {
  CardChain chain = ChainOf("6s 6d", Notation::En);
  FoldTables fold;
  // Values as if left by an earlier fold. Two cards have no position between neighbours, so the
  // count is reset to 0 but the flags stay as they were; after such a chain they say nothing about
  // it.
  fold.SegCount = 5;
  fold.CsiFlags = {'Y', 'n', 'Y'};
  FoldChain(chain, chain, fold);
  EXPECT_EQ(fold.SegCount, 0);
  EXPECT_EQ(std::string(fold.CsiFlags.data(), 3), "YnY");
  EXPECT_EQ(RemainingCards(chain), 2);
}

TEST(FoldChainTest, SegmentLengthsSumToTheLastSegmentCardsPosition) {
  // Every fold of a two-card result: the lengths add up to 36 and the folds to 34.
  CardChain chain = ChainOf(
      "Xd Jc As Qs Jh Kh Ac 8c Xh 9h 8s Ad 7c 9c Js Qd 9d 6d Jd Kd 7s 6c 8d Qc Qh 7d Ah 6s Kc 6h "
      "Ks 7h Xc 9s 8h Xs",
      Notation::En);
  const CardChain before = chain;
  FoldTables fold;
  FoldChain(chain, before, fold);
  int lengths = 0, folds = 0;
  for (int f = 1; f <= fold.SegCount; ++f) {
    // The running sum is the dealt position of the segment's card: the first segment is 18 long
    // and 6d was dealt at 18, the second adds 1 and reaches Jd at 19.
    lengths += fold.SegLen[f];
    folds += fold.SegLen[f] - fold.SegRest[f];
    EXPECT_EQ(before[lengths], fold.SegCard[f]) << "segment " << f << " ends with its card";
  }
  EXPECT_EQ(lengths, 36);
  EXPECT_EQ(folds, 36 - RemainingCards(chain));
}

TEST(CanFoldTest, OuterCardsDecideNotTheMiddleOne) {
  const CardChain chain = ChainOf("6s Ah 7s 6d 8h", Notation::En);
  // The argument is the middle position, so 2 compares the cards at 1 and 3.
  EXPECT_TRUE(CanFold(chain, 2));   // 6s / 7s: suit
  EXPECT_FALSE(CanFold(chain, 3));  // Ah / 6d
  EXPECT_FALSE(CanFold(chain, 4));  // 7s / 8h
  const CardChain ranks = ChainOf("Qs 9c Qh", Notation::En);
  EXPECT_TRUE(CanFold(ranks, 2));  // rank
}

TEST(CountCsiYesTest, CountsTheYes) {
  FoldTables fold;
  const std::pair<const char*, int> cases[] = {{"YYY", 3}, {"YYn", 2}, {"nYn", 1}, {"nnn", 0}};
  for (const auto& [flags, yes] : cases) {
    fold.CsiFlags = {flags[0], flags[1], flags[2]};
    EXPECT_EQ(CountCsiYes(fold), yes) << flags;
  }
}

TEST(InitChainTest, OrderedDeckFillsAllPositions) {
  CardChain chain;
  InitChain(chain);
  // Ten codes and nine spaces make 29 characters: the nine spades and the first diamond, which
  // shows the rank order and where the next suit starts.
  EXPECT_EQ(TextOf(chain, Notation::En).substr(0, 29), "6s 7s 8s 9s Xs Js Qs Ks As 6d");
  EXPECT_TRUE(testing::IsPermutation(chain));
  EXPECT_EQ(RemainingCards(chain), 36);
}

}  // namespace
}  // namespace velkor
