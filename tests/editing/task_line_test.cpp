/*
 * Feeds raw lines to the parser and compares the two-character codes, the normalised text and the
 * notation that come out. The normalised text is made of slots of three characters, a code and a
 * space, and notation detection reads those slots in order. LeftOut then takes a parsed line and
 * the tables of one notation and names what has no place there. The last tests turn a task into
 * file bytes and parse it again, which must give the same text.
 */
#include "editing/task_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velkor {
namespace {

std::vector<std::string> CodesOf(const TaskLine& line) {
  std::vector<std::string> out;
  // A CardCode is two characters with no terminator, so the string is built from the characters
  // themselves and not from a pointer.
  for (const CardCode& c : line.codes) out.push_back({c[0], c[1]});
  return out;
}

TEST(TaskLineTest, ExampleLineIsPaddedAndShowsRu) {
  // «6? Тб ** Ah» without its trailing space.
  const TaskLine line = ParseTaskLine("6? \xD2\xE1 ** Ah");
  EXPECT_EQ(line.text, "6? \xD2\xE1 ** Ah ");
  EXPECT_EQ(line.notation, Notation::Ru);
  EXPECT_EQ(CodesOf(line), (std::vector<std::string>{"6?", "\xD2\xE1", "**", "Ah"}));
}

// The length is rounded up to a multiple of three: "6s 7" has four characters and gets two spaces,
// while "6s " is already whole and gets none.
TEST(TaskLineTest, PadsWithSpacesToWholeSlots) {
  EXPECT_EQ(PadToSlots(""), "");
  EXPECT_EQ(PadToSlots("6"), "6  ");
  EXPECT_EQ(PadToSlots("6s"), "6s ");
  EXPECT_EQ(PadToSlots("6s "), "6s ");
  EXPECT_EQ(PadToSlots("6s 7"), "6s 7  ");
  EXPECT_TRUE(ParseTaskLine("").codes.empty());
}

// Lines as they come from other editors, forums and the logs. Codes are written here as En, Ru
// or bytes; "left" lists what the replay in the line's notation leaves out.
struct ReadCase {
  const char* name;
  std::string line;
  std::vector<std::string> codes;
  std::optional<Notation> notation;
  std::vector<std::string> left;
};

class ReadTaskLineTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTaskLineTest, CodesNotationAndWhatIsLeftOut) {
  const ReadCase& c = GetParam();
  const TaskLine line = ParseTaskLine(c.line);
  EXPECT_EQ(CodesOf(line), c.codes);
  EXPECT_EQ(line.notation, c.notation);
  // A blank line has no notation, so some tables must be chosen for it. Ru serves, as there are no
  // codes to look up.
  EXPECT_EQ(LeftOut(line, TablesFor(c.notation.value_or(Notation::Ru))), c.left);
  // The text must be rebuilt from the codes alone, one space after each, so a piece that was
  // dropped, such as "10s", may not linger in it.
  std::string slots;
  for (const std::string& code : c.codes) slots += code + " ";
  EXPECT_EQ(line.text, slots);
}

// One byte per Cyrillic letter. As separate constants they can be joined to digits: written in one
// literal, the escape \xE1 followed by 8 would be read as a single longer escape.
const std::string kTb = "\xD2\xE1";  // Тб
const std::string k7b = "7\xE1";     // 7б
const std::string k8k = "8\xEA";     // 8к
const std::string k6p = "6\xEF";     // 6п

