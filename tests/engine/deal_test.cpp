/*
 * Shuffles a chain of 36 cards and then swaps the cards a task asks for into their places,
 * checking both the chain and the random numbers used. Chain positions count from 1 while a row's
 * target counts from 0, so target t is position t + 1. Many tests run a second generator from the
 * same seed beside the first: if both give the same next number, the code under test made the
 * expected draws. PlaceTaskCards also fills flags for the cards it used and returns whether the
 * rows are met.
 */
#include "engine/deal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine/test_support.h"

namespace velkor {
namespace {

using testing::IsPermutation;

const NotationTables& kRu = TablesFor(Notation::Ru);
const NotationTables& kEn = TablesFor(Notation::En);
constexpr CardCode kAceDiamondsRu{'\xD2', '\xE1'};  // Тб
constexpr CardCode kSixAnyRu{'6', '?'};
constexpr CardCode kAnySpadeRu{'?', '\xEF'};  // ?п

CardChain Shuffled(std::uint64_t seed) {
  // The shuffle permutes what the chain already holds, so the ordered deck must be laid first. The
  // same seed then gives the same chain.
  CardChain chain;
  InitChain(chain);
  Random r(seed);
  ShuffleChain(chain, r);
  return chain;
}

// The callers pass chains that hold each card once, so the card is found; -1 is no valid position
// and must not be used as one.
int PositionOf(const CardChain& chain, Card c) {
  for (int p = 1; p <= 36; ++p)
    if (chain[p] == c) return p;
  return -1;
}

// Seeded shuffles written out, in En codes: a changed random stream or shuffle shows here.
TEST(ShuffleChainTest, SeededShufflesAreTheWrittenOutChains) {
  const struct {
    std::uint64_t seed;
    const char* chain;
  } rows[] = {
      {1,
       "8d Ac Qc 9s 8s Qh Qd 8h 7c Kh 7s 6c Ah Xd 7h Js 9c Xs As Kd Jc Xh 9d 7d Jh 6s Ad 6d Ks Jd "
       "6h 9h Qs Kc 8c Xc"},
      {5,
       "Ks Qc 6s Ad 7d 9c 8c 6d Kd 8h Jc Qd Jh 7s 6h Xh Qs Qh Xc 9h 8d Ah 6c Xs 9s 8s 9d As Xd 7c "
       "Jd Ac Js 7h Kc Kh"},
  };
  for (const auto& row : rows) {
    const CardChain chain = Shuffled(row.seed);
    EXPECT_EQ(testing::TextOf(chain, Notation::En), row.chain) << "seed " << row.seed;
    EXPECT_TRUE(IsPermutation(chain));
  }
}

// The shuffle against its plain form, swap(position 1 + Draw(36), position 1 + Draw(36)) a
// thousand times, from many seeds and with the generator holding a half at the start (as after a
// single draw of the task cards): the same chain and the same draws after it.
TEST(ShuffleChainTest, IsAThousandPlainSwapsFromAnyState) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    for (int skip : {0, 1}) {
      CardChain fast, plain;
      InitChain(fast);
      InitChain(plain);
      Random a(seed), b(seed);
      if (skip) a.Draw(7), b.Draw(7);
      ShuffleChain(fast, a);
      for (int k = 0; k < 1000; ++k) {
        // The two draws are separate statements to fix their order. As arguments of a single call
        // they could be evaluated either way round, and p and q would trade values.
        const int p = 1 + static_cast<int>(b.Draw(36));
        const int q = 1 + static_cast<int>(b.Draw(36));
        std::swap(plain[p], plain[q]);
      }
      ASSERT_EQ(fast, plain) << "seed " << seed << " skip " << skip;
      // Equal chains do not prove equal draws, so the next number is compared as well. The wide
      // range makes a match by chance very unlikely.
      ASSERT_EQ(a.Draw(1u << 30), b.Draw(1u << 30)) << "seed " << seed << " skip " << skip;
    }
  }
}

TEST(ShuffleChainTest, TakesTwoDrawsForEachOfAThousandSwaps) {
  CardChain chain;
  InitChain(chain);
  Random random(5), after(5);
  ShuffleChain(chain, random);
  for (int k = 0; k < 2000; ++k) after.Draw(36);
  EXPECT_EQ(random.Draw(1u << 30), after.Draw(1u << 30));
}

