/*
 * Pins down the text made from a folded chain: the chain line, with its segments in brackets, and
 * the fold line, with the cards left and the fold's numbers. Most tests send card codes through
 * Fold and compare whole lines, as the chain line needs the cards from before the fold and the
 * fold line those from after it. One test fills the tables by hand instead, to choose the numbers
 * printed.
 */
#include "search/result_lines.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/search/search_support.h"

namespace velkor {
namespace {

using testing::ChainOf;
using testing::EnToRu;

// Both states of one chain are kept, because ChainLine takes the cards before the fold and
// FoldLine those after it.
struct FoldedChain {
  CardChain before, after;
  FoldTables fold;
};

// The copy into after is made first, so that the unfolded cards are still at hand in before once
// FoldChain has run.
FoldedChain Fold(std::string_view codes, Notation n) {
  FoldedChain c;
  c.before = ChainOf(codes, n);
  c.after = c.before;
  FoldChain(c.after, c.before, c.fold);
  return c;
}

TEST(ResultLinesTest, WorkedExampleInEn) {
  const FoldedChain c = Fold(testing::kExampleChain, Notation::En);
  const NotationTables& en = TablesFor(Notation::En);
  EXPECT_EQ(ChainLine(1, c.before, c.fold, en), testing::kExampleChainLine);
  EXPECT_EQ(FoldLine(1, c.after, c.fold, en), testing::kExampleFoldLine);
  // The same 12 closes the bracketed list at the end of the fold line.
  EXPECT_EQ(Efl(c.fold), 12);
}

TEST(ResultLinesTest, WorkedExampleInRuHasTheRuBytes) {
  const FoldedChain c = Fold(EnToRu(testing::kExampleChain), Notation::Ru);
  const NotationTables& ru = TablesFor(Notation::Ru);
  const std::string chainLine = ChainLine(1, c.before, c.fold, ru);
  EXPECT_EQ(chainLine, EnToRu(testing::kExampleChainLine));
  EXPECT_EQ(chainLine.substr(0, 6), "1. <X\xE1");  // Xб: 0x58 0xE1
  // Written out in bytes rather than through EnToRu, so a wrong byte in that table cannot cancel
  // out between the input and the expected line.
  EXPECT_EQ(
      FoldLine(1, c.after, c.fold, ru),
      "1. 8\xF7-X\xEF  //  EFL=12  [YYY]  F(9): 18:1:1:4:3:3:1:1:4  //  (2,3,1,5,3,3,3,2,12)");
}

// The texts made before a result has its number, numbered later, are the lines themselves.
TEST(ResultLinesTest, TextsNumberedLaterAreTheLines) {
  const FoldedChain c = Fold(testing::kExampleChain, Notation::En);
  const NotationTables& en = TablesFor(Notation::En);
  const std::string chain = ChainText(c.before, c.fold, en);
  const std::string fold = FoldText(c.after, c.fold, en);
  EXPECT_EQ("1. " + chain, testing::kExampleChainLine);
  EXPECT_EQ("1. " + fold, testing::kExampleFoldLine);
  // The last number does not fit in 32 bits, so narrowing it anywhere on the way would change the
  // text.
  for (const std::int64_t n : {std::int64_t{1}, std::int64_t{40}, std::int64_t{5000000000}}) {
    EXPECT_EQ(Numbered(n, chain), ChainLine(n, c.before, c.fold, en)) << n;
    EXPECT_EQ(Numbered(n, fold), FoldLine(n, c.after, c.fold, en)) << n;
  }
}

// Numbers of one, two and three digits and zero, each where a fold line writes numbers.
TEST(ResultLinesTest, FoldLineNumbersAroundTheirDigitCounts) {
  const NotationTables& en = TablesFor(Notation::En);
  CardChain after;
  // Slots count from 1, and the two filled here are the two cards that open the line.
  after[1] = en.DeckIndex({'8', 'h'});
  after[2] = en.DeckIndex({'X', 's'});
  FoldTables fold;
  fold.SegCount = 5;
  // The closing list prints length minus rest for each segment: 10 - 1 = 9, 100 - 1 = 99, 345 -
  // 245 = 100. EFL repeats the last of these, hence 100.
  const std::array<int, 5> len{0, 9, 10, 100, 345}, rest{0, 0, 1, 1, 245};
  // The tables count segments from 1 and the arrays from 0, hence f - 1.
  for (int f = 1; f <= 5; ++f) {
    fold.SegLen[static_cast<std::size_t>(f)] = len[static_cast<std::size_t>(f - 1)];
    fold.SegRest[static_cast<std::size_t>(f)] = rest[static_cast<std::size_t>(f - 1)];
  }
  fold.CsiFlags = {'Y', 'n', 'Y'};
  EXPECT_EQ(FoldText(after, fold, en),
            "8h-Xs  //  EFL=100  [YnY]  F(5): 0:9:10:100:345  //  (0,9,9,99,100)");
  // The entries filled above stay in place but must no longer be printed. With no segment EFL is
  // 0, and the space after the colon remains before the separator.
  fold.SegCount = 0;
  EXPECT_EQ(FoldText(after, fold, en), "8h-Xs  //  EFL=0  [YnY]  F(0):   //  ()");
}

TEST(ResultLinesTest, NumberPrefixHasNoLeadingZerosOrSeparators) {
  const FoldedChain c = Fold(testing::kExampleChain, Notation::En);
  const NotationTables& en = TablesFor(Notation::En);
  // Seven digits, the dot, the space and the bracket make exactly ten characters, so one extra
  // character in the number would push the bracket out.
  EXPECT_EQ(ChainLine(1234567, c.before, c.fold, en).substr(0, 10), "1234567. <");
  EXPECT_EQ(FoldLine(5000000000, c.after, c.fold, en).substr(0, 17), "5000000000. 8h-Xs");
}

struct UnfinishedCase {
  const char* name;
  const char* chain;  // En
  const char* chainLine;
  const char* foldLine;
};

class UnfinishedChainTest : public ::testing::TestWithParam<UnfinishedCase> {};

// Chains shorter than the deck or stopping short of two cards; cards after the last segment
// stand unbracketed.
TEST_P(UnfinishedChainTest, CardsAfterTheLastSegmentStandOutsideBrackets) {
  const UnfinishedCase& u = GetParam();
  const FoldedChain c = Fold(u.chain, Notation::En);
  const NotationTables& en = TablesFor(Notation::En);
  EXPECT_EQ(ChainLine(1, c.before, c.fold, en), u.chainLine);
  EXPECT_EQ(FoldLine(1, c.after, c.fold, en), u.foldLine);
}

// In OneSegment the segment length 3 brackets the first three cards and leaves Kh outside; in
// EightCardsDownToTwo 6 + 1 + 1 = 8 takes in the whole chain, so nothing stands outside. The chain
// passed through data() is read up to a terminating zero, so kStillChain must view a whole
// literal.
INSTANTIATE_TEST_SUITE_P(
    Chains, UnfinishedChainTest,
    ::testing::Values(
        UnfinishedCase{
            "NoFold", testing::kStillChain.data(),
            "1. 7sKsXh7cAd6hKcXsJd8dAs9cQcXdJs6s9dKh6cXcQs7hJhAcKd8sAhQh9s6dQd8h9hJc8c7d",
            "1. 7s-Ks-Xh-7c-Ad-6h-Kc-Xs-Jd-8d-As-9c-Qc-Xd-Js-6s-9d-Kh-6c-Xc-Qs-7h-Jh-Ac-"
            "Kd-8s-Ah-Qh-9s-6d-Qd-8h-9h-Jc-8c-7d  //  EFL=0  [YYY]  F(0):   //  ()"},
        UnfinishedCase{"OneSegment", "6s Xd 7s Kh", "1. <6sXd7s>Kh",
                       "1. Xd-7s-Kh  //  EFL=1  [nnn]  F(1): 3  //  (1)"},
        UnfinishedCase{"TwoSegments", "6s Xd 7s Xh Kc", "1. <6sXd7s><Xh>Kc",
                       "1. 7s-Xh-Kc  //  EFL=1  [nnn]  F(2): 3:1  //  (1,1)"},
        UnfinishedCase{"EightCardsDownToTwo", "Jd Kd Kh 9h Xc Qh 6c Qd",
                       "1. <JdKdKh9hXcQh><6c><Qd>",
                       "1. 6c-Qd  //  EFL=3  [YYn]  F(3): 6:1:1  //  (2,1,3)"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
