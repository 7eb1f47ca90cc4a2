/*
 * Pins down how a task text is measured, split into blocks, counted and refused. A task is a row
 * of three-byte slots, a two-character code and a separator, with "**" for a gap of open length.
 * AnalyseTask splits the text, and its result feeds both CountLayouts and CheckTask, so the
 * counting and refusal tests run through it as well.
 */
#include "engine/task_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/errors.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

std::string Slots(int count, const std::string& code) {
  std::string t;
  for (int i = 0; i < count; ++i) t += code + " ";
  return t;
}

TEST(TaskLengthTest, SlotsOrThirtySixWithAGap) {
  // A slot counts once its separator is there: "6\xEF" gives 0, with the space 1. A full gap makes
  // the length 36, while a lone "*" at the end adds nothing.
  const std::pair<std::string, int> cases[] = {
      {"", 0},        {"6\xEF ", 1},      {"6\xEF", 0},          {TB " 6? " QP " ", 3},
      {"** ", 36},    {TB " 6? ** ", 36}, {Slots(35, "??"), 35}, {Slots(36, "??"), 36},
      {TB " 6? *", 2}};
  for (const auto& [task, length] : cases) EXPECT_EQ(TaskLength(task), length) << task;
}

TEST(AnalyseTaskTest, BlocksAndOffsetsStartAtZeroInEveryBlock) {
  const TaskAnalysis a = AnalyseTask(TB " " P7 " ** " KK " 6? ** " QP " ");
  ASSERT_EQ(a.TaskCardCount(), 5);
  const int blocks[] = {0, 0, 1, 1, 2}, offsets[] = {0, 1, 0, 1, 0};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(a.TaskCards[k].block, blocks[k]) << k;
    EXPECT_EQ(a.TaskCards[k].offset, offsets[k]) << k;
  }
  EXPECT_EQ(a.GapCount, 2);
  EXPECT_EQ(a.MaxBlock, 2);
  EXPECT_EQ(a.BlockMaxOffset, (std::vector<int>{1, 1, 0}));
}

TEST(AnalyseTaskTest, EmptyBlocksAndTrailingFragment) {
  // Three gaps make four blocks. Each entry is the offset of the block's last card, so -1 marks a
  // block without cards; the final "6" is no full slot and leaves the last block empty.
  const TaskAnalysis a = AnalyseTask("** " TB " ** ** 6");
  EXPECT_EQ(a.TaskCardCount(), 1);
  EXPECT_EQ(a.BlockMaxOffset, (std::vector<int>{-1, 0, -1, -1}));
}

TEST(CountLayoutsTest, BinomialOfFreePlacesOverGaps) {
  // With f = 36 minus the cards, and g gaps after merging adjacent ones, the count is C(f + g - 1,
  // g - 1). Four cards and three gaps leave 32 free places, hence C(34, 2) = 561; without a gap
  // there is one layout.
  const std::pair<std::string, std::uint64_t> cases[] = {
      {Slots(36, "??"), 1},
      {TB " " P7 " ** ", 1},
      {"** " TB " " P7 " ", 1},
      {"** ", 1},
      {"** " TB " ** ", 36},
      {"** " TB " ** " P7 " ", 35},
      {TB " ** " P7 " ** " KK " ", 34},
      {TB " ** " P7 " ** " KK " ** " TCH " ", 561},
      {TB " ** " P7 " ** " KK " ** " TCH " ** 6\xEF ** 8\xE1 ** 9\xEA ", 278256},
      {TB " ** ** " P7 " ", 1},  // adjacent gaps count as one
      {"** ** " TB " ** ", 36},
  };
  for (const auto& [task, count] : cases) EXPECT_EQ(CountLayouts(AnalyseTask(task)), count) << task;
}

TEST(CountLayoutsTest, LargestCountPassesThirtyTwoBits) {
  // 18 cards between 19 gaps: C(36, 18) layouts, the most a task of at most 36 cards has.
  std::string task = "** ";
  for (int i = 0; i < 18; ++i) task += "?? ** ";
  EXPECT_EQ(CountLayouts(AnalyseTask(task)), 9075135300u);
}

struct RefusedCase {
  const char* name;
  std::string task;
  const char* messagePart;
};

class CheckTaskTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CheckTaskTest, RefusesWithAReason) {
  const RefusedCase& c = GetParam();
  try {
    CheckTask(AnalyseTask(c.task), TablesFor(Notation::Ru));
    FAIL() << "accepted " << c.name;
  } catch (const TaskRefused& e) {
    EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
  }
}

// Twenty gaps after twenty open cards leave 16 free places, so C(35, 19) = 4059928950 layouts.
std::string ManyGaps(int gaps) {
  std::string t;
  for (int i = 0; i < gaps; ++i) t += "?? ** ";
  return t;
}

// A rank has four cards and a suit nine, so five "6?" or ten of one suit fail by themselves. Nine
// of a suit and four "6?" each pass alone, but the nine already take that suit's six, leaving
// three sixes for four slots.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CheckTaskTest,
    ::testing::Values(RefusedCase{"MoreThan36Cards", Slots(37, "??") + "** ", "37 task cards"},
                      RefusedCase{"MoreThan100Rows", Slots(101, "??"), "101 task cards"},
                      RefusedCase{"MoreThan100Gaps", Slots(101, "**"), "101 gaps"},
                      RefusedCase{"CardTwice", TB " ** " TB " ", "\"" TB "\" stands twice"},
                      RefusedCase{"FiveSixes", Slots(5, "6?") + "** ", "\"6?\""},
                      RefusedCase{"TenSpades", Slots(10, QP) + "** ", "\"" QP "\""},
                      RefusedCase{"SpadesAgainstSixes", Slots(9, QP) + Slots(4, "6?") + "** ",
                                  "no deal can fit"},
                      RefusedCase{"OtherNotation", "Ad ** ", "\"Ad\" is no card"},
                      RefusedCase{"BrokenCode", "6* ** ", "\"6*\""},
                      RefusedCase{"TooManyLayouts", ManyGaps(20), "block layouts"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CheckTaskTest, AcceptsTasksThatADealCanFit) {
  // Near misses of the refusals: nine of one suit still leave three sevens, just enough for three
  // "7?".
  const std::string ok[] = {"** ", Slots(36, "??"), Slots(8, QP) + Slots(3, "6?") + "** ",
                            Slots(9, QP) + Slots(3, "7?") + "** ", TB " ** " KK " 6? ?\xE1 "};
  for (const std::string& task : ok)
    EXPECT_NO_THROW(CheckTask(AnalyseTask(task), TablesFor(Notation::Ru))) << task;
}

}  // namespace
}  // namespace velkor
