// Tasks whose own cards forbid every result: the written-out cases, and for every task called
// hopeless, chains dealt for it of which none passes the early test.
#include "engine/hopeless_task.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/deal.h"
#include "engine/early_reject.h"
#include "engine/enumeration.h"
#include "engine/errors.h"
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
        HopelessRow{"MatchAfterAGap", "7s 8s 9s Xs Js Qs Ks As 6d 6c ** 6s ** 6h ?? ?? ", true},
        // 9s and 6d are left for the two "??": 9s would meet Qs or 9h from either place, 6d
        // from neither, and one of them is card 34 or card 33.
        HopelessRow{"OneCardForTwoPlaces",
                    "9d Xh As Qh Js 6h Xc 7h 8c Qc 9c Jd Xs Kc Qd 7c Kd 6c 8d 7d Ac Jc Kh 8s 8h 6s "
                    "Xd Ad 7s Jh Ah Ks ?? ?? Qs 9h ",
                    false}),
    [](const auto& p) { return std::string(p.param.name); });

// A uniform chain, by Fisher-Yates.
CardChain UniformChain(Random& random) {
  CardChain chain;
  InitChain(chain);
  for (int p = kDeckSize; p > 1; --p)
    std::swap(chain[p], chain[1 + static_cast<int>(random.Draw(static_cast<std::uint32_t>(p)))]);
  return chain;
}

// A task that `chain` fits (En codes): each position its card, a wildcard of its rank or suit,
// "??", or a cell of a gap; now and then an empty gap between two slots. `fixedShare` of the
// positions keep their card.
std::string TaskOf(const CardChain& chain, double fixedShare, Random& random) {
  const NotationTables& t = TablesFor(Notation::En);
  auto chance = [&](double share) { return random.Draw(1000) < share * 1000; };
  std::string task;
  bool inGap = false;
  for (int p = 1; p <= kDeckSize; ++p) {
    if (chance(0.15)) {
      if (!inGap) task += "** ";
      inGap = true;
      continue;
    }
    if (!inGap && p > 1 && chance(0.03)) task += "** ";
    inGap = false;
    const CardCode code = t.Code(chain[p]);
    if (chance(fixedShare)) {
      AppendCode(task, code);
    } else {
      switch (random.Draw(3)) {
        case 0:
          AppendCode(task, {code[0], '?'});
          break;
        case 1:
          AppendCode(task, {'?', code[1]});
          break;
        default:
          task += "??";
          break;
      }
    }
    task += ' ';
  }
  return task;
}

// The decision is a relaxation: every task that some chain passing the early test fits must be
// let through. Tasks made from such chains, from few fixed cards to nearly all, where a decision
// that takes too much for granted (a place too near, a gap where there is none, the last two
// cards tested) refuses some of them.
TEST(HopelessTaskSoundnessTest, NeverRefusesATaskThatAPassingChainFits) {
  const NotationTables& tables = TablesFor(Notation::En);
  Random random(2026);
  int tasks = 0, checked = 0;
  const int wanted = 4000 / testing::kSanitizerSlowdown;
  while (tasks < wanted) {
    const CardChain chain = UniformChain(random);
    if (!MayFoldDownToTwo(chain)) continue;
    for (const double fixedShare : {0.3, 0.8, 0.97}) {
      ++tasks;
      const std::string task = TaskOf(chain, fixedShare, random);
      const TaskAnalysis a = AnalyseTask(task);
      try {
        CheckTask(a, tables, false);
      } catch (const TaskRefused&) {
        continue;
      }
      ++checked;
      ASSERT_TRUE(MayGiveResults(a, tables)) << task << "\nis fitted by\n"
                                             << testing::TextOf(chain, Notation::En);
    }
  }
  EXPECT_GT(checked, tasks * 9 / 10);  // the tasks were the decision's to judge
}

// Where a task has few chains the decision is exact: the same as dealing every chain.
TEST(HopelessTaskSoundnessTest, ExactOnTasksOfFewChains) {
  const NotationTables& tables = TablesFor(Notation::En);
  Random random(99);
  int tasks = 0, hopeless = 0;
  const int wanted = 400 / testing::kSanitizerSlowdown;
  while (tasks < wanted) {
    // Half of them from chains that pass, which give tasks that may give results.
    const CardChain source = UniformChain(random);
    if (tasks % 2 == 0 && !MayFoldDownToTwo(source)) continue;
    const std::string task = TaskOf(source, 0.9, random);
    const TaskAnalysis a = AnalyseTask(task);
    try {
      CheckTask(a, tables, false);
    } catch (const TaskRefused&) {
      continue;
    }
    const FitPattern pattern(a, tables);
    if (CountChains(pattern).approx > 2000) continue;
    ++tasks;
    bool passes = false;
    ChainEnumerator every(pattern);
    while (!passes && every.Next()) {
      CardChain chain;
      for (int p = 1; p <= kDeckSize; ++p)
        chain[p] = every.Cards()[static_cast<std::size_t>(p - 1)];
      passes = MayFoldDownToTwo(chain);
    }
    hopeless += !passes;
    ASSERT_EQ(MayGiveResults(a, tables), passes) << task;
  }
  EXPECT_GT(hopeless, wanted / 5);  // both answers were asked for
  EXPECT_LT(hopeless, wanted * 4 / 5);
}

// And the other way, on tasks made from chains that fail the test: any it calls hopeless gives
// no chain that passes.
TEST(HopelessTaskSoundnessTest, RefusedTasksDealNoPassingChain) {
  const NotationTables& tables = TablesFor(Notation::En);
  Random random(36);
  int refused = 0;
  const int wanted = 1000 / testing::kSanitizerSlowdown;
  for (int k = 0; refused < wanted && k < 100 * wanted; ++k) {
    const CardChain chain = UniformChain(random);
    if (MayFoldDownToTwo(chain)) continue;
    const std::string task = TaskOf(chain, 0.9, random);
    if (!HopelessTask(task, tables)) continue;
    ++refused;
    const TaskAnalysis a = AnalyseTask(task);
    for (int deal = 0; deal < 50; ++deal) {
      CardChain dealt;
      ASSERT_FALSE(DealFromLast(dealt, RandomLayout(a, random), tables, random)) << task;
    }
  }
  EXPECT_EQ(refused, wanted);
}

}  // namespace
}  // namespace velkor
