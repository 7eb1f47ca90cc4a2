/*
 * Checks how the text given as a kind decides the enabled state, the shown text and the list of a
 * combo box, in both notations. ComboBox6ForKind answers on two levels: no value at all means the
 * text is no known kind and nothing changes, while a value without items means the box changes but
 * its old list stays. Expected lists are rebuilt from the rank and suit letters or spelled out as
 * Windows-1251 bytes.
 */
#include "editing/power_transit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/notation.h"
#include "tests/support/param_name.h"

namespace velkor {
namespace {

class CardListTest : public ::testing::TestWithParam<Notation> {};

TEST_P(CardListTest, CardsRankByRankThenRankThenSuitWildcards) {
  const NotationTables& t = TablesFor(GetParam());
  const auto box = ComboBox6ForKind("a card", t.Ranks(), t.Suits());
  ASSERT_TRUE(box.has_value());
  EXPECT_TRUE(box->enabled);
  ASSERT_TRUE(box->items.has_value());
  const std::vector<std::string>& items = *box->items;
  // 36 cards, 9 rank wildcards and 4 suit wildcards. The fixed indices below, up to 48, rely on
  // this assertion.
  ASSERT_EQ(items.size(), 49u);
  EXPECT_EQ(box->text, items.front());

  const std::string_view ranks = t.Ranks(), suits = t.Suits();
  // The rank moves slowest: r = 1, s = 0 gives item 4, the first seven.
  for (int r = 0; r < kRankCount; ++r)
    for (int s = 0; s < kSuitCount; ++s)
      EXPECT_EQ(items[r * kSuitCount + s], (std::string{ranks[r], suits[s]})) << r << ' ' << s;
  for (int r = 0; r < kRankCount; ++r) EXPECT_EQ(items[36 + r], (std::string{ranks[r], '?'}));
  for (int s = 0; s < kSuitCount; ++s) EXPECT_EQ(items[45 + s], (std::string{'?', suits[s]}));

  // Each deck card once, and neither "??" nor "**".
  std::set<std::string> cards(items.begin(), items.begin() + 36);
  for (const CardCode& c : t.DeckTemplate()) EXPECT_EQ(cards.count({c[0], c[1]}), 1u);
  EXPECT_EQ(std::count(items.begin(), items.end(), "??"), 0);
  EXPECT_EQ(std::count(items.begin(), items.end(), "**"), 0);
}

INSTANTIATE_TEST_SUITE_P(Notations, CardListTest, ::testing::Values(Notation::Ru, Notation::En),
                         [](const auto& p) { return p.param == Notation::Ru ? "Ru" : "En"; });

// The codes are spelled as bytes, so a wrong letter table shows here, while the test above takes
// its expected letters from that table. Item 35 is 8 * 4 + 3, the last card; 44 is 36 + 8; 48 is
// 45 + 3.
TEST(CardListTest, FirstCodesOfEachNotation) {
  const auto ru = ComboBox6ForKind("a card", RanksRu, SuitsRu);
  const auto en = ComboBox6ForKind("a card", RanksEn, SuitsEn);
  ASSERT_TRUE(ru && en);
  EXPECT_EQ(ru->text, "6\xEF");             // 6п
  EXPECT_EQ((*ru->items)[1], "6\xE1");      // 6б, not 7п: rank-major
  EXPECT_EQ((*ru->items)[4], "7\xEF");      // 7п
  EXPECT_EQ((*ru->items)[35], "\xD2\xF7");  // Тч
  EXPECT_EQ((*ru->items)[44], "\xD2?");     // Т?
  EXPECT_EQ(en->text, "6s");
  EXPECT_EQ((*en->items)[35], "Ah");
  EXPECT_EQ((*en->items)[48], "?h");
}

TEST(PositionListTest, ThreeToThirtySixWithThirtySixShown) {
  const auto box = ComboBox6ForKind("at position", RanksRu, SuitsRu);
  ASSERT_TRUE(box.has_value());
  EXPECT_TRUE(box->enabled);
  EXPECT_EQ(box->text, "36");
  ASSERT_TRUE(box->items.has_value());
  ASSERT_EQ(box->items->size(), 34u);
  // Item i is position i + 3, so the shown 36 is the last item, not the first as in the card list.
  for (int i = 0; i < 34; ++i) EXPECT_EQ((*box->items)[i], std::to_string(i + 3));
}

TEST(UndefinedKindTest, DisablesAndKeepsTheList) {
  const auto box = ComboBox6ForKind("undefined", RanksEn, SuitsEn);
  ASSERT_TRUE(box.has_value());
  EXPECT_FALSE(box->enabled);
  EXPECT_EQ(box->text, "N/A");
  EXPECT_FALSE(box->items.has_value());
}

class OtherKindTest : public ::testing::TestWithParam<const char*> {};

TEST_P(OtherKindTest, ChangesNothing) {
  EXPECT_FALSE(ComboBox6ForKind(GetParam(), RanksRu, SuitsRu).has_value());
}

// The match is exact: a prefix, another letter case or one extra byte at either end makes the text
// no kind.
INSTANTIATE_TEST_SUITE_P(TypedTexts, OtherKindTest,
                         ::testing::Values("a ca", "", "A card", "a card ", " a card", "Undefined",
                                           "undefine", "at position\r", "at  position", "N/A",
                                           "a card\xE6"),
                         testing::TextParamName());

}  // namespace
}  // namespace velkor
