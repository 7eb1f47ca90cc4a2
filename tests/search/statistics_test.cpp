/*
 * Drives real search steps through a fake front end and compares the running statistics with
 * figures read back from the listed lines, then checks the functions that turn counts into shares,
 * rate texts, CSV and JSON. In the step tests the search takes its settings from the front end,
 * fills the lists and adds to the counts, which the tests read as snapshots; a setting must be in
 * place before the step that is to see it. The later tests mostly fill the counts by hand, so
 * their expected numbers can be worked out on paper.
 */
#include "search/statistics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "search/search_step.h"
#include "search/whole_number.h"
#include "search/wilson_interval.h"
#include "tests/search/search_support.h"

namespace velkor {
namespace {

using testing::FakeFrontEnd;

// The figures of a fold line «N. c-c  //  EFL=e  [YnY]  F(f): ...».
struct FoldFigures {
  int f, efl, csi;
};

// Reads the figures from the text, so that the check does not lean on the counters under test.
// std::stoi stops at the first character that is no digit. F(9), EFL=12 and [YYY] give 9, 12 and
// 7; [YnY] would give csi 5, since flag k sets bit k.
FoldFigures FiguresOf(const std::string& line) {
  const auto number = [&](const char* after) {
    const std::size_t at = line.find(after);
    EXPECT_NE(at, std::string::npos) << line;
    return std::stoi(line.substr(at + std::string(after).size()));
  };
  const std::size_t bracket = line.find("  [");
  int csi = 0;
  for (int k = 0; k < 3; ++k)
    if (line.at(bracket + 3 + static_cast<std::size_t>(k)) == 'Y') csi |= 1 << k;
  return {number("F("), number("EFL="), csi};
}

class StatisticsStepTest : public ::testing::Test {
 protected:
  StatisticsStepTest() {
    fe.texts[Setting::Edit1] = "** ";
    fe.ticks[Check::CheckBox3] = false;  // no clearing unless a test asks for it
  }
  StatSnapshot Stats() const { return search.Stats().Snapshot(); }
  // Steps until `results` results were found since the statistics began.
  void StepUntilResults(std::uint64_t results) {
    while (Stats().counts.results < results) search.SearchStep();
  }

