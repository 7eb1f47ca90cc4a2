/*
 * Keeps the counts of deals and results behind one mutex and turns them into shares, sentences,
 * CSV and JSON. Observe decides at the start of a step whether the old counts still apply, and
 * Merge adds a step's own counts at its end. Readers take a Snapshot, and the text functions work
 * on that copy without the lock. ThresholdTests drives the thresholds, the shares and the JSON
 * filters alike, so the three cover the same tests.
 */
#include "search/statistics.h"

#include <charconv>
#include <cmath>

#include "search/filters.h"
#include "search/settings.h"
#include "search/whole_number.h"
#include "search/wilson_interval.h"

namespace velkor {
namespace {

constexpr char kNoSeparator = '\x1f';  // cannot stand in a setting typed into a combo box

// Ends every part with the separator, so that "ab", "c" and "a", "bc" give different keys.
std::string Join(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) (out += p) += kNoSeparator;
  return out;
}

// Decimal points whatever the process's locale: the window's toolkit sets the user's.
std::string Fixed3(double value) {
  // Room enough for the percentages formatted here; the largest doubles would need more than 64
  // characters in fixed notation.
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  return {text, end.ptr};
}

// Shortest text that reads back as the same double.
std::string Number(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value);
  return {text, end.ptr};
}

// The share of the results whose bins pass the test at `limit`.
std::optional<double> Share(std::uint64_t results, const ThresholdTest& test,
                            std::span<const std::uint64_t> bins, int limit) {
  // No share at all rather than 0 / 0.
  if (results == 0) return std::nullopt;
  // binFigure turns a bin's index into the figure that the test compares. If the passing bins hold
  // 50 of 200 results, the share is 0.25.
  std::uint64_t in = 0;
  for (std::size_t v = 0; v < bins.size(); ++v)
    if (test.Passes(test.binFigure(static_cast<int>(v)), limit)) in += bins[v];
  return static_cast<double>(in) / static_cast<double>(results);
}

std::string JsonRate(std::uint64_t hits, std::uint64_t trials, bool exact) {
  const RateInterval r = WilsonInterval(hits, trials);
  // An exact rate has no uncertainty, so both ends of the interval fall together on it.
  const double low = exact ? r.rate : r.low, high = exact ? r.rate : r.high;
  return "{\"hits\": " + std::to_string(hits) + ", \"trials\": " + std::to_string(trials) +
         ", \"rate\": " + Number(r.rate) + ", \"low\": " + Number(low) +
         ", \"high\": " + Number(high) + "}";
}

template <std::size_t N>
std::string JsonArray(const std::array<std::uint64_t, N>& counts) {
  std::string out = "[";
  // Bin 0 is written too, so an index in the JSON array is the value or pattern itself.
  for (std::size_t v = 0; v < N; ++v) out += (v ? ", " : "") + std::to_string(counts[v]);
  return out + "]";
}

std::string JsonShare(const char* name, const std::optional<int>& threshold,
                      const std::optional<double>& share) {
  // Without a threshold both members are null; with one, the share alone is null as long as there
  // are no results.
  std::string out = std::string("\"") + name + "\": {\"threshold\": ";
  out += threshold ? std::to_string(*threshold) : "null";
  out += ", \"share\": ";
  out += share ? Number(*share) : "null";
  return out + "}";
}

}  // namespace

int CsiYesCount(int pattern) {
  return (pattern & 1) + ((pattern >> 1) & 1) + ((pattern >> 2) & 1);
}

// The lowest bit comes first, so the name runs against the binary notation: 6, binary 110, is
// "nYY".
std::string CsiPatternName(int pattern) {
  std::string name;
  for (int k = 0; k < 3; ++k) name += (pattern >> k) & 1 ? 'Y' : 'n';
  return name;
}

