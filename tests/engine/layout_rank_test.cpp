/*
 * Checks that a layout worked out from its index is the same as the line a full listing would hold
 * at that place. Small tasks are built into a file by Layouts and compared line by line with what
 * LayoutRanks gives. Tasks with billions of layouts are checked by count, order and end points
 * instead. The last tests run Layouts with and without a file from equal seeds, so that both must
 * draw alike.
 */
#include "engine/layout_rank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/layouts.h"
#include "engine/progress.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

// Keeps the CR LF on each line, so that the comparison covers the line ends too; a tail without
// one is marked and can match no listed layout.
std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t from = 0, at; from < text.size(); from = at + 2) {
    at = text.find("\r\n", from);
    if (at == std::string::npos) {
      lines.push_back(text.substr(from) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(from, at - from + 2));
  }
  return lines;
}

// Every task of up to seven blocks and gaps ("C" a block, "G" a gap), adjacent gaps included;
// the blocks take 1, 3, 2, 1, 3, ... cards.
std::vector<std::string> SmallTasks() {
  std::vector<std::string> tasks;
  for (int length = 1; length <= 7; ++length)
    for (int bits = 0; bits < (1 << length); ++bits) {
      std::string task;
      int blocks = 0;
      bool gap = false;
      for (int k = 0; k < length; ++k) {
        if (bits & (1 << k)) {
          task += "** ";
          gap = true;
        } else {
          for (int c = 0; c < 1 + (blocks * 2) % 3; ++c) task += "?? ";
          ++blocks;
        }
      }
      // Without a gap the task would have at most 13 cards, too few to fill the 36 places.
      if (gap) tasks.push_back(task);
    }
  return tasks;
}

std::string ListedFile(const std::string& task, const testing::ScratchDir& dir) {
  Layouts listed(dir.Path() / "variants");
  SilentProgress progress;
  Random random(1);
  listed.BuildVariants(task, TablesFor(Notation::Ru), progress, random);
  return testing::ReadFile(dir.Path() / "variants");
}

// The counts are asserted first, so the loop asks for no index past the last layout. Index k
// counts from 0 and stands for line k + 1.
void ExpectEveryLineAsListed(const std::string& task, const testing::ScratchDir& dir) {
  SCOPED_TRACE(task);
  const std::vector<std::string> lines = FileLines(ListedFile(task, dir));
  const TaskAnalysis analysis = AnalyseTask(task);
  const LayoutRanks ranks(analysis);
  ASSERT_EQ(ranks.Count(), lines.size());
  ASSERT_EQ(ranks.Count(), CountLayouts(analysis));
  for (std::size_t k = 0; k < lines.size(); ++k)
    ASSERT_EQ(LayoutLineText(ranks.Unrank(k)) + "\r\n", lines[k]) << "line " << k + 1;
}

TEST(LayoutRanksTest, EveryIndexGivesTheLineOfTheFile) {
  const testing::ScratchDir dir;
  for (const std::string& task : SmallTasks()) ExpectEveryLineAsListed(task, dir);
}

// The first card is fixed at 0 and the last at 35, so five cards choose among 34 places: C(34,5) =
// 278256 lines.
TEST(LayoutRanksTest, EveryIndexOfSevenCardsAndSixGapsGivesTheLineOfTheFile) {
  const testing::ScratchDir dir;
  ExpectEveryLineAsListed(TB " ** " P7 " ** " KK " ** " TCH " ** 6\xEF ** 8\xE1 ** 9\xEA ", dir);
}

// 17 single cards between 17 gaps, two of them side by side: the task of many layouts.
std::string SeventeenGaps(bool endWithGap) {
  std::string task;
  for (int k = 0; k < 17; ++k) task += k == 0 ? "?? " : k == 16 ? "** ** ?? " : "** ?? ";
  return endWithGap ? task.substr(0, task.size() - 3) + "?? ** " : task;
}

