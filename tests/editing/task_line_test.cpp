#include "editing/task_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velkor {
namespace {

std::vector<std::string> CodesOf(const TaskLine& line) {
  std::vector<std::string> out;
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

TEST(TaskLineTest, PadsWithSpacesToWholeSlots) {
  EXPECT_EQ(PadToSlots(""), "");
  EXPECT_EQ(PadToSlots("6"), "6  ");
  EXPECT_EQ(PadToSlots("6s"), "6s ");
  EXPECT_EQ(PadToSlots("6s "), "6s ");
  EXPECT_EQ(PadToSlots("6s 7"), "6s 7  ");
  EXPECT_TRUE(ParseTaskLine("").codes.empty());
}

TEST(TaskLineTest, CodesOfMisalignedSlotsAreKeptAsTheyFall) {
  const TaskLine line = ParseTaskLine(" 6s 7d");
  EXPECT_EQ(CodesOf(line), (std::vector<std::string>{" 6", " 7"}));
  EXPECT_EQ(line.notation, std::nullopt);
}

struct DetectCase {
  const char* name;
  std::string line;
  std::optional<Notation> notation;
};

class DetectNotationTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectNotationTest, FirstTellingSlotDecides) {
  const DetectCase& c = GetParam();
  EXPECT_EQ(DetectNotation(PadToSlots(c.line)), c.notation);
}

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
    const TaskLine line = ParseTaskLine(std::string_view(bytes).substr(0, bytes.size() - 2));
    EXPECT_EQ(line.text, task);
  }
}

}  // namespace
}  // namespace velkor
