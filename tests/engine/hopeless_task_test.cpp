// Tasks whose own cards forbid every result: the written-out cases, and for every task called
// hopeless, chains dealt for it of which none passes the early test.
#include "engine/hopeless_task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/deal.h"
#include "engine/early_reject.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

struct HopelessRow {
  const char* name;
  const char* task;  // En codes
  bool may;
};

class HopelessTaskTest : public ::testing::TestWithParam<HopelessRow> {};

// A random layout (the building of layouts refuses a hopeless task): the cells past the task's
// cards spread over its gaps, each gap's share drawn in turn.
std::vector<TaskCard> RandomLayout(const TaskAnalysis& a, Random& random) {
  std::vector<int> gapLength(static_cast<std::size_t>(a.GapCount) + 1, 0);
  for (int cell = 0; cell < kDeckSize - a.TaskCardCount(); ++cell)
    ++gapLength[1 + random.Draw(static_cast<std::uint32_t>(a.GapCount))];
  std::vector<TaskCard> rows = a.TaskCards;
  int position = 0, block = 0;
  for (TaskCard& row : rows) {
    for (; block < row.block; ++block) position += gapLength[static_cast<std::size_t>(block) + 1];
    row.target = position++;
  }
  return rows;
}

TEST_P(HopelessTaskTest, DecidedFromTheTasksCards) {
  const HopelessRow& row = GetParam();
  const NotationTables& tables = TablesFor(Notation::En);
  const TaskAnalysis a = AnalyseTask(row.task);
  EXPECT_EQ(MayGiveResults(a, tables), row.may);
  EXPECT_EQ(HopelessTask(row.task, tables), !row.may);
  if (row.may) return;
  // Hopeless: no chain dealt for it passes the test.
  Random random(7);
  int passed = 0;
  const int deals = 20000 / testing::kSanitizerSlowdown;
  for (int k = 0; k < deals; ++k) {
    CardChain chain;
    passed += DealFromLast(chain, RandomLayout(a, random), tables, random);
  }
  EXPECT_EQ(passed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, HopelessTaskTest,
    ::testing::Values(
        // Every layout ends in Jd Qs 9h: card 34 (Jd) and card 36 (9h) share nothing.
        HopelessRow{"FixedTailFails", "As Kd 6h ** 7c 8c ** Jd Qs 9h ", false},
        HopelessRow{"FixedTailPasses", "** Jd Qs 9d ", true}, HopelessRow{"OneGap", "** ", true},
        // Card 35 may be a spade, but card 34 meets card 36 only.
        HopelessRow{"SuitBetween", "** Jd ?s 9h ", false},
        HopelessRow{"SuitAtTheEnd", "** Jd ?s ?h ", true},
        // Every card that meets 6s is fixed to its left, and 6s stands at 34 at the latest.
        HopelessRow{"EveryMatchFixedToTheLeft", "7s 8s 9s Xs Js Qs Ks As 6d 6c 6h ** 6s ?? ?? ",
                    false},
        // The same, but 6s may also be the last card, which is never taken out.
        HopelessRow{"EveryMatchToTheLeftCardMayBeLast",
                    "7s 8s 9s Xs Js Qs Ks As 6d 6c 6h ** 6s ** ", true},
        // A card whose only possible match is the card right beside it.
        HopelessRow{"OnlyMatchBeside", "7s 8s 9s Xs Js Qs Ks As 6d 6c ** 6s 6h ?? ?? ", false},
        HopelessRow{"MatchAfterAGap", "7s 8s 9s Xs Js Qs Ks As 6d 6c ** 6s ** 6h ?? ?? ", true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
