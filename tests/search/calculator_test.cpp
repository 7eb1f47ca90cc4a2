/*
 * Drives Calculator through fake front ends to check when layouts are built, shared, dropped and
 * removed from disk, and what survives each change. Step works on the task in the front end's
 * Edit1 text, but once layouts are ready an edit takes effect only after TaskChanged. A calculator
 * either builds its own layouts or takes another's through ShareLayouts, which has to follow that
 * other's BuildLayouts. Tests that build into a folder declare the scratch folder ahead of the
 * calculators, so that it outlives them.
 */
#include "search/calculator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "search/plain_front_end.h"
#include "tests/search/search_support.h"

namespace velkor {
namespace {

using testing::FakeFrontEnd;

// The two tasks differ in their number of layouts, 36 here and 561 for kFourCards, so a count
// tells which of them was built.
const std::string kOneCard = "** \xD2\xE1 ** ";  // ** Тб **
const std::string kFourCards =
    "\xD2\xE1 ** 7\xEF ** \xCA\xEA ** \xD2\xF7 ";  // Тб ** 7п ** Кк ** Тч

// Counts the builds that show their progress (the window's, into a file).
class CountingFrontEnd : public FakeFrontEnd {
 public:
  Progress& BuildProgress() override { return progress_; }
  int Builds() const { return progress_.shows; }

 private:
  struct Shows : SilentProgress {
    void Show() override { ++shows; }
    int shows = 0;
  } progress_;
};

// A run's searchers write to logs that the run opens; these open none.
void NoLogs(FakeFrontEnd& fe) {
  fe.ticks[Check::CheckBox1] = fe.ticks[Check::CheckBox2] = false;
}

// The number of layouts of a task, from a calculator that builds nothing else.
std::int64_t LayoutsOf(const std::string& task) {
  PlainFrontEnd fe;
  SharedResults shared;
  // Made with SharedResults, the reference leaves no "variants" in the folder, as
  // SharedLayoutsAreTheBuildersOwn checks, and so cannot disturb the file of the calculator under
  // test.
  Calculator reference(fe, shared, 1);
  SilentProgress progress;
  reference.BuildLayouts(task, progress);
  return reference.VariantCount();
}

// How a front end comes by its layouts: the window's first step builds them into its file; a
// searcher of a command-line run takes those that the run's first searcher counted.
enum class Door { Window, SharedRun };

struct TaskChange {
  const char* name;
  Door door;
  const std::string* nextTask;  // the front end's task after the change
  bool told;                    // the front end calls TaskChanged
};

class TaskChangeTest : public ::testing::TestWithParam<TaskChange> {
 protected:
  // The calculator under test, its layouts those of kOneCard.
  Calculator& WithLayouts() {
    fe.texts[Setting::Edit1] = kOneCard;
    NoLogs(fe);
    if (GetParam().door == Door::Window) {
      window = std::make_unique<Calculator>(fe, 5);
      window->Step();
      return *window;
    }
    first = std::make_unique<Calculator>(fe, shared, 5);
    second = std::make_unique<Calculator>(fe, shared, 6);
    SilentProgress progress;
    first->BuildLayouts(kOneCard, progress);
    // Sharing has to wait for the build above. From here on the second calculator is the one under
    // test, and after a told change it has to come by the new task's layouts in its own Step.
    second->ShareLayouts(*first);
    return *second;
  }

