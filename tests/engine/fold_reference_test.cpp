/*
 * Runs the engine's FoldChain and reference::FoldChain on the same seeded random chains and
 * demands equal results. Each case sets a kind of chain, a count and a seed; the test draws a
 * chain, hands both folds equal copies of it and of tables that are already filled, and stops at
 * the first difference. One Random serves a whole case, so an added or dropped draw changes the
 * chains after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/chain.h"
#include "engine/random.h"
#include "engine/reference/reference_fold.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

// Kinds of random chain; together 100,000 chains.
enum class Kind { Deck, DeckPrefix, FewCards, OtherBefore };

struct DiffCase {
  const char* name;
  Kind kind;
  int chains;
  std::uint64_t seed;
};

class FoldAgainstReferenceTest : public ::testing::TestWithParam<DiffCase> {};

void ShuffleDeck(CardChain& chain, Random& r) {
  InitChain(chain);
  // Position p swaps with one of 1 to p, itself included, so a card once placed from the end down
  // is not moved again.
  for (int p = kDeckSize; p >= 2; --p) std::swap(chain[p], chain[1 + static_cast<int>(r.Draw(p))]);
}

// Compact chain of `length` cards: the deck's first cards, or cards drawn with repeats from a
// few ranks and suits, which fold far more often.
CardChain RandomChain(Kind kind, Random& r) {
  CardChain chain;
  if (kind == Kind::FewCards) {
    const int length = static_cast<int>(r.Draw(kDeckSize + 1));
    // Two to nine ranks and one to four suits. With 3 ranks and 2 suits the cards are 0 to 2 and 9
    // to 11, so a chain longer than six must repeat some.
    const std::uint32_t ranks = 2 + r.Draw(8), suits = 1 + r.Draw(4);
    for (int p = 1; p <= length; ++p)
      chain[p] = static_cast<Card>(r.Draw(suits) * kRankCount + r.Draw(ranks));
    return chain;
  }
  ShuffleDeck(chain, r);
  // Clearing starts at 1 to 37: 1 empties the whole chain, 37 keeps all 36 cards.
  if (kind == Kind::DeckPrefix)
    for (int p = 1 + static_cast<int>(r.Draw(kDeckSize + 1)); p <= kDeckSize; ++p)
      chain[p] = kNoCard;
  return chain;
}

// Leftovers of an earlier fold, the same in both tables: entries past SegCount must survive.
FoldTables Leftovers(Random& r) {
  FoldTables t;
  t.SegCount = static_cast<int>(r.Draw(35));
  for (int f = 0; f < 37; ++f) {
    t.SegLen[f] = static_cast<int>(r.Draw(37));
    t.SegRest[f] = static_cast<int>(r.Draw(80)) - 40;
    t.SegCard[f] = static_cast<Card>(r.Draw(kDeckSize));
  }
  for (char& c : t.CsiFlags) c = r.Draw(2) ? 'Y' : 'n';
  return t;
}

TEST_P(FoldAgainstReferenceTest, SameChainTablesAndFlags) {
  const DiffCase& c = GetParam();
  Random r(c.seed);
  int downToTwo = 0, deepest = 0;
  for (int k = 0; k < c.chains; ++k) {
    const CardChain dealt = RandomChain(c.kind, r);
    CardChain before = dealt;
    // An unrelated `before` exposes a fold that takes its flags against the dealt chain instead.
    if (c.kind == Kind::OtherBefore) ShuffleDeck(before, r);
    CardChain fast = dealt, plain = dealt;
    FoldTables fastFold = Leftovers(r);
    FoldTables plainFold = fastFold;
    FoldChain(fast, before, fastFold);
    reference::FoldChain(plain, before, plainFold);
    ASSERT_EQ(fast, plain) << "chain " << k << ": " << testing::TextOf(dealt, Notation::En);
    ASSERT_EQ(fastFold, plainFold) << "chain " << k << ": " << testing::TextOf(dealt, Notation::En);
    // A chain dealt with just two cards also ends with two, without any fold; asking for a third
    // dealt card leaves it out.
    downToTwo += RemainingCards(fast) == 2 && !dealt.Empty(3);
    deepest = std::max(deepest, fastFold.SegCount);
  }
  // The chains reach the cases that matter: results and many segments.
  EXPECT_GT(downToTwo, 0);
  EXPECT_GE(deepest, 6);
}

INSTANTIATE_TEST_SUITE_P(RandomChains, FoldAgainstReferenceTest,
                         ::testing::Values(DiffCase{"ShuffledDecks", Kind::Deck, 40000, 1},
                                           DiffCase{"DeckPrefixes", Kind::DeckPrefix, 20000, 2},
                                           DiffCase{"FewRanksAndSuits", Kind::FewCards, 20000, 3},
                                           DiffCase{"BeforeDiffersFromDealt", Kind::OtherBefore,
                                                    20000, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
