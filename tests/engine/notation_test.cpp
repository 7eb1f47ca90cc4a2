/*
 * Checks that each card notation maps deck positions to two-byte card codes and back, and that
 * bytes foreign to a notation yield no card. The table cases and lookups go through TablesFor,
 * while the last test reaches the tables through an Engine to see them change with its notation.
 * The Russian bytes are Windows-1251, one byte per letter.
 */
#include "engine/notation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"

namespace velkor {
namespace {

struct DeckEntry {
  Notation notation;
  // Nine ranks per suit, so the index is 9 * suit + rank with the six as rank 0: 8к is 9 * 2 + 2 =
  // 20.
  int index;
  const char* bytes;
};

class DeckTableTest : public ::testing::TestWithParam<DeckEntry> {};

TEST_P(DeckTableTest, EntryHoldsTheBytesOfItsCard) {
  const DeckEntry e = GetParam();
  const CardCode code = TablesFor(e.notation).DeckTemplate()[e.index];
  EXPECT_EQ(code[0], e.bytes[0]);
  EXPECT_EQ(code[1], e.bytes[1]);
  EXPECT_EQ(TablesFor(e.notation).DeckIndex(code), e.index);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, DeckTableTest,
    ::testing::Values(DeckEntry{Notation::Ru, 0, "6\xEF"},      // 6п
                      DeckEntry{Notation::Ru, 4, "X\xEF"},      // Xп, Latin X
                      DeckEntry{Notation::Ru, 7, "\xCA\xEF"},   // Кп
                      DeckEntry{Notation::Ru, 17, "\xD2\xE1"},  // Тб
                      DeckEntry{Notation::Ru, 20, "8\xEA"},     // 8к
                      DeckEntry{Notation::Ru, 35, "\xD2\xF7"},  // Тч
                      DeckEntry{Notation::En, 8, "As"}, DeckEntry{Notation::En, 9, "6d"},
                      DeckEntry{Notation::En, 17, "Ad"}, DeckEntry{Notation::En, 35, "Ah"}),
    [](const auto& p) {
      // The prefix keeps names unique, as gtest requires: 17 and 35 occur in both notations.
      return (p.param.notation == Notation::Ru ? "Ru" : "En") + std::to_string(p.param.index);
    });

TEST(NotationTest, KingAndClubsAreDifferentBytes) {
  const NotationTables& ru = TablesFor(Notation::Ru);
  EXPECT_EQ(ru.RankIndex('\xCA'), 7);  // К
  // The two letters differ only in bit 0x20, so a lookup that folded case would confuse king and
  // clubs.
  EXPECT_EQ(ru.SuitIndex('\xCA'), -1);
  EXPECT_EQ(ru.SuitIndex('\xEA'), 2);  // к
  EXPECT_EQ(ru.RankIndex('\xEA'), -1);
}

TEST(NotationTest, WildcardsAndOtherNotationAreNoCards) {
  const NotationTables& ru = TablesFor(Notation::Ru);
  // The suit is valid here, so the unknown rank alone must rule the card out.
  EXPECT_EQ(ru.DeckIndex({'?', '\xEF'}), kNoCard);
  EXPECT_EQ(ru.DeckIndex({'*', '*'}), kNoCard);
  EXPECT_EQ(ru.DeckIndex({'A', 'd'}), kNoCard);
  EXPECT_EQ(TablesFor(Notation::En).DeckIndex({'\xD2', '\xE1'}), kNoCard);
}

TEST(NotationTest, SwitchReplacesDeckRanksAndSuitsTogether) {
  Engine engine(1);
  // Read before any SetNotation call, so this also pins Ru as the starting notation.
  EXPECT_EQ(engine.Tables().DeckTemplate()[17], (CardCode{'\xD2', '\xE1'}));
  engine.SetNotation(Notation::En);
  EXPECT_EQ(engine.Tables().DeckTemplate()[17], (CardCode{'A', 'd'}));
  EXPECT_EQ(engine.Tables().Ranks(), RanksEn);
  EXPECT_EQ(engine.Tables().Suits(), SuitsEn);
  engine.SetNotation(Notation::Ru);
  EXPECT_EQ(engine.Tables().Ranks(), RanksRu);
  EXPECT_EQ(engine.Tables().Suits(), SuitsRu);
}

}  // namespace
}  // namespace velkor
