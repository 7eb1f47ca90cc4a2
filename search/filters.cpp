/*
 * Decides whether a folded chain passes the user's settings. A table describes the three threshold
 * tests once, and both the quick yes-or-no answer and the full set of verdicts walk it in order.
 * Power transit is worked out separately and handed in by the caller. Settings are read from the
 * front end at the moment of each test, so which texts are read, and which can raise an error,
 * depends on the path taken.
 */
#include "search/filters.h"

#include <string>

#include "search/result_lines.h"
#include "search/settings.h"
#include "search/whole_number.h"

namespace velkor {
namespace {

// Calls visit(end position, card) for every EFL segment in increasing order of f until it
// returns true; returns whether one did.
template <typename Visit>
bool AnyEflSegment(const FoldTables& fold, Visit visit) {
  const int efl = Efl(fold);
  int end = 0;
  for (int f = 1; f <= fold.SegCount; ++f) {
    // Lengths add up for every segment, matching or not: 4, 7 and 25 end at 4, 11 and 36.
    end += fold.SegLen[f];
    if (FoldCount(fold, f) == efl && visit(end, fold.SegCard[f])) return true;
  }
  return false;
}

}  // namespace

bool PowerTransit(const FrontEnd& frontEnd, const FoldTables& fold, const NotationTables& tables) {
  // Switched off, the test passes everything without reading the kind or the value.
  if (!frontEnd.SavedEnabledComboBox6()) return true;
  const auto kind = PowerTransitKindOf(frontEnd.Text(Setting::ComboBox5));
  if (kind == PowerTransitKind::ACard) {
    const std::string value = frontEnd.Text(Setting::ComboBox6);
    return AnyEflSegment(fold,
                         [&](int, Card c) { return TransitCardMatches(value, tables.Code(c)); });
  }
  if (kind == PowerTransitKind::Position) {
    // Read before any segment is looked at, so a text that is no number is an error whatever the
    // fold.
    const int position = ReadWholeNumber(frontEnd, Setting::ComboBox6);
    return AnyEflSegment(fold, [&](int end, Card) { return end == position; });
  }
  return false;
}

const std::array<ThresholdTest, 3>& ThresholdTests() {
  // The order is a rule: PassesFilters stops at the first failure, so EFL is read only after L(F)
  // passed. The flag, true for lf alone, goes with the opposite direction of its limit.
  static constexpr std::array<ThresholdTest, 3> kTests{{
      {Setting::ComboBox1, "lf", true, [](const FoldTables& f) { return f.SegCount; },
       [](const StatCounts& c) { return std::span<const std::uint64_t>(c.f); },
       [](int bin) { return bin; }, &StatThresholds::lf, &FilterShares::lf, &FilterVerdicts::lf},
      {Setting::ComboBox4, "efl", false, [](const FoldTables& f) { return Efl(f); },
       [](const StatCounts& c) { return std::span<const std::uint64_t>(c.efl); },
       [](int bin) { return bin; }, &StatThresholds::efl, &FilterShares::efl, &FilterVerdicts::efl},
      {Setting::ComboBox3, "csi", false, [](const FoldTables& f) { return CountCsiYes(f); },
       [](const StatCounts& c) { return std::span<const std::uint64_t>(c.csi); }, CsiYesCount,
       &StatThresholds::csiYes, &FilterShares::csi, &FilterVerdicts::csi},
  }};
  return kTests;
}

// Gives none for a bad number, where the step's own reading below throws.
std::optional<int> ThresholdTest::ThresholdOf(std::string_view text) const {
  if (InfoOf(setting).range == SettingRange::Item) return CsiMinimum(text);
  return ParseWholeNumber(text);
}

namespace {

// The step's reading: a whole number that is none is the step's error.
bool TestPasses(const ThresholdTest& t, const FrontEnd& frontEnd, const FoldTables& fold) {
  const std::optional<int> limit = InfoOf(t.setting).range == SettingRange::Item
                                       ? CsiMinimum(frontEnd.Text(t.setting))
                                       : ReadWholeNumber(frontEnd, t.setting);
  // An unknown CSI text has no minimum and simply fails, without an error.
  return limit && t.Passes(t.figure(fold), *limit);
}

}  // namespace

bool PassesFilters(const FrontEnd& frontEnd, const FoldTables& fold, bool powerTransit) {
  for (const ThresholdTest& t : ThresholdTests())
    if (!TestPasses(t, frontEnd, fold)) return false;
  return powerTransit;
}

FilterVerdicts VerdictsOf(const FrontEnd& frontEnd, const FoldTables& fold, bool powerTransit) {
  FilterVerdicts v;
  // No early stop here: all three settings are read, so a bad EFL text throws even when L(F) has
  // failed.
  for (const ThresholdTest& t : ThresholdTests()) v.*t.verdict = TestPasses(t, frontEnd, fold);
  v.powerTransit = powerTransit;
  return v;
}

FoldedResult FoldResult(const FrontEnd& frontEnd, const std::array<Card, kDeckSize>& dealt,
                        const NotationTables& tables) {
  CardChain before;
  for (int p = 1; p <= kDeckSize; ++p) before[p] = dealt[static_cast<std::size_t>(p - 1)];
  // The fold rewrites its chain and also needs the dealt order, hence two copies.
  CardChain after = before;
  FoldTables fold;
  FoldChain(after, before, fold);
  // PowerTransit runs before the body of VerdictsOf, so a bad position is reported ahead of a bad
  // threshold.
  return {fold.SegCount, Efl(fold), fold.CsiFlags,
          VerdictsOf(frontEnd, fold, PowerTransit(frontEnd, fold, tables))};
}

}  // namespace velkor
