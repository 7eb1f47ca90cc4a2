/*
 * Provokes failures inside a search step, from unusable log and variants files to setting texts
 * that are no numbers, and checks what the step leaves behind. The parameterized test applies a
 * cause, expects the matching error type and message, looks for leaked descriptors, then mends the
 * cause and expects a normal step. The separate tests look at what was written or read before the
 * error. All of them work in a scratch folder, since the files are named relative to the working
 * directory.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "search/logs.h"
#include "search/search_step.h"
#include "tests/search/search_support.h"
#include "tests/support/device_node.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using testing::FakeFrontEnd;

// The task fixes all 36 cards, so each step deals the same chain and finds the same result, 8h-Xs
// with F(9) and EFL=12. The notation is set to En because the example chain is written in those
// codes.
struct Fixture {
  testing::ScratchWorkDir dir;
  FakeFrontEnd fe;
  Engine engine{99, "variants"};
  Search search{engine, fe};

  Fixture() {
    engine.SetNotation(Notation::En);
    fe.texts[Setting::Edit1] = std::string(testing::kExampleChain);
  }
};

// cause runs before the failing step and mend after it. mend must leave the example chain as the
// task, because the following step is expected to find 8h-Xs.
struct ErrorCase {
  const char* name;
  std::function<void(Fixture&)> cause;
  std::function<void(Fixture&)> mend;
  const char* message;  // the error's whole message, or its start for file errors
  bool settingError;
};

class StepErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The error ends the step with every log closed and StepBusy false; once the cause is gone the
// next step runs and records its result.
TEST_P(StepErrorTest, EndsTheStepCleanlyAndTheNextStepWorks) {
  const ErrorCase& c = GetParam();
  Fixture f;
  c.cause(f);
  // GTEST_SKIP inside a cause returns only from that lambda, so the test has to stop here itself.
  if (IsSkipped()) return;
  // Counted after the cause, which may itself run a step. Listing the folder opens a descriptor of
  // its own, but it is in both counts and cancels out.
  const int descriptors = testing::OpenDescriptorCount();
  try {
    f.search.SearchStep();
    FAIL() << "no error";
  } catch (const SettingError& e) {
    EXPECT_TRUE(c.settingError) << e.what();
    EXPECT_STREQ(e.what(), c.message);
  } catch (const IoError& e) {
    EXPECT_FALSE(c.settingError) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
  }
  EXPECT_FALSE(f.search.StepBusy());
  EXPECT_EQ(testing::OpenDescriptorCount(), descriptors) << "a log was left open";

  c.mend(f);
  // The number is taken relative to this count, because a cause may already have run a step that
  // found results.
  const std::int64_t found = f.search.FoundCount();
  f.search.SearchStep();
  EXPECT_TRUE(f.search.StepFound());
  EXPECT_EQ(f.search.FoundCount(), found + 1);
  EXPECT_EQ(
      f.fe.List(ResultList::ListBox2).front().rfind(std::to_string(found + 1) + ". 8h-Xs ", 0), 0u);
}

void MakeDirectory(Fixture& f, const char* name) {
  fs::create_directory(f.dir.Path() / name);
}
void RemoveDirectory(Fixture& f, const char* name) {
  fs::remove(f.dir.Path() / name);
}

// "4294967305" is 2^32 + 9: cut to 32 bits it would become 9 and let the example's F(9) pass, so
// it must be refused instead. File errors end in text that may vary, and some messages here are
// therefore only beginnings.
INSTANTIATE_TEST_SUITE_P(
    Causes, StepErrorTest,
    ::testing::Values(
        ErrorCase{"FirstLogIsADirectory", [](Fixture& f) { MakeDirectory(f, "vkrs_a.log"); },
                  [](Fixture& f) { RemoveDirectory(f, "vkrs_a.log"); },
                  "\"vkrs_a.log\": cannot be opened for appending: Is a directory", false},
        ErrorCase{"LastLogIsADirectory", [](Fixture& f) { MakeDirectory(f, "vkrf_f.log"); },
                  [](Fixture& f) { RemoveDirectory(f, "vkrf_f.log"); },
                  "\"vkrf_f.log\": cannot be opened for appending: Is a directory", false},
        ErrorCase{"LogCannotBeWritten",
                  [](Fixture& f) {
                    // The device can be opened but refuses every write, so unlike the directory
                    // cases this one needs a line to be written, which the tick brings about.
                    f.fe.ticks[Check::CheckBox1] = true;
                    if (!testing::MakeDeviceLike(f.dir.Path() / "full", "/dev/full"))
                      GTEST_SKIP() << testing::kNoDeviceNode;
                    fs::create_symlink("full", f.dir.Path() / "vkrf_a.log");
                  },
                  [](Fixture& f) { fs::remove(f.dir.Path() / "vkrf_a.log"); },
                  "\"vkrf_a.log\": cannot be written: No space left on device", false},
        ErrorCase{"VariantsIsADirectory",
                  [](Fixture& f) {
                    // A gap in the task makes the step use the variants file, which the fully
                    // fixed chain does not need.
                    f.fe.texts[Setting::Edit1] = "** ";
                    MakeDirectory(f, "variants");
                  },
                  [](Fixture& f) {
                    RemoveDirectory(f, "variants");
                    f.fe.texts[Setting::Edit1] = std::string(testing::kExampleChain);
                  },
                  "\"variants\": ", false},
        ErrorCase{"VariantsGoneBeforeADraw",
                  [](Fixture& f) {
                    f.fe.texts[Setting::Edit1] = "** ";
                    // This step has to succeed first, so that the layouts are already built when
                    // their file disappears; "Many" then makes the next step go back to the file.
                    f.search.SearchStep();
                    fs::remove(f.dir.Path() / "variants");
                    f.fe.texts[Setting::ComboBox8] = "Many";
                  },
                  [](Fixture& f) {
                    f.engine.TaskLayouts().Invalidate();
                    f.fe.texts[Setting::Edit1] = std::string(testing::kExampleChain);
                  },
                  "\"variants\": cannot be opened", false},
        ErrorCase{"LFIsNoNumber", [](Fixture& f) { f.fe.texts[Setting::ComboBox1] = "8x"; },
                  [](Fixture& f) { f.fe.texts[Setting::ComboBox1] = "8"; },
                  "\"L(F) <=\": \"8x\" is not a whole number", true},
        ErrorCase{"LFTooLarge", [](Fixture& f) { f.fe.texts[Setting::ComboBox1] = "4294967305"; },
                  [](Fixture& f) { f.fe.texts[Setting::ComboBox1] = "8"; },
                  "\"L(F) <=\": \"4294967305\" is not a whole number", true},
        ErrorCase{"EFLIsNoNumber",
                  [](Fixture& f) {
                    // The example has F(9), so under the initial limit of 8 the result would fail
                    // the L(F) test and the EFL text would not be read at all.
                    f.fe.texts[Setting::ComboBox1] = "9";
                    f.fe.texts[Setting::ComboBox4] = "";
                  },
                  [](Fixture& f) { f.fe.texts[Setting::ComboBox4] = "1"; },
                  "\"EFL>=\": \"\" is not a whole number", true},
        ErrorCase{"ThresholdIsNoNumber",
                  [](Fixture& f) { f.fe.texts[Setting::ComboBox2] = "250 000"; },
                  [](Fixture& f) { f.fe.ticks[Check::CheckBox3] = false; },
                  "\"Clear at CN >\": \"250 000\" is not a whole number", true},
        ErrorCase{"PositionIsNoNumber",
                  [](Fixture& f) {
                    f.fe.comboBox6Enabled = true;
                    f.fe.texts[Setting::ComboBox5] = "at position";
                    f.fe.texts[Setting::ComboBox6] = "a card";
                  },
                  [](Fixture& f) { f.fe.comboBox6Enabled = false; },
                  "\"Power transit value\": \"a card\" is not a whole number", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StepErrorTest, LinesWrittenBeforeAWriteErrorStayWhole) {
  Fixture f;
  f.fe.ticks[Check::CheckBox1] = true;
  f.search.SearchStep();
  fs::remove(f.dir.Path() / "vkrf_f.log");
  if (!testing::MakeDeviceLike(f.dir.Path() / "full", "/dev/full"))
    GTEST_SKIP() << testing::kNoDeviceNode;
  fs::create_symlink("full", f.dir.Path() / "vkrf_f.log");
  // In the first step F(9) failed the limit of 8, so the filtered logs got no lines. Now it
  // passes: the chain line goes to vkrs_f.log, the fold line fails on the full device, and the
  // chain line is taken back.
  f.fe.texts[Setting::ComboBox1] = "9";
  EXPECT_THROW(f.search.SearchStep(), IoError);
  const std::string chain = std::string(testing::kExampleChainLine).substr(3);
  EXPECT_EQ(testing::ReadFile(f.dir.Path() / "vkrs_a.log"),
            "1. " + chain + "\r\n2. " + chain + "\r\n");
  // The chain line of the result whose fold line failed goes too: the two end at one result.
  EXPECT_EQ(testing::ReadFile(f.dir.Path() / "vkrs_f.log"), "");
}

// The L(F) test fails first, so the EFL and power-transit texts are never read as numbers...
TEST(StepErrorTest, SettingsAfterAFailedTestAreNotRead) {
  Fixture f;
  f.fe.texts[Setting::ComboBox4] = "x";
  // With automatic clearing off its threshold is not read either, so the "x" below does no harm.
  f.fe.ticks[Check::CheckBox3] = false;
  f.fe.texts[Setting::ComboBox2] = "x";
  EXPECT_NO_THROW(f.search.SearchStep());
  EXPECT_FALSE(f.fe.WasRead(Setting::ComboBox4));
  // ...but the power-transit value is read for every result while the condition is set.
  f.fe.comboBox6Enabled = true;
  f.fe.texts[Setting::ComboBox5] = "at position";
  f.fe.texts[Setting::ComboBox6] = "x";
  EXPECT_THROW(f.search.SearchStep(), SettingError);
  EXPECT_EQ(f.fe.List(ResultList::ListBox1).size(), 2u) << "the chain line comes first";
  EXPECT_EQ(f.fe.List(ResultList::ListBox2).size(), 1u) << "the fold line comes after the test";
}

}  // namespace
}  // namespace velkor