// Flags n, Y, Y give 0 | 2 | 4 = 6. The result stays within 0 to 7 and so can index the csi bins.
int CsiPattern(const FoldTables& fold) {
  return (fold.CsiFlags[0] == 'Y' ? 1 : 0) | (fold.CsiFlags[1] == 'Y' ? 2 : 0) |
         (fold.CsiFlags[2] == 'Y' ? 4 : 0);
}

// Takes no lock itself; Merge holds the mutex around it. A count added to StatCounts must be added
// here as well, or it is lost at the end of each step.
void StatCounts::Add(const StatCounts& other) {
  deals += other.deals;
  results += other.results;
  filterDeals += other.filterDeals;
  passed += other.passed;
  for (std::size_t v = 0; v < f.size(); ++v) f[v] += other.f[v];
  for (std::size_t v = 0; v < efl.size(); ++v) efl[v] += other.efl[v];
  for (std::size_t v = 0; v < csi.size(); ++v) csi[v] += other.csi[v];
}

// The texts go in as they are, so a different spelling of the task counts as another scope.
std::string ScopeKey(const std::string& task, const std::string& rv, Notation notation) {
  return Join({task, rv, notation == Notation::Ru ? "Ru" : "En"});
}

// The same scope carries the counts on from step to step. Going from task A to B and back clears
// them twice, since only the latest key is kept.
void Statistics::Observe(const std::string& scope, bool oneLayout, bool stale) {
  const std::lock_guard lock(mutex_);
  if (!scope_ || stale || *scope_ != scope) data_ = StatSnapshot{};
  // Set after the clearing, which puts the default back.
  data_.oneLayout = oneLayout;
  scope_ = scope;
}

// Both go together because passed is a share of filterDeals. The other counts do not depend on the
// filters.
void Statistics::FiltersChanged() {
  const std::lock_guard lock(mutex_);
  data_.counts.filterDeals = 0;
  data_.counts.passed = 0;
}

// The whole step goes in under one lock, so a Snapshot never shows part of it.
void Statistics::Merge(const StatCounts& step) {
  const std::lock_guard lock(mutex_);
  data_.counts.Add(step);
}

// scope_ stays, so the next Observe with the same key has nothing to clear. The layout flag is
// kept because it tells how deals are made, while the exact mark goes.
void Statistics::ResetAll() {
  const std::lock_guard lock(mutex_);
  const bool oneLayout = data_.oneLayout;
  data_ = StatSnapshot{};
  data_.oneLayout = oneLayout;
}

void Statistics::SetExact(bool exact) {
  const std::lock_guard lock(mutex_);
  data_.exact = exact;
}

StatSnapshot Statistics::Snapshot() const {
  const std::lock_guard lock(mutex_);
  return data_;
}

// Each test names, by member pointer, the field it fills. A field left empty makes SharesOf skip
// that test.
StatThresholds ThresholdsOf(const FrontEnd& frontEnd) {
  StatThresholds t;
  for (const ThresholdTest& test : ThresholdTests())
    t.*test.threshold = test.ThresholdOf(frontEnd.Text(test.setting));
  return t;
}

FilterShares SharesOf(const StatCounts& c, const StatThresholds& t) {
  FilterShares s;
  for (const ThresholdTest& test : ThresholdTests())
    if (const std::optional<int> limit = t.*test.threshold)
      s.*test.share = Share(c.results, test, test.bins(c), *limit);
  return s;
}

// For 763 hits in 100000 trials the rate reads 0.763 % and the end "1 in 131", rounded from
// 131.06.
std::string RateText(const char* what, std::uint64_t hits, std::uint64_t trials, bool exact) {
  if (trials == 0)
    return std::string("no deals yet: the share of deals that ") + what +
           " shows after the first step";
  const RateInterval r = WilsonInterval(hits, trials);
  std::string text = Fixed3(100 * r.rate) + " % of deals " + what;
  text += exact ? " (exact)"
                : " (95 %: " + Fixed3(100 * r.low) + "\u2013" + Fixed3(100 * r.high) + " %)";
  // Returns before the division by hits below.
  if (hits == 0) return text + ", none in " + std::to_string(trials);
  const auto oneIn = static_cast<unsigned long long>(
      std::llround(static_cast<double>(trials) / static_cast<double>(hits)));
  return text + ", 1 in " + std::to_string(oneIn);
}

