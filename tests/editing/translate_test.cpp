/*
 * Switches single characters, whole tasks and short values between the Ru and En alphabets and
 * compares the results with written-out pairs. A character is looked up in the source ranks and
 * then in the source suits, and is replaced by the one at the same index of the target alphabet.
 * Whatever is in neither stays as it is, which keeps wildcards and spaces in place. The task and
 * value functions are checked for the same mapping over a longer text or just its first two
 * characters.
 */
#include "editing/translate.h"

#include <gtest/gtest.h>

#include <string>

namespace velkor {
namespace {

struct CharCase {
  char ru;
  char en;
};

// Every rank and suit, position by position; the shared ranks map to themselves.
constexpr CharCase kAlphabetPairs[] = {
    {'6', '6'},    {'7', '7'},    {'8', '8'},    {'9', '9'},    {'X', 'X'},
    {'\xC2', 'J'}, {'\xC4', 'Q'}, {'\xCA', 'K'}, {'\xD2', 'A'},  // В Д К Т
    {'\xEF', 's'}, {'\xE1', 'd'}, {'\xEA', 'c'}, {'\xF7', 'h'},  // п б к ч
};

class AlphabetPairTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(AlphabetPairTest, MapsBothWays) {
  const CharCase c = GetParam();
  char ch = c.ru;
  TranslateChar(ch, RanksRu, SuitsRu, RanksEn, SuitsEn);
  EXPECT_EQ(ch, c.en);
  // The second call starts from the result of the first, so it has to undo it exactly.
  TranslateChar(ch, RanksEn, SuitsEn, RanksRu, SuitsRu);
  EXPECT_EQ(ch, c.ru);
}

// Test names may not hold Cyrillic bytes, so the En character names the case. No two pairs share
// one: ranks are digits or capitals, suits are lower case.
INSTANTIATE_TEST_SUITE_P(Alphabets, AlphabetPairTest, ::testing::ValuesIn(kAlphabetPairs),
                         [](const auto& p) { return "En" + std::string(1, p.param.en); });

TEST(TranslateCharTest, LeavesCharactersOutsideTheAlphabets) {
  // Case matters: 'a' and 'k' are no ranks and 'S' is no suit. The zero byte is here because a
  // search that counts a string's terminator would find it in any alphabet.
  for (char keep : {' ', '?', '*', '0', '1', 'a', 'k', 'S', '\xC0', '\0', '\x1A'}) {
    char ru = keep;
    TranslateChar(ru, RanksRu, SuitsRu, RanksEn, SuitsEn);
    EXPECT_EQ(ru, keep) << static_cast<int>(keep);
    char en = keep;
    TranslateChar(en, RanksEn, SuitsEn, RanksRu, SuitsRu);
    EXPECT_EQ(en, keep) << static_cast<int>(keep);
  }
}

TEST(TranslateCharTest, CharacterAlreadyInTheTargetNotationStays) {
  // Switching to the current notation maps from the other one, whose alphabets these are not in.
  for (char ru : std::string(RanksRu) + std::string(SuitsRu)) {
    char ch = ru;
    // The shared ranks 6 to 9 and X are found in the En alphabet, but map to themselves.
    TranslateChar(ch, RanksEn, SuitsEn, RanksRu, SuitsRu);
    EXPECT_EQ(ch, ru);
  }
}

TEST(TranslateCharTest, SuitStepSeesTheCharacterAsTheRankStepLeftIt) {
  // With made-up alphabets where a rank becomes a suit character, the suit step maps it again.
  char ch = 'a';
  // The arguments are source ranks, source suits, target ranks, target suits. 'a' is first in "ab"
  // and becomes 'x'; 'x' is first in "xy" and becomes 'p'. If the suit step looked at the original
  // character, the result would stay 'x'.
  TranslateChar(ch, "ab", "xy", "xz", "pq");
  EXPECT_EQ(ch, 'p');
}

struct TaskCase {
  const char* name;
  std::string ru;
  std::string en;
};

class TranslateTaskTest : public ::testing::TestWithParam<TaskCase> {};

TEST_P(TranslateTaskTest, SwitchesAndSwitchesBack) {
  const TaskCase& c = GetParam();
  EXPECT_EQ(TranslateTask(c.ru, MappingTo(Notation::En)), c.en);
  EXPECT_EQ(TranslateTask(c.en, MappingTo(Notation::Ru)), c.ru);
  EXPECT_EQ(TranslateTask(c.ru, RanksRu, SuitsRu, RanksEn, SuitsEn), c.en);
}

TEST_P(TranslateTaskTest, SwitchToTheCurrentNotationChangesNothing) {
  const TaskCase& c = GetParam();
  EXPECT_EQ(TranslateTask(c.ru, MappingTo(Notation::Ru)), c.ru);
  EXPECT_EQ(TranslateTask(c.en, MappingTo(Notation::En)), c.en);
}

// Translation goes by character and not by place in the slot: "KingOfClubs" has a suit letter
// where a rank would stand, and "NoTrailingSpace" has two ranks side by side. Both still change.
INSTANTIATE_TEST_SUITE_P(
    Tasks, TranslateTaskTest,
    ::testing::Values(TaskCase{"Mixed", "\xD2\xE1 6? ?\xEF ** ", "Ad 6? ?s ** "},  // Тб 6? ?п **
                      TaskCase{"Empty", "", ""},
                      TaskCase{"KingOfClubs", "\xCA\xEA \xEA? ?\xCA", "Kc c? ?K"},  // Кк к? ?К
                      TaskCase{"NoTrailingSpace", "X\xF7 \xC2\xC4", "Xh JQ"},       // Xч ВД
                      TaskCase{"WildcardsOnly", "?? ** 6? ", "?? ** 6? "}),
    [](const auto& p) { return std::string(p.param.name); });

// Code that keeps a card as its deck index relies on this: index t must mean the same card in both
// notations.
TEST(TranslateTaskTest, EveryDeckCardCarriesOverToTheSameIndex) {
  const auto& ru = TablesFor(Notation::Ru).DeckTemplate();
  const auto& en = TablesFor(Notation::En).DeckTemplate();
  for (int t = 0; t < kDeckSize; ++t) {
    const std::string code{ru[t][0], ru[t][1], ' '};
    EXPECT_EQ(TranslateTask(code, MappingTo(Notation::En)), (std::string{en[t][0], en[t][1], ' '}))
        << t;
  }
}

struct ValueCase {
  const char* name;
  std::string before;
  Notation target;
  std::string after;
};

class PowerTransitValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(PowerTransitValueTest, TranslatesTheFirstTwoCharactersOnly) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(TranslatePowerTransitValue(c.before, MappingTo(c.target)), c.after);
}

// "N/A" shows why the limit of two matters: its A is an En rank and would turn into a Cyrillic
// letter if the third character were translated too. "36" survives because 3 is in no alphabet and
// 6 is shared.
INSTANTIATE_TEST_SUITE_P(
    Values, PowerTransitValueTest,
    ::testing::Values(ValueCase{"Card", "\xD2\xE1", Notation::En, "Ad"},  // Тб
                      ValueCase{"CardBack", "Ad", Notation::Ru, "\xD2\xE1"},
                      ValueCase{"RankWildcard", "\xC4?", Notation::En, "Q?"},  // Д?
                      ValueCase{"SuitWildcard", "?h", Notation::Ru, "?\xF7"},  // ?ч
                      ValueCase{"OneCharacter", "\xD2", Notation::En, "A"},
                      ValueCase{"Empty", "", Notation::En, ""},
                      ValueCase{"Position", "36", Notation::En, "36"},
                      ValueCase{"NotApplicable", "N/A", Notation::Ru, "N/A"},
                      ValueCase{"ThirdKept", "\xD2\xE1\xEF", Notation::En, "Ad\xEF"},  // Тбп
                      ValueCase{"TypedTail", "Kh Kh", Notation::Ru, "\xCA\xF7 Kh"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NotationOfTextTest, OnlyExactRuSelectsRu) {
  EXPECT_EQ(NotationOfText("Ru"), Notation::Ru);
  // The comparison is exact, so a different case, an extra blank or a cut-off text falls back to
  // En and raises no error.
  for (const char* other : {"En", "R", "", "ru", "RU", "Ru ", " Ru", "Rus", "\xD0\xF3"})
    EXPECT_EQ(NotationOfText(other), Notation::En) << other;
  EXPECT_EQ(NotationText(Notation::Ru), "Ru");
  EXPECT_EQ(NotationText(Notation::En), "En");
}

}  // namespace
}  // namespace velkor
