#pragma once
// How often deals fold down to two cards and pass the filters, and how the results spread over F,
// EFL and the CSI pattern. Each searcher counts its step in plain arrays and merges them into the
// shared Statistics once, at the end of the step.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "engine/chain.h"
#include "engine/notation.h"
#include "search/front_end.h"
#include "search/result_lines.h"

namespace velkor {

inline constexpr int kHistogramBins = 37;  // F and EFL by value, 0..36
inline constexpr int kCsiPatterns = 8;     // bit k: CsiFlags of position k+1 is "Y"

// The patterns from fewest "Y" to most, so that every CSI threshold cuts the row in two.
inline constexpr std::array<int, kCsiPatterns> kCsiOrder{0, 1, 2, 4, 3, 5, 6, 7};

// "YnY" for pattern 5.
std::string CsiPatternName(int pattern);
// The "Y" flags of a pattern: 2 for pattern 5.
int CsiYesCount(int pattern);
int CsiPattern(const FoldTables& fold);

using Histogram = std::array<std::uint64_t, kHistogramBins>;

struct StatCounts {
  std::uint64_t deals = 0;        // as CN counts them, but never cleared with the lists
  std::uint64_t results = 0;      // results among those deals
  std::uint64_t filterDeals = 0;  // deals since the filter settings last changed
  std::uint64_t passed = 0;       // results among them that passed every test
  Histogram f{};
  Histogram efl{};
  std::array<std::uint64_t, kCsiPatterns> csi{};

  // A few increments per result.
  void AddResult(const FoldTables& fold) {
    ++results;
    ++f[static_cast<std::size_t>(fold.SegCount)];
    ++efl[static_cast<std::size_t>(Efl(fold))];
    ++csi[static_cast<std::size_t>(CsiPattern(fold))];
  }
  void Add(const StatCounts& other);
};

// What a change of task, "RV:" or notation makes void: the key of the scope of the counts.
std::string ScopeKey(const std::string& task, const std::string& rv, Notation notation);

struct StatSnapshot {
  StatCounts counts;
  bool oneLayout = true;  // "RV:" is not "Many": every deal used the one layout drawn
  bool exact = false;     // every chain was dealt once: the rate is no estimate
};

// The statistics of one window's search or of all searchers of a run. Thread-safe.
class Statistics {
 public:
  // Applies the reset rules at the start of a step. `stale`: the layouts were invalidated since
  // the last step, so the task changed even if its text came back to the same.
  void Observe(const std::string& scope, bool oneLayout, bool stale);
  // A filter setting changed: the passed counts start again, the rest stays.
  void FiltersChanged();
  void Merge(const StatCounts& step);
  // Everything back to zero ("GM:" changed, or a front end knows better).
  void ResetAll();
  // Marks the rate as exact (an enumeration dealt every chain once) until the next reset.
  void SetExact(bool exact);
  StatSnapshot Snapshot() const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> scope_;
  StatSnapshot data_;
};

// The settings of the three histograms' tests (ThresholdTests in search/filters.h), as far as they
// are whole numbers or known texts.
struct StatThresholds {
  std::optional<int> lf;      // "L(F) <="
  std::optional<int> efl;     // "EFL>="
  std::optional<int> csiYes;  // fewest "Y" that "CSI >=" asks for
};

StatThresholds ThresholdsOf(const FrontEnd& frontEnd);

// Shares of the results that pass one test each; nullopt without results or threshold.
struct FilterShares {
  std::optional<double> lf, efl, csi;
};
FilterShares SharesOf(const StatCounts& counts, const StatThresholds& t);

// «0.763 % of deals fold down to two cards (95 %: 0.745–0.781 %), 1 in 131», UTF-8.
// `what` follows "of deals ".
std::string RateText(const char* what, std::uint64_t hits, std::uint64_t trials, bool exact);
std::string ResultRateText(const StatSnapshot& s);
std::string PassedRateText(const StatSnapshot& s);

// The counts as CSV lines «kind,value,count»: the totals, then every bin of each histogram.
std::string StatisticsCsv(const StatSnapshot& s);

// The figures as one JSON object: counts, rates with their intervals, histograms, shares.
// `head` holds members that come first, each line ending ",\n" (what the run was).
std::string StatisticsJson(const StatSnapshot& s, const StatThresholds& t,
                           const std::string& head = {});

}  // namespace velkor