TEST(PlaceTaskCardsTest, FixedThenRankThenSuitRowsTakeTheirTargets) {
  // Тб to 0, 6? to 5, ?п to 35; the six is drawn among the unplaced sixes by chain position.
  const std::vector<TaskCard> rows{
      {kAceDiamondsRu, 0, 0, 0}, {kSixAnyRu, 1, 0, 5}, {kAnySpadeRu, 2, 0, 35}};
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    CardChain chain = Shuffled(seed);
    CardChain expected = chain;
    // `twin` repeats the draws that placing should make, in the same order, while `expected` gets
    // the same swaps by hand.
    Random random(seed * 7), twin(seed * 7);

    const Card ace = kRu.DeckIndex(kAceDiamondsRu);
    std::swap(expected[PositionOf(expected, ace)], expected[1]);
    std::vector<int> sixes;
    // A card's number is suit * 9 + rank, so the sixes are 0, 9, 18 and 27. They are looked up
    // after the ace's swap, which may have moved one of them.
    for (int s = 0; s < 4; ++s) sixes.push_back(PositionOf(expected, static_cast<Card>(s * 9)));
    // The draw picks the n-th candidate along the chain, so the positions must be in rising order
    // before they are indexed.
    std::sort(sixes.begin(), sixes.end());
    std::swap(expected[sixes[twin.Draw(4)]], expected[6]);
    std::vector<int> spades;
    // Spades are cards 0 to 8. If the six just placed is the spade, card 0 is skipped and eight
    // candidates remain, otherwise nine, and the range of the next draw changes with that.
    for (int r = 0; r < 9; ++r)
      if (expected[6] != r && expected[1] != r)
        spades.push_back(PositionOf(expected, static_cast<Card>(r)));
    std::sort(spades.begin(), spades.end());
    std::swap(expected[spades[twin.Draw(static_cast<std::uint32_t>(spades.size()))]], expected[36]);

    PlacedFlags flags;
    // Starting from all ones shows that placing clears old flags: just three may be set
    // afterwards.
    flags.fill(1);
    ASSERT_TRUE(PlaceTaskCards(chain, rows, kRu, random, flags));
    EXPECT_EQ(chain, expected) << "seed " << seed;
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 3);
    EXPECT_EQ(PlacedFlag(flags, kRu, kAceDiamondsRu), 1);
    EXPECT_EQ(flags[chain[6]], 1);
    EXPECT_EQ(flags[chain[36]], 1);
  }
}

TEST(PlaceTaskCardsTest, FixedAndAnyCardRowsDrawNothing) {
  const std::vector<TaskCard> rows{
      {{'A', 'd'}, 0, 0, 3}, {{'?', '?'}, 0, 1, 4}, {{'6', 's'}, 0, 2, 5}};
  CardChain chain = Shuffled(3);
  Random random(9), twin(9);
  PlacedFlags flags{};
  ASSERT_TRUE(PlaceTaskCards(chain, rows, kEn, random, flags));
  EXPECT_EQ(kEn.Code(chain[4]), (CardCode{'A', 'd'}));
  EXPECT_EQ(kEn.Code(chain[6]), (CardCode{'6', 's'}));
  // Equal next numbers mean that none of these rows used the generator, not even the one that
  // accepts any card.
  EXPECT_EQ(random.Draw(1u << 31), twin.Draw(1u << 31));
}

TEST(PlaceTaskCardsTest, CardAlreadyAtItsTargetStaysAndIsMarked) {
  CardChain chain;
  InitChain(chain);  // Ad stands at position 18
  Random random(1);
  PlacedFlags flags{};
  const std::vector<TaskCard> rows{{{'A', 'd'}, 0, 0, 17}};
  ASSERT_TRUE(PlaceTaskCards(chain, rows, kEn, random, flags));
  CardChain ordered;
  InitChain(ordered);
  EXPECT_EQ(chain, ordered);
  EXPECT_EQ(PlacedFlag(flags, kEn, {'A', 'd'}), 1);
  EXPECT_EQ(PlacedFlag(flags, kEn, {'A', 's'}), 0);
  // A wildcard names no single card, so it has no flag; -1 sets that apart from 0, a card that was
  // not placed.
  EXPECT_EQ(PlacedFlag(flags, kEn, {'?', 's'}), -1);
}

