// A random step deals its chains in runs inside the engine, up to the first result: every step
// must stand as dealing them one by one through the step leaves it, whatever the shuffle and
// wherever the automatic clearing falls.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "search/deal_source.h"
#include "search/search_step.h"
#include "search/whole_number.h"
#include "tests/search/search_support.h"

namespace velkor {
namespace {

// The random step's source as one that cannot hand out runs: each chain asked for on its own.
class OneByOne final : public DealSource {
 public:
  OneByOne(Engine& engine, FrontEnd& frontEnd) : deals_(engine, frontEnd) {}
  bool Prepare(const std::string& task) override { return deals_.Prepare(task); }
  DealScope Begin() override { return deals_.Begin(); }
  bool Next() override { return deals_.Next(); }
  bool Deal() override { return deals_.Deal(); }

 private:
  RandomDeals deals_;
};

struct Searcher {
  Searcher(Shuffle shuffle, const char* threshold) {
    engine.SetNotation(Notation::En);
    engine.SetShuffle(shuffle);
    frontEnd.texts[Setting::Edit1] = "As ** 7? ** ?s ";
    frontEnd.texts[Setting::ComboBox1] = "99";  // every result passes
    frontEnd.texts[Setting::ComboBox2] = threshold;
    frontEnd.ticks[Check::CheckBox3] = true;
  }
  Engine engine{77, UnlistedLayouts{}};
  testing::FakeFrontEnd frontEnd;
  Search search{engine, frontEnd};
};

struct RunCase {
  const char* name;
  Shuffle shuffle;
  const char* threshold;
  int steps;
};

class RandomRunsTest : public ::testing::TestWithParam<RunCase> {
 protected:
  testing::ScratchWorkDir dir;
};

TEST_P(RandomRunsTest, RunsLeaveEveryStepAsOneByOne) {
  const RunCase& c = GetParam();
  Searcher runs(c.shuffle, c.threshold), one(c.shuffle, c.threshold);
  const int steps = c.steps / testing::kSanitizerSlowdown;
  int found = 0;
  for (int step = 1; step <= steps; ++step) {
    runs.search.SearchStep();
    OneByOne source(one.engine, one.frontEnd);
    one.search.Step(source);
    found += runs.search.StepFound();
    ASSERT_EQ(runs.search.AllTriedCount(), one.search.AllTriedCount()) << "step " << step;
    ASSERT_EQ(runs.search.TriedCount(), one.search.TriedCount()) << "step " << step;
    ASSERT_EQ(runs.search.StepFound(), one.search.StepFound()) << "step " << step;
    ASSERT_EQ(runs.frontEnd.clearings, one.frontEnd.clearings) << "step " << step;
    ASSERT_EQ(runs.frontEnd.List(ResultList::ListBox1), one.frontEnd.List(ResultList::ListBox1))
        << "step " << step;
  }
  EXPECT_GT(found, 0);
  EXPECT_GT(found, steps / 20) << "steps found in both ways";
  EXPECT_EQ(runs.frontEnd.List(ResultList::ListBox2), one.frontEnd.List(ResultList::ListBox2));
  const StatSnapshot a = runs.search.Stats().Snapshot(), b = one.search.Stats().Snapshot();
  EXPECT_EQ(a.counts.deals, b.counts.deals);
  EXPECT_EQ(a.counts.results, b.counts.results);
  EXPECT_EQ(a.counts.f, b.counts.f);
  // The next chain dealt is the same too.
  EXPECT_EQ(runs.engine.RandomSource().Draw(1000000), one.engine.RandomSource().Draw(1000000));
}

INSTANTIATE_TEST_SUITE_P(
    Shuffles, RandomRunsTest,
    ::testing::Values(RunCase{"EarlyNoClearing", Shuffle::Early, "100000000", 400},
                      RunCase{"EarlyClearingAtEveryDeal", Shuffle::Early, "0", 200},
                      RunCase{"EarlyClearingInsideSteps", Shuffle::Early, "77", 400},
                      RunCase{"UniformClearingInsideSteps", Shuffle::Uniform, "333", 200},
                      RunCase{"SwapsClearingInsideSteps", Shuffle::Swaps, "333", 20}),
    [](const auto& p) { return std::string(p.param.name); });

// A threshold that is no number ends every step at its first chain, counted but not dealt: the
// random stream stands where one by one leaves it.
TEST(RandomRunsTest, BadThresholdCountsTheFirstChainAndDealsNothing) {
  testing::ScratchWorkDir dir;
  Searcher runs(Shuffle::Early, "many"), one(Shuffle::Early, "many");
  for (int step = 1; step <= 3; ++step) {
    EXPECT_THROW(runs.search.SearchStep(), SettingError);
    OneByOne source(one.engine, one.frontEnd);
    EXPECT_THROW(one.search.Step(source), SettingError);
    EXPECT_EQ(runs.search.TriedCount(), step);
    EXPECT_EQ(one.search.TriedCount(), step);
  }
  for (Searcher* s : {&runs, &one}) s->frontEnd.texts[Setting::ComboBox2] = "100000000";
  for (int step = 1; step <= 50; ++step) {
    runs.search.SearchStep();
    OneByOne source(one.engine, one.frontEnd);
    one.search.Step(source);
    ASSERT_EQ(runs.search.TriedCount(), one.search.TriedCount()) << "step " << step;
    ASSERT_EQ(runs.frontEnd.List(ResultList::ListBox1), one.frontEnd.List(ResultList::ListBox1))
        << "step " << step;
  }
}

}  // namespace
}  // namespace velkor