  // Declared first, so the scratch folder is entered before the engine and the search are built
  // and left only after they are destroyed.
  testing::ScratchWorkDir dir;
  FakeFrontEnd fe;
  Engine engine{424242};
  Search search{engine, fe};
};

// Every fold line in the list is counted once in each histogram, and the deals and passed
// results are those of the captions and of the filtered list.
TEST_F(StatisticsStepTest, HistogramsCountTheFoldLinesOfASeededRun) {
  // These limits are repeated below as g.f <= 7, g.efl >= 4 and g.csi != 0, the last because "1Y
  // 2n" asks for at least one Y. Change them together.
  fe.texts[Setting::ComboBox1] = "7";
  fe.texts[Setting::ComboBox4] = "4";
  fe.texts[Setting::ComboBox3] = "1Y 2n";
  for (int step = 0; step < 150; ++step) search.SearchStep();

  const StatSnapshot s = Stats();
  const auto& folds = fe.List(ResultList::ListBox2);
  ASSERT_GT(folds.size(), 100u);
  StatCounts fromLines;
  std::uint64_t lfPass = 0, eflPass = 0, csiPass = 0;
  for (const std::string& line : folds) {
    const FoldFigures g = FiguresOf(line);
    ++fromLines.f[static_cast<std::size_t>(g.f)];
    ++fromLines.efl[static_cast<std::size_t>(g.efl)];
    ++fromLines.csi[static_cast<std::size_t>(g.csi)];
    lfPass += g.f <= 7;
    eflPass += g.efl >= 4;
    csiPass += g.csi != 0;
  }
  EXPECT_EQ(s.counts.f, fromLines.f);
  EXPECT_EQ(s.counts.efl, fromLines.efl);
  EXPECT_EQ(s.counts.csi, fromLines.csi);
  EXPECT_EQ(s.counts.results, folds.size());
  EXPECT_EQ(s.counts.passed, fe.List(ResultList::ListBox3).size());
  EXPECT_EQ(s.counts.deals, static_cast<std::uint64_t>(search.TriedCount()));
  EXPECT_EQ(s.counts.filterDeals, s.counts.deals);
  EXPECT_TRUE(s.oneLayout);

  const FilterShares shares = SharesOf(s.counts, ThresholdsOf(fe));
  const double n = static_cast<double>(folds.size());
  EXPECT_DOUBLE_EQ(shares.lf.value(), static_cast<double>(lfPass) / n);
  EXPECT_DOUBLE_EQ(shares.efl.value(), static_cast<double>(eflPass) / n);
  EXPECT_DOUBLE_EQ(shares.csi.value(), static_cast<double>(csiPass) / n);
}

// How the totals go on after a change. Nothing restarts all of them; AllButPassed keeps deals and
// results but restarts filterDeals and passed, which depend on the filters; Everything restarts
// none.
enum class Kept { Nothing, AllButPassed, Everything };

// A change applied between steps. Some cases only alter a text in the front end, so the statistics
// can notice it no earlier than the next step.
struct ResetCase {
  const char* change;
  std::function<void(FakeFrontEnd&, Engine&, Search&)> apply;
  Kept kept;
};

const ResetCase kResetCases[] = {
    {"task", [](FakeFrontEnd& fe, Engine&, Search&) { fe.texts[Setting::Edit1] = "?? ** "; },
     Kept::Nothing},
    {"same task text, layouts built anew",
     [](FakeFrontEnd&, Engine& e, Search&) { e.TaskLayouts().Invalidate(); }, Kept::Nothing},
    {"RV: Many", [](FakeFrontEnd& fe, Engine&, Search&) { fe.texts[Setting::ComboBox8] = "Many"; },
     Kept::Nothing},
    // "** " reads the same in both notations.
    {"notation", [](FakeFrontEnd&, Engine& e, Search&) { e.SetNotation(Notation::En); },
     Kept::Nothing},
    {"GM", [](FakeFrontEnd&, Engine&, Search& s) { s.Stats().ResetAll(); }, Kept::Nothing},
    {"filter setting",
     [](FakeFrontEnd& fe, Engine&, Search& s) {
       fe.texts[Setting::ComboBox1] = "6";
       s.Stats().FiltersChanged();
     },
     Kept::AllButPassed},
    {"Clear Results", [](FakeFrontEnd&, Engine&, Search& s) { s.ClearResults(); },
     Kept::Everything},
    {"automatic clearing",
     [](FakeFrontEnd& fe, Engine&, Search&) {
       fe.ticks[Check::CheckBox3] = true;
       fe.texts[Setting::ComboBox2] = "50";
     },
     Kept::Everything},
    {"threshold of the automatic clearing",
     [](FakeFrontEnd& fe, Engine&, Search&) { fe.texts[Setting::ComboBox2] = "50000"; },
     Kept::Everything},
};

TEST_F(StatisticsStepTest, ResetRules) {
  for (const ResetCase& c : kResetCases) {
    SCOPED_TRACE(c.change);
    // One engine and one search serve all the cases, so whatever the previous case changed is put
    // back here. Starting from Ru also makes the later switch to En a real change.
    fe = FakeFrontEnd{};
    fe.texts[Setting::Edit1] = "** ";
    fe.ticks[Check::CheckBox3] = false;
    // The loosest limit, as 36 cards make at most 36 segments. Some results must pass before the
    // change, or a lost passed count would look like a kept one.
    fe.texts[Setting::ComboBox1] = "36";
    engine.SetNotation(Notation::Ru);
    search.Stats().ResetAll();
    StepUntilResults(5);
    const StatCounts before = Stats().counts;
    ASSERT_GT(before.passed, 0u);

    c.apply(fe, engine, search);
    // Taken after the change, because Clear Results may shorten the list itself; only growth
    // during the three steps is to be compared.
    const std::size_t listed = fe.List(ResultList::ListBox3).size();
    const int clearings = fe.clearings;
    const std::int64_t tried = search.AllTriedCount();
    std::uint64_t found = 0;
    for (int step = 0; step < 3; ++step) {
      search.SearchStep();
      found += search.StepFound();
    }
    const auto deals = static_cast<std::uint64_t>(search.AllTriedCount() - tried);
    const StatCounts now = Stats().counts;
    const bool keepAll = c.kept == Kept::Everything;
    // With 40 deals before the change and 6 in the three steps, deals must be 6 for Nothing and 46
    // otherwise, while filterDeals is 46 for Everything and 6 in the other two cases.
    EXPECT_EQ(now.deals, (c.kept == Kept::Nothing ? 0 : before.deals) + deals);
    EXPECT_EQ(now.results, (c.kept == Kept::Nothing ? 0 : before.results) + found);
    EXPECT_EQ(now.filterDeals, (keepAll ? before.filterDeals : 0) + deals);
    // Automatic clearing can empty the list in the middle of the steps. Its length then no longer
    // tells how many results passed, and only a lower bound can be checked.
    if (fe.clearings == clearings)
      EXPECT_EQ(now.passed,
                (keepAll ? before.passed : 0) + fe.List(ResultList::ListBox3).size() - listed);
    else
      EXPECT_GE(now.passed, before.passed) << "cleared by the step: the lists do not tell";
  }
}

// The deals of a step that an error ended were counted by CN, and so they are here.
TEST_F(StatisticsStepTest, StepEndedByAnErrorStillCountsItsDeals) {
  // This text is not read until a result turns up, so steps without one run normally and the first
  // result raises the error. By then it is counted as found but not as passed.
  fe.texts[Setting::ComboBox1] = "x";
  EXPECT_THROW(StepUntilResults(1), SettingError);
  StatSnapshot s = Stats();
  EXPECT_EQ(s.counts.deals, static_cast<std::uint64_t>(search.TriedCount()));
  EXPECT_EQ(s.counts.results, 1u);
  EXPECT_EQ(s.counts.passed, 0u);

  fe.texts[Setting::ComboBox1] = "8";
  fe.ticks[Check::CheckBox3] = true;
  fe.texts[Setting::ComboBox2] = "x";  // read after the first deal is counted
  EXPECT_THROW(search.SearchStep(), SettingError);
  s = Stats();
  EXPECT_EQ(s.counts.deals, static_cast<std::uint64_t>(search.TriedCount()));
}

TEST_F(StatisticsStepTest, ManyLayoutsAreNoted) {
  fe.texts[Setting::ComboBox8] = "Many";
  search.SearchStep();
  EXPECT_FALSE(Stats().oneLayout);
  fe.texts[Setting::ComboBox8] = "many";  // not "Many": the one layout stays
  search.SearchStep();
  EXPECT_TRUE(Stats().oneLayout);
}

TEST(StatisticsTest, ExactLastsUntilTheNextReset) {
  Statistics s;
  s.Observe("task", true, false);
  s.SetExact(true);
  // Observing the same values again must leave the exact mark alone; the changed task further down
  // is what drops it.
  s.Observe("task", true, false);
  EXPECT_TRUE(s.Snapshot().exact);
  s.Observe("other task", true, false);
  EXPECT_FALSE(s.Snapshot().exact);
}

struct RateCase {
  std::uint64_t hits, trials;
  bool exact;
  const char* text;
};

// The interval's digits are those of the published 95 % Wilson bounds.
TEST(StatisticsTest, RateTexts) {
  // 37 of 5000 is 0.740 %, and 5000 / 37 = 135.1 gives "1 in 135". With no hits the interval still
  // has width: its upper end for 10 trials is 3.8415 / 13.8415, or 27.753 %. An exact rate shows
  // no interval, and zero trials get their own sentence, as there is nothing to divide by.
  const RateCase cases[] = {
      {37, 5000, false,
       "0.740 % of deals fold down to two cards (95 %: 0.537\u20131.018 %), 1 in 135"},
      {0, 10, false,
       "0.000 % of deals fold down to two cards (95 %: 0.000\u201327.753 %), none in 10"},
      {10, 10, false,
       "100.000 % of deals fold down to two cards (95 %: 72.247\u2013100.000 %), 1 in 1"},
      {2, 1000, true, "0.200 % of deals fold down to two cards (exact), 1 in 500"},
      {0, 0, false,
       "no deals yet: the share of deals that fold down to two cards shows after the first step"},
  };
  for (const RateCase& c : cases)
    EXPECT_EQ(RateText("fold down to two cards", c.hits, c.trials, c.exact), c.text)
        << c.hits << " of " << c.trials;
}

TEST(StatisticsTest, SharesFollowTheThresholds) {
  StatCounts c;
  c.results = 10;
  c.f[3] = 4, c.f[8] = 5, c.f[9] = 1;
  c.efl[1] = 6, c.efl[12] = 4;
  // The index is the flag mask, so 0, 1, 3 and 7 hold none, one, two and three Y. A minimum of two
  // Y therefore counts 4 + 1 of the 10 results, the 0.5 in the third row.
  c.csi[0] = 2, c.csi[1] = 3, c.csi[3] = 4, c.csi[7] = 1;
  struct Row {
    StatThresholds t;
    double lf, efl, csi;
  };
  const Row rows[] = {
      {{8, 1, 0}, 0.9, 1.0, 1.0},
      {{2, 12, 1}, 0.0, 0.4, 0.8},
      {{9, 13, 2}, 1.0, 0.0, 0.5},
      {{36, 0, 3}, 1.0, 1.0, 0.1},
  };
  for (const Row& r : rows) {
    const FilterShares s = SharesOf(c, r.t);
    EXPECT_DOUBLE_EQ(s.lf.value(), r.lf);
    EXPECT_DOUBLE_EQ(s.efl.value(), r.efl);
    EXPECT_DOUBLE_EQ(s.csi.value(), r.csi);
  }
  EXPECT_FALSE(SharesOf(StatCounts{}, rows[0].t).lf.has_value()) << "no results, no share";
  EXPECT_FALSE(SharesOf(c, StatThresholds{}).efl.has_value()) << "no threshold, no share";
}

// Unlike a search step, which throws on such a text, ThresholdsOf leaves the value empty. "3y"
// fails because CSI items are compared exactly, while "-2" is a valid whole number and is kept.
TEST(StatisticsTest, ThresholdsReadFromTheSettings) {
  FakeFrontEnd fe;
  const StatThresholds initial = ThresholdsOf(fe);
  EXPECT_EQ(initial.lf, 8);
  EXPECT_EQ(initial.efl, 1);
  EXPECT_EQ(initial.csiYes, 0);
  fe.texts[Setting::ComboBox1] = "8x";
  fe.texts[Setting::ComboBox3] = "3y";
  fe.texts[Setting::ComboBox4] = "-2";
  const StatThresholds typed = ThresholdsOf(fe);
  EXPECT_FALSE(typed.lf.has_value());
  EXPECT_FALSE(typed.csiYes.has_value());
  EXPECT_EQ(typed.efl, -2);
}

TEST(StatisticsTest, CsvListsTotalsAndEveryBin) {
  StatSnapshot s;
  s.counts.deals = 5000, s.counts.results = 37, s.counts.filterDeals = 4000, s.counts.passed = 9;
  s.counts.f[4] = 37, s.counts.efl[35] = 2, s.counts.csi[5] = 11;
  const std::string csv = StatisticsCsv(s);
  for (const char* line : {"kind,value,count\r\n", "total,deals,5000\r\n", "total,results,37\r\n",
                           "total,filter deals,4000\r\n", "total,passed,9\r\n", "F,4,37\r\n",
                           "F,36,0\r\n", "EFL,35,2\r\n", "CSI,YnY,11\r\n", "CSI,nnn,0\r\n"})
    EXPECT_NE(csv.find(line), std::string::npos) << line;
  std::size_t lines = 0;
  for (char ch : csv) lines += ch == '\n';
  // The header, 4 totals, 36 rows each for F and EFL and 8 flag patterns make 85 lines. Bins with
  // a zero count are written too, so the number of lines does not depend on the data.
  EXPECT_EQ(lines, 1u + 4 + 36 + 36 + 8);
}

TEST(StatisticsTest, JsonCarriesCountsIntervalsAndHistograms) {
  StatSnapshot s;
  s.counts.deals = 5000, s.counts.results = 37, s.counts.filterDeals = 5000, s.counts.passed = 0;
  s.counts.f[2] = 37, s.counts.efl[1] = 37, s.counts.csi[7] = 37;
  const std::string json = StatisticsJson(s, {8, 1, 3});
  const RateInterval r = WilsonInterval(37, 5000);
  const std::size_t at = json.find("\"low\": ");
  ASSERT_NE(at, std::string::npos);
  // The 7 skips the seven characters of the search text, up to the number itself. Comparing as
  // doubles means the JSON must print enough digits to read the bound back almost unchanged.
  EXPECT_DOUBLE_EQ(std::stod(json.substr(at + 7)), r.low);
  for (const char* piece :
       {"\"deals\": 5000", "\"results\": 37", "\"passed\": 0", "\"one_layout\": true",
        "\"exact\": false", "\"F\": [0, 0, 37, 0", "\"YYY\": 37", "\"nnn\": 0",
        "\"lf\": {\"threshold\": 8, \"share\": 1}", "\"csi\": {\"threshold\": 3, \"share\": 1}"})
    EXPECT_NE(json.find(piece), std::string::npos) << piece << "\n" << json;
}

}  // namespace
}  // namespace velkor