  // Members are destroyed in reverse order: the calculators go first, while the front end, the
  // shared results and the folder still exist.
  testing::ScratchWorkDir dir;
  CountingFrontEnd fe;
  SharedResults shared;
  std::unique_ptr<Calculator> window, first, second;
};

TEST_P(TaskChangeTest, ChangedTaskIsBuiltAnewAtTheNextStep) {
  const TaskChange& c = GetParam();
  Calculator& calculator = WithLayouts();
  const Layouts& layouts = calculator.EngineState().TaskLayouts();
  ASSERT_TRUE(layouts.VariantsReady());
  ASSERT_EQ(layouts.VariantCount(), LayoutsOf(kOneCard));
  const int builds = fe.Builds();

  fe.texts[Setting::Edit1] = *c.nextTask;
  if (c.told) calculator.TaskChanged();
  // Being told drops the old layouts at once, while an untold edit leaves them ready and the next
  // Step goes on with the old task.
  EXPECT_EQ(layouts.VariantsReady(), !c.told);
  calculator.Step();

  EXPECT_TRUE(layouts.VariantsReady());
  EXPECT_EQ(layouts.VariantCount(), LayoutsOf(c.told ? *c.nextTask : kOneCard));
  if (c.door == Door::Window) {
    // When the same text is entered again the layout count is 36 before and after, so this tally
    // is what shows exactly one fresh build.
    EXPECT_EQ(fe.Builds(), builds + (c.told ? 1 : 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Doors, TaskChangeTest,
    ::testing::Values(TaskChange{"WindowNewTask", Door::Window, &kFourCards, true},
                      TaskChange{"WindowSameTextAgain", Door::Window, &kOneCard, true},
                      TaskChange{"WindowUntold", Door::Window, &kFourCards, false},
                      TaskChange{"WindowNoChange", Door::Window, &kOneCard, false},
                      TaskChange{"SharedRunNewTask", Door::SharedRun, &kFourCards, true},
                      TaskChange{"SharedRunUntold", Door::SharedRun, &kFourCards, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CalculatorTest, SharedLayoutsAreTheBuildersOwn) {
  testing::ScratchWorkDir dir;
  FakeFrontEnd fe;
  fe.texts[Setting::Edit1] = kFourCards;
  NoLogs(fe);
  SharedResults shared;
  Calculator first(fe, shared, 11), second(fe, shared, 12);
  SilentProgress progress;
  first.BuildLayouts(kFourCards, progress);
  second.ShareLayouts(first);
  const Layouts& built = first.EngineState().TaskLayouts();
  const Layouts& taken = second.EngineState().TaskLayouts();
  EXPECT_TRUE(taken.VariantsReady());
  EXPECT_EQ(taken.LayoutCount(), built.LayoutCount());
  EXPECT_EQ(taken.ChosenLine(), built.ChosenLine());
  EXPECT_EQ(taken.TaskCards().size(), built.TaskCards().size());
  // Searching with them neither builds nor writes a file.
  for (int k = 0; k < 3; ++k) second.Step();
  EXPECT_EQ(taken.LayoutCount(), built.LayoutCount());
  // Neither first's build nor second's steps may leave a file, since both calculators were made
  // with SharedResults.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "variants"));
  EXPECT_EQ(second.SearchState().AllTriedCount(), first.SearchState().AllTriedCount())
      << "the run's tally is shared";
}

// What of the statistics a change leaves.
enum class Kept { Nothing, DealsOnly, Everything };

struct StatisticsChange {
  const char* name;
  std::function<void(Calculator&)> change;
  Kept kept;
};

class StatisticsChangeTest : public ::testing::TestWithParam<StatisticsChange> {};

TEST_P(StatisticsChangeTest, ChangesStartTheirShareOfTheStatisticsAgain) {
  testing::ScratchWorkDir dir;
  FakeFrontEnd fe;
  fe.texts[Setting::Edit1] = kOneCard;
  Calculator calculator(fe, 3);
  for (int k = 0; k < 3; ++k) calculator.Step();
  // The counts are copied before the change, and both must be above zero, or a cleared figure
  // could not be told from a kept one.
  const StatCounts before = calculator.Stats().Snapshot().counts;
  ASSERT_GT(before.deals, 0u);
  ASSERT_GT(before.filterDeals, 0u);
  GetParam().change(calculator);
  const StatCounts after = calculator.Stats().Snapshot().counts;
  const Kept kept = GetParam().kept;
  EXPECT_EQ(after.deals, kept == Kept::Nothing ? 0u : before.deals);
  EXPECT_EQ(after.filterDeals, kept == Kept::Everything ? before.filterDeals : 0u);
}

// A new calculator already uses Ru, so SameNotation shows that SetNotation clears the statistics
// even without a switch. FiltersChanged resets filterDeals but not deals; clearing the results or
// seeding touches neither.
INSTANTIATE_TEST_SUITE_P(
    Changes, StatisticsChangeTest,
    ::testing::Values(
        StatisticsChange{"TaskChanged", [](Calculator& c) { c.TaskChanged(); }, Kept::Nothing},
        StatisticsChange{"OtherNotation", [](Calculator& c) { c.SetNotation(Notation::En); },
                         Kept::Nothing},
        StatisticsChange{"SameNotation", [](Calculator& c) { c.SetNotation(Notation::Ru); },
                         Kept::Nothing},
        StatisticsChange{"ScopeChanged", [](Calculator& c) { c.ScopeChanged(); }, Kept::Nothing},
        StatisticsChange{"FiltersChanged", [](Calculator& c) { c.FiltersChanged(); },
                         Kept::DealsOnly},
        StatisticsChange{"ClearResults", [](Calculator& c) { c.ClearResults(); }, Kept::Everything},
        StatisticsChange{"Seed", [](Calculator& c) { c.Seed(9); }, Kept::Everything}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CalculatorTest, NotationSwitchesTheTables) {
  FakeFrontEnd fe;
  SharedResults shared;
  Calculator calculator(fe, shared, 1);
  EXPECT_EQ(calculator.Tables().NotationId(), Notation::Ru);
  calculator.SetNotation(Notation::En);
  EXPECT_EQ(calculator.Tables().NotationId(), Notation::En);
  // Compares addresses: calculator and engine must refer to one table object, so that a switch
  // cannot reach one without the other.
  EXPECT_EQ(&calculator.Tables(), &calculator.EngineState().Tables());
}

// The first result's chain line of a calculator with this seed, from a fresh build.
std::string FirstChain(Calculator& calculator, FakeFrontEnd& fe) {
  // A line left from an earlier call would end the loop before any step. The loop has no step
  // limit and relies on the task yielding a result.
  fe.ClearLists();
  while (fe.List(ResultList::ListBox1).empty()) calculator.Step();
  return fe.List(ResultList::ListBox1).back();
}

TEST(CalculatorTest, SeedRepeatsTheDeals) {
  testing::ScratchWorkDir dir;
  FakeFrontEnd a, b;
  a.texts[Setting::Edit1] = b.texts[Setting::Edit1] = kOneCard;
  // Separate file names keep the twins from replacing each other's layouts in the one folder,
  // which would make a draw fail with IoError.
  Calculator first(a, 42, "variants-a"), twin(b, 42, "variants-b");
  const std::string line = FirstChain(first, a);
  EXPECT_EQ(FirstChain(twin, b), line) << "one seed, one stream";

  // Seeding comes before the next Step, which both builds and searches. Without TaskChanged there
  // would be no build, and the search would start at another point of the stream than in a fresh
  // calculator. Chain lines are compared whole, number included, so the results are cleared too.
  first.Seed(42);
  first.TaskChanged();  // the build draws its layout from the stream too
  first.ClearResults();
  EXPECT_EQ(FirstChain(first, a), line) << "seeding again starts the stream again";

  first.Seed(43);
  first.TaskChanged();
  first.ClearResults();
  EXPECT_NE(FirstChain(first, a), line);
}

// Which "variants" Close removes.
struct Closing {
  const char* name;
  bool builds;  // the calculator closed builds the file itself (or takes it from another)
  bool removed;
};

class CloseTest : public ::testing::TestWithParam<Closing> {};

TEST_P(CloseTest, CloseRemovesOnlyTheFileItWrote) {
  testing::ScratchWorkDir dir;
  const std::filesystem::path file = dir.Path() / "variants";
  FakeFrontEnd fe;
  fe.texts[Setting::Edit1] = kOneCard;
  // Both calculators are given the same file name, so the name cannot tell whose file it is; only
  // the one that built it may remove it.
  Calculator builder(fe, 1, "variants"), taker(fe, 2, "variants");
  SilentProgress progress;
  builder.BuildLayouts(kOneCard, progress);
  ASSERT_TRUE(std::filesystem::exists(file));
  if (GetParam().builds) {
    builder.Close();
  } else {
    taker.ShareLayouts(builder);
    taker.Step();
    taker.Close();
  }
  EXPECT_EQ(std::filesystem::exists(file), !GetParam().removed);
}

INSTANTIATE_TEST_SUITE_P(Owners, CloseTest,
                         ::testing::Values(Closing{"Builder", true, true},
                                           Closing{"Sharer", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CalculatorTest, CloseWithoutABuildLeavesAUsersFile) {
  testing::ScratchWorkDir dir;
  const std::filesystem::path file = dir.Path() / "variants";
  testing::WriteFile(file, "my notes\r\n");
  FakeFrontEnd fe;
  // Nothing is built here, so Close has no file of its own to remove, and one that merely bears
  // the name stays byte for byte.
  Calculator calculator(fe, 1);
  calculator.Close();
  EXPECT_EQ(testing::ReadFile(file), "my notes\r\n");
}

}  // namespace
}  // namespace velkor
