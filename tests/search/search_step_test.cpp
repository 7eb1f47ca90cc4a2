/*
 * Drives Search one step at a time against a real engine and a fake front end, then checks the
 * counters, lists, captions and log files. A test puts its task and settings into the fake, calls
 * SearchStep and reads the outcome; counts, lists and logs carry over between steps, so later
 * expectations build on earlier ones. Two fixed tasks make the arithmetic exact: the example chain
 * is a result at its first deal, and the still chain never is, so its step makes 1000 deals. Tasks
 * with gaps are dealt at random and are checked by what must hold for every result.
 */
#include "search/search_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/engine.h"
#include "search/logs.h"
#include "tests/search/search_support.h"

namespace velkor {
namespace {

using testing::EnToRu;
using testing::FakeFrontEnd;
using testing::ReadFile;

class SearchStepTest : public ::testing::Test {
 protected:
  void UseTask(std::string task, Notation n) {
    engine.SetNotation(n);
    // A test may change its task halfway, so the layouts held for the task before it are dropped
    // here.
    engine.TaskLayouts().Invalidate();
    fe.texts[Setting::Edit1] = std::move(task);
  }
  std::string Log(const char* name) const { return ReadFile(dir.Path() / name); }
  // A step creates logs even when it writes nothing to them, so existence is checked apart from
  // content.
  bool LogExists(const char* name) const { return std::filesystem::exists(dir.Path() / name); }
  const std::string& Caption3() { return fe.captions[Caption::GroupBox3]; }