TEST(PlaceTaskCardsTest, DisplacedCardIsMovedOnByALaterRow) {
  CardChain chain;
  InitChain(chain);  // 6s at 1, 7s at 2
  Random random(1);
  PlacedFlags flags{};
  // 7s goes to position 1 and 6s is displaced to 2, which is the next row's target.
  const std::vector<TaskCard> rows{{{'7', 's'}, 0, 0, 0}, {{'A', 'h'}, 0, 1, 1}};
  ASSERT_TRUE(PlaceTaskCards(chain, rows, kEn, random, flags));
  EXPECT_EQ(kEn.Code(chain[1]), (CardCode{'7', 's'}));
  EXPECT_EQ(kEn.Code(chain[2]), (CardCode{'A', 'h'}));
  // Ah comes from position 36, the end of the ordered deck, and 6s takes the place it left.
  EXPECT_EQ(kEn.Code(chain[36]), (CardCode{'6', 's'}));
  EXPECT_TRUE(IsPermutation(chain));
}

TEST(PlaceTaskCardsTest, TwoRowsOnOneTargetLeaveTheLaterCardThere) {
  CardChain chain = Shuffled(11);
  Random random(1);
  PlacedFlags flags{};
  const std::vector<TaskCard> rows{{{'K', 'c'}, 0, 0, 9}, {{'9', 'h'}, 0, 1, 9}};
  EXPECT_FALSE(PlaceTaskCards(chain, rows, kEn, random, flags));  // the earlier row lost its card
  EXPECT_EQ(kEn.Code(chain[10]), (CardCode{'9', 'h'}));
  // The flag records that a row used the card, not that it still stands on its target: Kc was
  // swapped away again and stays marked.
  EXPECT_EQ(PlacedFlag(flags, kEn, {'K', 'c'}), 1);
  EXPECT_TRUE(IsPermutation(chain));
}

TEST(PlaceTaskCardsTest, ACardTwiceOrOfAnotherNotationDoesNotFit) {
  Random random(1);
  PlacedFlags flags{};
  CardChain chain = Shuffled(2);
  const std::vector<TaskCard> twice{{{'Q', 'h'}, 0, 0, 0}, {{'Q', 'h'}, 0, 1, 1}};
  // The first row uses up Qh, so the second finds no free card. Its failure must not pull Qh back
  // out of position 1.
  EXPECT_FALSE(PlaceTaskCards(chain, twice, kEn, random, flags));
  EXPECT_EQ(kEn.Code(chain[1]), (CardCode{'Q', 'h'}));
  const std::vector<TaskCard> ru{{kAceDiamondsRu, 0, 0, 0}};
  EXPECT_FALSE(PlaceTaskCards(chain, ru, kEn, random, flags));
  EXPECT_TRUE(IsPermutation(chain));
}

TEST(PlaceTaskCardsTest, GreedyWildcardsSometimesRunOutAndSaySo) {
  // Eight ?s rows then four 6? rows: 6s goes to a spade row in most deals.
  std::vector<TaskCard> rows;
  // Eight of the nine spades are used here, so 6s stays free in one deal of nine, and the four 6?
  // rows need all four sixes. Of 300 deals about 33 should fit, well inside the bounds below.
  for (int k = 0; k < 8; ++k) rows.push_back({{'?', 's'}, 0, k, k});
  for (int k = 0; k < 4; ++k) rows.push_back({{'6', '?'}, 0, 8 + k, 8 + k});
  int fitted = 0;
  Random random(77);
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    CardChain chain = Shuffled(seed);
    PlacedFlags flags{};
    const bool fits = PlaceTaskCards(chain, rows, kEn, random, flags);
    ASSERT_TRUE(IsPermutation(chain));
    bool allMatch = true;
    for (const TaskCard& row : rows) {
      const CardCode have = kEn.Code(chain[row.target + 1]);
      // Each row is checked by its known half: the suit for ?s, the rank for 6?. This judges the
      // chain itself, so the returned value is tested against an independent answer.
      allMatch &= row.code[0] == '?' ? have[1] == row.code[1] : have[0] == row.code[0];
    }
    EXPECT_EQ(fits, allMatch) << "seed " << seed;
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(kEn.Code(chain[k + 1])[1], 's');  // served rows keep their cards
    fitted += fits;
  }
  EXPECT_GT(fitted, 10);  // about one deal in nine
  EXPECT_LT(fitted, 80);
}

}  // namespace
}  // namespace velkor