std::string ResultRateText(const StatSnapshot& s) {
  return RateText("fold down to two cards", s.counts.results, s.counts.deals, s.exact);
}

// Divides by filterDeals, not by deals, as passed starts again with every filter change.
std::string PassedRateText(const StatSnapshot& s) {
  return RateText("pass the filters", s.counts.passed, s.counts.filterDeals, s.exact);
}

// Kinds and values are fixed words, numbers or pattern names without commas, so no field needs
// quoting. Unlike the JSON, the F and EFL rows start at value 1.
std::string StatisticsCsv(const StatSnapshot& s) {
  const StatCounts& c = s.counts;
  std::string out = "kind,value,count\r\n";
  auto line = [&](const std::string& kind, const std::string& value, std::uint64_t count) {
    out += kind + ',' + value + ',' + std::to_string(count) + "\r\n";
  };
  line("total", "deals", c.deals);
  line("total", "results", c.results);
  line("total", "filter deals", c.filterDeals);
  line("total", "passed", c.passed);
  for (std::size_t v = 1; v < c.f.size(); ++v) line("F", std::to_string(v), c.f[v]);
  for (std::size_t v = 1; v < c.efl.size(); ++v) line("EFL", std::to_string(v), c.efl[v]);
  // Runs from nnn to YYY by rising number of "Y", while the bin is still picked by the pattern.
  for (int p : kCsiOrder) line("CSI", CsiPatternName(p), c.csi[static_cast<std::size_t>(p)]);
  return out;
}

std::string StatisticsJson(const StatSnapshot& s, const StatThresholds& t,
                           const std::string& head) {
  const StatCounts& c = s.counts;
  const FilterShares shares = SharesOf(c, t);
  std::string filters;
  for (const ThresholdTest& test : ThresholdTests())
    filters +=
        (filters.empty() ? "" : ", ") + JsonShare(test.key, t.*test.threshold, shares.*test.share);
  std::string csi = "{";
  for (std::size_t k = 0; k < kCsiOrder.size(); ++k) {
    const int p = kCsiOrder[k];
    csi += (k ? ", \"" : "\"") + CsiPatternName(p) +
           "\": " + std::to_string(c.csi[static_cast<std::size_t>(p)]);
  }
  csi += "}";
  // `head` is put in unchanged right after the brace, so any escaping is up to the caller.
  return "{\n" + head + "  \"deals\": " + std::to_string(c.deals) +
         ",\n"
         "  \"results\": " +
         std::to_string(c.results) +
         ",\n"
         "  \"filter_deals\": " +
         std::to_string(c.filterDeals) +
         ",\n"
         "  \"passed\": " +
         std::to_string(c.passed) +
         ",\n"
         "  \"one_layout\": " +
         (s.oneLayout ? "true" : "false") +
         ",\n"
         "  \"exact\": " +
         (s.exact ? "true" : "false") +
         ",\n"
         "  \"result_rate\": " +
         JsonRate(c.results, c.deals, s.exact) +
         ",\n"
         "  \"passed_rate\": " +
         JsonRate(c.passed, c.filterDeals, s.exact) +
         ",\n"
         "  \"histograms\": {\n"
         "    \"F\": " +
         JsonArray(c.f) +
         ",\n"
         "    \"EFL\": " +
         JsonArray(c.efl) +
         ",\n"
         "    \"CSI\": " +
         csi +
         "\n"
         "  },\n"
         "  \"filters\": {" +
         filters +
         "}\n"
         "}\n";
}

}  // namespace velkor