// Outside slot form a piece of even length is cut into pairs, so "shopping" gives sh, op, pi, ng,
// while "10s" has an odd length and is reported whole. "Garbage" still counts as En because the h
// of "sh" is an En suit in the suit's place, though "sh" is no card and stays in the left-out
// list.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadTaskLineTest,
    ::testing::Values(
        // In slot form a line reads slot by slot, as it always did: "Ah" is no Ru code.
        ReadCase{"SlotForm", "6? " + kTb + " ** Ah", {"6?", kTb, "**", "Ah"}, Notation::Ru, {"Ah"}},
        ReadCase{
            "SlotFormWithTrailingBlanks", "Ad ** 6s      ", {"Ad", "**", "6s"}, Notation::En, {}},
        ReadCase{"UnmatchedSlotsInSlotForm",
                 "zz " + kTb + " qq ** ",
                 {"zz", kTb, "qq", "**"},
                 Notation::Ru,
                 {"zz", "qq"}},
        // One double space used to hide every code after it.
        ReadCase{
            "DoubleSpace", kTb + "  " + k7b + " " + k8k + " ", {kTb, k7b, k8k}, Notation::Ru, {}},
        ReadCase{"ShiftedByALeadingSpace", " 6s 7d", {"6s", "7d"}, Notation::En, {}},
        ReadCase{"NoSpaces", k6p + k7b + k8k, {k6p, k7b, k8k}, Notation::Ru, {}},
        ReadCase{"TabsAndNoBreakSpaces", "Ad\t6s\xA0\xA0Kc", {"Ad", "6s", "Kc"}, Notation::En, {}},
        ReadCase{"OddPieceIsNamed", "Ad  10s Kc", {"Ad", "Kc"}, Notation::En, {"10s"}},
        // A log's chain line: its number goes, the brackets part the segments.
        ReadCase{"ChainLine",
                 "12. <XdJcAs><Jd><Kd>7h 9s",
                 {"Xd", "Jc", "As", "Jd", "Kd", "7h", "9s"},
                 Notation::En,
                 {}},
        ReadCase{"Garbage",
                 "my shopping list",
                 {"my", "sh", "op", "pi", "ng", "li", "st"},
                 Notation::En,
                 {"my", "sh", "op", "pi", "ng", "li", "st"}},
        ReadCase{"Blank", "   \t ", {}, std::nullopt, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TaskLineTest, ChainLineOfALogGivesItsThirtySixCards) {
  // As the logs write it, in Ru: the whole deck in DeckTemplate order, cut into segments.
  std::string chain = "1. <";
  std::vector<std::string> deck;
  for (const CardCode& c : TablesFor(Notation::Ru).DeckTemplate()) deck.push_back({c[0], c[1]});
  // The brackets close and reopen after cards 5, 10 and so on up to 35, which gives seven segments
  // of five. Card 36 stands alone in the last one, so the final bracket closes a segment that is
  // not empty.
  for (std::size_t i = 0; i < deck.size(); ++i) chain += deck[i] + (i % 5 == 4 ? "><" : "");
  chain += ">";
  const TaskLine line = ParseTaskLine(chain);
  EXPECT_EQ(CodesOf(line), deck);
  EXPECT_EQ(line.notation, Notation::Ru);
  EXPECT_TRUE(LeftOut(line, TablesFor(Notation::Ru)).empty());
  EXPECT_TRUE(HoldsAPaletteCode(line, TablesFor(Notation::Ru)));
  EXPECT_FALSE(HoldsAPaletteCode(ParseTaskLine("my shopping list"), TablesFor(Notation::En)));
}

struct DetectCase {
  const char* name;
  std::string line;
  std::optional<Notation> notation;
};

class DetectNotationTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectNotationTest, FirstTellingSlotDecides) {
  const DetectCase& c = GetParam();
  // Padding comes first because detection works on whole slots: a bare two-character code such as
  // "6\xEF" needs its space.
  EXPECT_EQ(DetectNotation(PadToSlots(c.line)), c.notation);
}

// In each slot the rank's place is looked at before the suit's, and a character tells something
// only in its own place and if one notation alone has it. X and the digits are shared, so "X? "
// decides nothing. "**Ah" is padded to "**Ah  " and read as "**A" and "h  ": the A falls on the
// separator and the h on a rank's place. The binary case gives its length, since its first byte is
// zero and would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Lines, DetectNotationTest,
    ::testing::Values(DetectCase{"Empty", "", std::nullopt},
                      DetectCase{"WildcardsAndShared", "?? ** 6? X? 9? ", std::nullopt},
                      DetectCase{"EnSuit", "Xs ", Notation::En},
                      DetectCase{"RuSuit", "6\xEF", Notation::Ru},                   // 6п
                      DetectCase{"RuKing", "\xCA? ", Notation::Ru},                  // К?
                      DetectCase{"RuClubsWildcard", "?\xEA ", Notation::Ru},         // ?к
                      DetectCase{"CapitalKingIsNoSuit", "?\xCA 6? ", std::nullopt},  // ?К
                      DetectCase{"RankBeforeSuit", "J\xEF ", Notation::En},          // Jп
                      DetectCase{"RuRankBeforeEnSuit", "\xD2s ", Notation::Ru},      // Тs
                      DetectCase{"LowerCaseRankThenSuit", "as ", Notation::En},
                      DetectCase{"FirstSlotWins", "6s \xD2\xE1 ", Notation::En},
                      DetectCase{"LaterSlotTells", "X? 7? ** \xD2\xE1 Ah ", Notation::Ru},
                      DetectCase{"MisalignedHidesTheCards", "**Ah", std::nullopt},
                      DetectCase{"BinaryBytes", std::string("\0\x01\xFF\x80\x1A", 5),
                                 std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TaskFileBytesTest, TaskThenCrLf) {
  EXPECT_EQ(TaskFileBytes(""), "\r\n");
  EXPECT_EQ(TaskFileBytes("\xD2\xE1 "), "\xD2\xE1 \r\n");
  EXPECT_EQ(TaskFileBytes("?? ** "), "?? ** \r\n");
}

TEST(TaskFileBytesTest, WrittenLineReadsBackAsTheSameTask) {
  for (const std::string task : {"\xD2\xE1 6? ?\xEF ** ", "Ad 6? ?s ** ", "?? ** 6? "}) {
    const std::string bytes = TaskFileBytes(task);
    // The two bytes cut off are the CR and LF just added. The view points into `bytes`, which
    // therefore has to outlive the parse.
    const TaskLine line = ParseTaskLine(std::string_view(bytes).substr(0, bytes.size() - 2));
    EXPECT_EQ(line.text, task);
  }
}

}  // namespace
}  // namespace velkor
