#pragma once
// The tests a result must pass to be filtered in, reading their settings from the front end.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/chain.h"
#include "engine/notation.h"
#include "search/front_end.h"
#include "search/statistics.h"

namespace velkor {

// Whether the result meets the power-transit condition: a card or a chain position that one of
// its EFL segments ends on. True when no condition is set (ComboBox6 disabled at the last
// locking). Reads ComboBox5 and ComboBox6; throws SettingError for a position that is no number.
bool PowerTransit(const FrontEnd& frontEnd, const FoldTables& fold, const NotationTables& tables);

// The L(F), EFL, CSI and power-transit tests in this order. A setting is read only when the tests
// before it passed.
bool PassesFilters(const FrontEnd& frontEnd, const FoldTables& fold, bool powerTransit);

// Each test's own verdict, every setting read: for a front end that reports them one by one.
struct FilterVerdicts {
  bool lf = false, efl = false, csi = false, powerTransit = false;
  bool All() const { return lf && efl && csi && powerTransit; }
};

// A test of a threshold on one figure of a result. The table of them (ThresholdTests) is the one
// place that PassesFilters, the verdicts, and the statistics' thresholds and shares read, in its
// order; the power-transit condition, which has no threshold, comes after them.
struct ThresholdTest {
  Setting setting;  // the box of the threshold
  const char* key;  // the test's name in the statistics' figures: "lf"
  bool atMost;      // the figure passes at or below the threshold, else at or above it
  int (*figure)(const FoldTables& fold);
  // The statistics' counts of the figure, one bin each, and the figure that a bin stands for.
  std::span<const std::uint64_t> (*bins)(const StatCounts& counts);
  int (*binFigure)(int bin);
  std::optional<int> StatThresholds::*threshold;
  std::optional<double> FilterShares::*share;
  bool FilterVerdicts::*verdict;

  bool Passes(int value, int limit) const { return atMost ? value <= limit : value >= limit; }
  // The threshold that a text of the box stands for (a whole number, or the fewest "Y" of an item
  // of "CSI >="); none for a text that is no number or item.
  std::optional<int> ThresholdOf(std::string_view text) const;
};

const std::array<ThresholdTest, 3>& ThresholdTests();
FilterVerdicts VerdictsOf(const FrontEnd& frontEnd, const FoldTables& fold, bool powerTransit);

// A result folded again from its chain as dealt (position 1 first): its F, EFL and CSI flags, and
// each test's verdict with the front end's settings.
struct FoldedResult {
  int f = 0, efl = 0;
  std::array<char, 3> csi{};
  FilterVerdicts verdicts;
};
FoldedResult FoldResult(const FrontEnd& frontEnd, const std::array<Card, kDeckSize>& dealt,
                        const NotationTables& tables);

}  // namespace velkor