  // Declared first, so the folder is in place before the engine and the search are built and is
  // removed after they are gone.
  testing::ScratchWorkDir dir;
  FakeFrontEnd fe;
  Engine engine{20240601};
  // Built from engine and fe, so it has to stay below them. Tests change fe afterwards and the
  // next step sees the change.
  Search search{engine, fe};
};

// Chain lines go to the first list and fold lines to the second; the third gets the fold lines of
// those results that pass the filter.
const ResultList kChains = ResultList::ListBox1, kFolds = ResultList::ListBox2,
                 kFiltered = ResultList::ListBox3;

// The task names every card, so chance plays no part: one deal, one result, and both counts stand
// at 1.
TEST_F(SearchStepTest, FixedChainIsAResultAtTheFirstDeal) {
  UseTask(std::string(testing::kExampleChain), Notation::En);
  search.SearchStep();

  EXPECT_TRUE(search.StepFound());
  EXPECT_FALSE(search.StepBusy());
  EXPECT_EQ(search.TriedCount(), 1);
  EXPECT_EQ(search.FoundCount(), 1);
  EXPECT_EQ(fe.List(kChains), std::vector<std::string>{std::string(testing::kExampleChainLine)});
  EXPECT_EQ(fe.List(kFolds), std::vector<std::string>{std::string(testing::kExampleFoldLine)});
  EXPECT_TRUE(fe.List(kFiltered).empty()) << "9 segments fail L(F) <= 8";
  // Results found come first and deals tried second.
  EXPECT_EQ(Caption3(), "Results / CN : 1 / 1");
  EXPECT_EQ(fe.captions[Caption::GroupBox4], "RFs : 1");
  EXPECT_EQ(fe.captions[Caption::GroupBox5], "filtered RFs : 0");
  // Created by the step, nothing written: "all" is off and the result did not pass.
  for (const char* name : kLogNames) {
    EXPECT_TRUE(LogExists(name)) << name;
    EXPECT_EQ(Log(name), "") << name;
  }
}

// Runs the same step under both notations; the fixture's members come from SearchStepTest and the
// notation from the parameter.
class NotationStepTest : public SearchStepTest, public ::testing::WithParamInterface<Notation> {
 protected:
  // Used for the task and for the expected lines alike, so one test body serves both notations.
  std::string Codes(std::string_view en) const {
    return GetParam() == Notation::Ru ? EnToRu(en) : std::string(en);
  }
};

TEST_P(NotationStepTest, PassingResultGoesToEveryLogWithCrLf) {
  UseTask(Codes(testing::kExampleChain), GetParam());
  // The example has nine segments and the flags YYY, so a limit of 9 and the choice 3Y let it pass
  // the filter.
  fe.texts[Setting::ComboBox1] = "9";
  fe.texts[Setting::ComboBox3] = "3Y";
  // Turns on the two logs of all results; the filtered pair has a tick of its own, which the fake
  // starts with set.
  fe.ticks[Check::CheckBox1] = true;
  search.SearchStep();

  const std::string chainLine = Codes(testing::kExampleChainLine);
  const std::string foldLine = Codes(testing::kExampleFoldLine);
  EXPECT_EQ(Log("vkrs_a.log"), chainLine + "\r\n");
  EXPECT_EQ(Log("vkrf_a.log"), foldLine + "\r\n");
  EXPECT_EQ(Log("vkrs_f.log"), chainLine + "\r\n");
  EXPECT_EQ(Log("vkrf_f.log"), foldLine + "\r\n");
  EXPECT_EQ(fe.List(kFiltered), std::vector<std::string>{foldLine});
  if (GetParam() == Notation::Ru) {
    // Offset 4 skips the number, dot, space and bracket. The raw bytes are compared because the
    // expected line above came through EnToRu itself.
    EXPECT_EQ(Log("vkrs_a.log").substr(4, 2), "\x58\xE1");  // Xб
  }
}

INSTANTIATE_TEST_SUITE_P(Notations, NotationStepTest, ::testing::Values(Notation::En, Notation::Ru),
                         [](const auto& p) { return p.param == Notation::Ru ? "Ru" : "En"; });

TEST_F(SearchStepTest, LogsAreAppendedAcrossStepsAndKeepWhatTheyHeld) {
  // Text that is there before the first step shows whether the log is opened for appending;
  // truncating it would lose this line.
  testing::WriteFile(dir.Path() / "vkrs_a.log", "earlier line\r\n");
  UseTask(std::string(testing::kExampleChain), Notation::En);
  fe.texts[Setting::ComboBox1] = "9";
  fe.ticks[Check::CheckBox1] = true;
  for (int k = 0; k < 3; ++k) search.SearchStep();

  // Cuts off the leading number with its dot and space, so that each step's own number can be put
  // in front.
  const std::string body = std::string(testing::kExampleChainLine).substr(3);
  const std::string fold = std::string(testing::kExampleFoldLine).substr(3);
  EXPECT_EQ(Log("vkrs_a.log"),
            "earlier line\r\n1. " + body + "\r\n2. " + body + "\r\n3. " + body + "\r\n");
  EXPECT_EQ(Log("vkrf_f.log"), "1. " + fold + "\r\n2. " + fold + "\r\n3. " + fold + "\r\n");
  ASSERT_EQ(fe.List(kChains).size(), 3u);
  EXPECT_EQ(fe.List(kChains)[0], "3. " + body) << "newest on top";
  // With the newest on top, index 2 of three holds the oldest line.
  EXPECT_EQ(fe.List(kFolds)[2], "1. " + fold);
  EXPECT_EQ(Caption3(), "Results / CN : 3 / 3");
}

TEST_F(SearchStepTest, OnlyTheTickedLogsGrow) {
  UseTask(std::string(testing::kExampleChain), Notation::En);
  fe.texts[Setting::ComboBox1] = "9";
  // Governs the two filtered logs only. The result passes the filter, so their staying empty is
  // due to this tick.
  fe.ticks[Check::CheckBox2] = false;
  fe.ticks[Check::CheckBox1] = true;
  search.SearchStep();
  EXPECT_NE(Log("vkrs_a.log"), "");
  EXPECT_EQ(Log("vkrs_f.log"), "");
  EXPECT_EQ(Log("vkrf_f.log"), "");
  EXPECT_EQ(fe.List(kFiltered).size(), 1u) << "the list gets the line whatever the log setting";
}

// The still chain has no segment to fold, so no deal of it is a result and the step runs to its
// limit of 1000.
TEST_F(SearchStepTest, StepWithoutResultMakesAThousandDeals) {
  UseTask(std::string(testing::kStillChain), Notation::En);
  search.SearchStep();
  EXPECT_FALSE(search.StepFound());
  EXPECT_EQ(search.TriedCount(), 1000);
  EXPECT_EQ(search.FoundCount(), 0);
  EXPECT_EQ(Caption3(), "Results / CN : 0 / 1000");
  EXPECT_EQ(fe.captions[Caption::GroupBox4], "RFs : 0");
  EXPECT_EQ(fe.captions[Caption::GroupBox5], "filtered RFs : 0");
  for (const char* name : kLogNames) EXPECT_TRUE(LogExists(name)) << name;
}

// CN ten below the threshold: deals 1 to 10 reach it, deal 11 passes it and clears, deals 12 to
// 1000 count from 0.
TEST_F(SearchStepTest, AutomaticClearingOneAboveTheThreshold) {
  UseTask(std::string(testing::kExampleChain), Notation::En);
  search.SearchStep();  // result 1, CN 1
  // Changing the task leaves the counts and lists alone, so CN goes on from 1.
  UseTask(std::string(testing::kStillChain), Notation::En);
  search.SearchStep();  // CN 1001
  fe.texts[Setting::ComboBox2] = "1011";
  search.SearchStep();

  EXPECT_EQ(fe.clearings, 1);
  // The clearing deal is the 11th and is not counted again after the reset: 1000 - 11 = 989.
  EXPECT_EQ(search.TriedCount(), 989);
  // Result 1 was found two steps earlier and goes with the clearing as well.
  EXPECT_EQ(search.FoundCount(), 0);
  EXPECT_TRUE(fe.List(kChains).empty());
  EXPECT_EQ(Caption3(), "Results / CN : 0 / 989");
}

TEST_F(SearchStepTest, CnEqualToTheThresholdDoesNotClear) {
  UseTask(std::string(testing::kStillChain), Notation::En);
  fe.texts[Setting::ComboBox2] = "2000";
  search.SearchStep();
  search.SearchStep();
  EXPECT_EQ(fe.clearings, 0);
  EXPECT_EQ(search.TriedCount(), 2000);
  // The first deal makes CN 2001, one above the threshold, and clears; the other 999 deals count
  // from 0.
  search.SearchStep();
  EXPECT_EQ(fe.clearings, 1);
  EXPECT_EQ(search.TriedCount(), 999);
}

TEST_F(SearchStepTest, NoClearingWhileUnticked) {
  UseTask(std::string(testing::kStillChain), Notation::En);
  fe.ticks[Check::CheckBox3] = false;
  // Were this text read, the step would end in a SettingError, so the full 1000 deals also show
  // that it was left alone.
  fe.texts[Setting::ComboBox2] = "not read";
  search.SearchStep();
  EXPECT_EQ(search.TriedCount(), 1000);
  EXPECT_FALSE(fe.WasRead(Setting::ComboBox2));
}

// The threshold is converted once per step and serves every deal of it: "300" clears at deals
// 301, 602 and 903 of one step, each exactly one past the threshold, and leaves 97.
TEST_F(SearchStepTest, ThresholdReadOncePerStepClearsAsOftenAsItIsPassed) {
  UseTask(std::string(testing::kStillChain), Notation::En);
  fe.texts[Setting::ComboBox2] = "300";
  // Empties the record of reads, so the counts below cover only the steps from here on.
  fe.reads.clear();
  search.SearchStep();
  EXPECT_EQ(fe.clearings, 3);
  EXPECT_EQ(search.TriedCount(), 97);
  EXPECT_EQ(std::count(fe.reads.begin(), fe.reads.end(), Setting::ComboBox2), 1);
  // From 97: CN 301 at deal 204, then clearings at deals 505 and 806, and 194 after the last.
  search.SearchStep();
  EXPECT_EQ(fe.clearings, 6);
  EXPECT_EQ(search.TriedCount(), 194);
  // The record is not emptied between the steps, so 2 means one read for each.
  EXPECT_EQ(std::count(fe.reads.begin(), fe.reads.end(), Setting::ComboBox2), 2);
}

// A threshold that is no whole number ends the step at its first deal, which is counted.
TEST_F(SearchStepTest, BadThresholdEndsTheStepAfterCountingItsFirstDeal) {
  UseTask(std::string(testing::kStillChain), Notation::En);
  search.SearchStep();
  ASSERT_EQ(search.TriedCount(), 1000);
  // A floating-point parser would accept this text, but the threshold has to be written as a whole
  // number.
  fe.texts[Setting::ComboBox2] = "1e5";
  EXPECT_THROW(search.SearchStep(), SettingError);
  // The deal is counted before the threshold is converted, so the count moves from 1000 to 1001
  // although the step fails.
  EXPECT_EQ(search.TriedCount(), 1001);
  // The busy mark has to be released when the exception leaves the step; if it stayed set, each
  // later call would return at once as a nested one.
  EXPECT_FALSE(search.StepBusy());
}

TEST_F(SearchStepTest, ClearingInsideAStepRestartsTheNumbering) {
  UseTask(std::string(testing::kExampleChain), Notation::En);
  search.SearchStep();
  search.SearchStep();
  ASSERT_EQ(search.FoundCount(), 2);
  fe.texts[Setting::ComboBox2] = "2";  // the next deal makes CN 3
  // CN goes from 2 to 3, passes the threshold and everything is cleared; the same deal then goes
  // on to give a result, which becomes number 1 of the emptied list.
  search.SearchStep();
  EXPECT_EQ(search.FoundCount(), 1);
  EXPECT_EQ(search.TriedCount(), 0) << "CN is 0 while the clearing deal is made";
  ASSERT_EQ(fe.List(kChains).size(), 1u);
  EXPECT_EQ(fe.List(kChains)[0].substr(0, 3), "1. ");
  EXPECT_EQ(Caption3(), "Results / CN : 1 / 0");
}

TEST_F(SearchStepTest, ClearResultsKeepsTheLogs) {
  UseTask(std::string(testing::kExampleChain), Notation::En);
  fe.texts[Setting::ComboBox1] = "9";
  search.SearchStep();
  search.SearchStep();
  const std::string logged = Log("vkrf_f.log");
  search.ClearResults();

  EXPECT_EQ(search.FoundCount(), 0);
  EXPECT_EQ(search.TriedCount(), 0);
  for (const auto& list : fe.lists) EXPECT_TRUE(list.empty());
  EXPECT_EQ(Caption3(), "Results / CN : 0 / 0");
  EXPECT_EQ(fe.captions[Caption::GroupBox4], "RFs : 0");
  EXPECT_EQ(fe.captions[Caption::GroupBox5], "filtered RFs : 0");
  EXPECT_EQ(Log("vkrf_f.log"), logged);

  search.SearchStep();
  EXPECT_EQ(fe.List(kChains)[0], testing::kExampleChainLine) << "numbering starts again at 1";
  // The file now holds the numbers 1, 2 and 1 again: clearing restarts the numbering but never
  // touches what was logged.
  EXPECT_EQ(Log("vkrf_f.log"), logged + std::string(testing::kExampleFoldLine) + "\r\n");
}

TEST_F(SearchStepTest, IncompleteTaskDoesNothing) {
  // A card takes three characters with its space, so 105 characters are 35 cards, one short of the
  // deck. None of the three tasks has a gap to take up the missing cards.
  for (const std::string& task :
       {std::string(testing::kStillChain.substr(0, 105)), std::string(""), std::string("7s ")}) {
    UseTask(task, Notation::En);
    search.SearchStep();
    EXPECT_FALSE(search.StepBusy());
    EXPECT_EQ(search.TriedCount(), 0);
    // Even the captions stay unset, so the step must give up before it reports anything. The
    // fixture is shared by all three tasks, and a trace left by one would fail the next too.
    EXPECT_TRUE(fe.captions.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "no log, no variants";
  }
}

TEST_F(SearchStepTest, GapAloneDealsTheShuffledDeck) {
  UseTask("** ", Notation::Ru);
  // CN runs on across steps, so the deals of one step are the difference from the count before it.
  std::int64_t before = 0;
  for (int k = 0; k < 30; ++k) {
    search.SearchStep();
    const std::int64_t deals = search.TriedCount() - before;
    before = search.TriedCount();
    EXPECT_GE(deals, 1);
    // A step stops at its first result and may be short; without a result it must have used all
    // its deals.
    if (!search.StepFound()) {
      EXPECT_EQ(deals, 1000);
    }
  }
  EXPECT_GT(search.FoundCount(), 0);
  EXPECT_EQ(search.FoundCount(), static_cast<std::int64_t>(fe.List(kChains).size()));
  std::set<std::string> distinct;
  for (const std::string& line : fe.List(kChains)) {
    const auto cards = testing::CardsOfChainLine(line);
    EXPECT_EQ(cards.size(), 36u) << line;
    EXPECT_EQ(std::set<CardCode>(cards.begin(), cards.end()).size(), 36u) << line;
    // Drops the number up to the first space. With it every line would be different and a chain
    // dealt twice would go unnoticed.
    distinct.insert(line.substr(line.find(' ')));
  }
  // Equal sizes mean that no two results show the same chain.
  EXPECT_EQ(distinct.size(), fe.List(kChains).size());
}

// Eight "?п" rows take the six of spades in most deals and leave a "6?" row without a card;
// such deals are counted but never become results.
TEST_F(SearchStepTest, DealsThatDoNotFitTheTaskAreNeverResults) {
  const std::string task = "?\xEF ?\xEF ?\xEF ?\xEF ?\xEF ?\xEF ?\xEF ?\xEF 6? 6? 6? 6? ** ";
  UseTask(task, Notation::Ru);
  while (search.FoundCount() < 20) search.SearchStep();
  // The loop above runs until 20 results are in, however many steps that takes, so there are
  // always lines to check here.
  for (const std::string& line : fe.List(kChains))
    EXPECT_TRUE(testing::FitsTask(testing::CardsOfChainLine(line), task)) << line;
}

TEST_F(SearchStepTest, ResultsFitTheirTask) {
  const std::string task = "\xD2\xE1 ** 7? ** ?? ?\xEF ";  // Тб ** 7? ** ?? ?п
  UseTask(task, Notation::Ru);
  // Draws a new layout for each step, so the results checked are not tied to a single placing of
  // the gaps.
  fe.texts[Setting::ComboBox8] = "Many";
  while (search.FoundCount() < 20) search.SearchStep();
  for (const std::string& line : fe.List(kChains))
    EXPECT_TRUE(testing::FitsTask(testing::CardsOfChainLine(line), task)) << line;
}

TEST_F(SearchStepTest, NestedStepReturnsAtOnce) {
  UseTask(std::string(testing::kExampleChain), Notation::En);
  int nested = 0;
  // The fake calls this while a line is being inserted, which is in the middle of the outer step,
  // so the call to SearchStep below is a nested one.
  fe.onInsert = [&] {
    EXPECT_TRUE(search.StepBusy());
    const std::int64_t tried = search.TriedCount();
    search.SearchStep();
    // An unchanged count shows that the nested call made no deal. Had it run, it would have
    // inserted lines and called this function again.
    EXPECT_EQ(search.TriedCount(), tried);
    ++nested;
  };
  search.SearchStep();
  // The result has too many segments for the filter, so the third list gets no line and causes no
  // third call.
  EXPECT_EQ(nested, 2);  // ListBox1 and ListBox2
  EXPECT_EQ(search.FoundCount(), 1);
  EXPECT_FALSE(search.StepBusy());
}

struct LayoutDraws {
  const char* rv;
  // Whether the layout is drawn anew at each step or one layout is kept for all of them.
  bool drawsPerStep;
};

class LayoutDrawTest : public SearchStepTest, public ::testing::WithParamInterface<LayoutDraws> {};

TEST_P(LayoutDrawTest, ManyDrawsALayoutEveryStep) {
  // The other 35 cards are split between the two gaps, from 0 and 35 to 35 and 0, which makes the
  // 36 layouts.
  UseTask("** \xD2\xE1 ** ", Notation::Ru);  // ** Тб ** : 36 layouts
  fe.texts[Setting::ComboBox8] = GetParam().rv;
  std::set<int> chosen;
  for (int k = 0; k < 12; ++k) {
    search.SearchStep();
    // Read after each step, as the choice belongs to the step just made; a layout that is kept
    // adds the same number every time.
    chosen.insert(engine.TaskLayouts().ChosenVariant());
  }
  // With 36 layouts equally likely, twelve draws giving the same one would have a chance of 1 in
  // 36 to the 11th power, so more than one value is as good as certain.
  if (GetParam().drawsPerStep)
    EXPECT_GT(chosen.size(), 1u);
  else
    EXPECT_EQ(chosen.size(), 1u);
}

// Only the exact text Many draws at each step; the lower-case spelling and the empty text keep one
// layout, just as One does.
INSTANTIATE_TEST_SUITE_P(Rv, LayoutDrawTest,
                         ::testing::Values(LayoutDraws{"One", false}, LayoutDraws{"Many", true},
                                           LayoutDraws{"many", false}, LayoutDraws{"", false}),
                         [](const auto& p) {
                           // A test name may not be empty, so the case with the empty text gets a
                           // word of its own.
                           return std::string(*p.param.rv ? p.param.rv : "Empty");
                         });

}  // namespace
}  // namespace velkor