TEST(LayoutRanksTest, CountsPastThe32BitLimitAndUnranksInOrder) {
  for (bool endWithGap : {false, true}) {
    SCOPED_TRACE(endWithGap);
    const TaskAnalysis a = AnalyseTask(SeventeenGaps(endWithGap));
    const LayoutRanks ranks(a);
    const auto count = ranks.Count();
    ASSERT_TRUE(count);
    EXPECT_EQ(count, CountLayouts(a));
    // With the last card fixed, 15 cards choose among 34 places: C(34,15) = 1855967520. With the
    // gap at the end, 16 cards choose among 35: C(35,16) = 4059928950, which no longer fits a
    // signed 32-bit int.
    EXPECT_EQ(*count, endWithGap ? 4059928950u : 1855967520u);
    // Dictionary order of the starts, each layout fitting the task.
    std::vector<LayoutTriple> before;
    // The indices must rise strictly, because each layout is compared with the one before it.
    for (std::uint64_t k : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, *count / 3,
                            *count / 3 + 1, *count / 2, *count - 2, *count - 1}) {
      const auto layout = ranks.Unrank(k);
      EXPECT_NO_THROW(CheckLayoutFits(layout, a, "variants", "layout " + std::to_string(k)));
      if (!before.empty()) {
        // Vectors compare element by element from the front, which is the dictionary order wanted
        // here.
        std::vector<int> x, y;
        for (std::size_t j = 0; j < layout.size(); ++j) {
          x.push_back(before[j].start);
          y.push_back(layout[j].start);
        }
        EXPECT_LT(x, y) << k;
      }
      before = layout;
    }
    // The first layout packs the cards from the left, the last one against the end; the empty
    // block between the adjacent gaps keeps its packed start.
    EXPECT_EQ(ranks.Unrank(0)[1].start, 1);
    // In the last layout the 16 cards after the first fill places 20 to 35 in both tasks, so block
    // 1 starts at 20 and block 15 at 34.
    EXPECT_EQ(ranks.Unrank(*count - 1)[1].start, 20);
    EXPECT_EQ(ranks.Unrank(*count - 1)[15].start, 34);
    EXPECT_EQ(ranks.Unrank(0)[16].start, 16);
    EXPECT_EQ(ranks.Unrank(*count - 1)[16].start, 16);
  }
}

class UnlistedLayoutsTest : public ::testing::Test {
 protected:
  std::vector<int> Targets(const Layouts& l) {
    std::vector<int> t;
    for (const TaskCard& row : l.TaskCards()) t.push_back(row.target);
    return t;
  }
  testing::ScratchDir dir;
  SilentProgress progress;
};

// The same seed draws the same layouts, with or without the file, and leaves the random source
// in the same state, so that the deals after the draws are the same too.
TEST_F(UnlistedLayoutsTest, SameDrawsAsTheFile) {
  for (const std::string& task : {std::string(TB " ** " P7 " ** " KK " ** " TCH " "),
                                  std::string("** ?? ** ** ?? ?? ** "), std::string("** ")}) {
    SCOPED_TRACE(task);
    Layouts listed(dir.Path() / "variants");
    Layouts unlisted{UnlistedLayouts{}};
    Random a(77), b(77);
    listed.BuildVariants(task, TablesFor(Notation::Ru), progress, a);
    unlisted.BuildVariants(task, TablesFor(Notation::Ru), progress, b);
    EXPECT_EQ(unlisted.VariantCount(), listed.VariantCount());
    // The first round compares the draw made by the build itself, the later ones those of
    // PickVariant.
    for (int step = 0; step < 40; ++step) {
      ASSERT_EQ(unlisted.ChosenVariant(), listed.ChosenVariant());
      ASSERT_EQ(Targets(unlisted), Targets(listed));
      listed.PickVariant(a);
      unlisted.PickVariant(b);
    }
    // Equal next numbers show that both ways took the same amount from the random source.
    EXPECT_EQ(a.Next64(), b.Next64());
  }
}

TEST_F(UnlistedLayoutsTest, TakesTasksTooLargeToListWithoutAFile) {
  const std::string task = SeventeenGaps(true);
  Layouts listed(dir.Path() / "variants");
  Random random(5);
  EXPECT_THROW(listed.BuildVariants(task, TablesFor(Notation::Ru), progress, random), TaskRefused);

  Layouts unlisted{UnlistedLayouts{}};
  unlisted.BuildVariants(task, TablesFor(Notation::Ru), progress, random);
  EXPECT_EQ(unlisted.LayoutCount(), 4059928950u);
  EXPECT_TRUE(unlisted.FilePath().empty());
  bool pastInt = false;
  for (int k = 0; k < 50; ++k) {
    unlisted.PickVariant(random);
    ASSERT_GE(unlisted.ChosenLine(), 1u);
    ASSERT_LE(unlisted.ChosenLine(), unlisted.LayoutCount());
    // About 47 percent of the layouts lie above 2147483647, so fifty even draws would hardly miss
    // them all.
    pastInt |= unlisted.ChosenLine() > 2147483647u;
    const auto t = Targets(unlisted);
    for (std::size_t i = 1; i < t.size(); ++i) ASSERT_LT(t[i - 1], t[i]);
    ASSERT_EQ(t.front(), 0);
    ASSERT_LE(t.back(), 35);
  }
  EXPECT_TRUE(pastInt) << "the draw reaches the layouts above 2^31";
}

}  // namespace
}  // namespace velkor
