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
    end += fold.SegLen[f];
    if (FoldCount(fold, f) == efl && visit(end, fold.SegCard[f])) return true;
  }
  return false;
}

}  // namespace

bool PowerTransit(const FrontEnd& frontEnd, const FoldTables& fold, const NotationTables& tables) {
  if (!frontEnd.SavedEnabledComboBox6()) return true;
  const auto kind = PowerTransitKindOf(frontEnd.Text(Setting::ComboBox5));
  if (kind == PowerTransitKind::ACard) {
    const std::string value = frontEnd.Text(Setting::ComboBox6);
    return AnyEflSegment(fold,
                         [&](int, Card c) { return TransitCardMatches(value, tables.Code(c)); });
  }
  if (kind == PowerTransitKind::Position) {
    const int position = ReadWholeNumber(frontEnd, Setting::ComboBox6);
    return AnyEflSegment(fold, [&](int end, Card) { return end == position; });
  }
  return false;
}

namespace {

bool CsiPasses(const FrontEnd& frontEnd, const FoldTables& fold) {
  const std::optional<int> fewestYes = CsiMinimum(frontEnd.Text(Setting::ComboBox3));
  return fewestYes && CountCsiYes(fold) >= *fewestYes;
}

}  // namespace

bool PassesFilters(const FrontEnd& frontEnd, const FoldTables& fold, bool powerTransit) {
  if (fold.SegCount > ReadWholeNumber(frontEnd, Setting::ComboBox1)) return false;
  if (Efl(fold) < ReadWholeNumber(frontEnd, Setting::ComboBox4)) return false;
  return CsiPasses(frontEnd, fold) && powerTransit;
}

FilterVerdicts VerdictsOf(const FrontEnd& frontEnd, const FoldTables& fold, bool powerTransit) {
  return {fold.SegCount <= ReadWholeNumber(frontEnd, Setting::ComboBox1),
          Efl(fold) >= ReadWholeNumber(frontEnd, Setting::ComboBox4), CsiPasses(frontEnd, fold),
          powerTransit};
}

FoldedResult FoldResult(const FrontEnd& frontEnd, const std::array<Card, kDeckSize>& dealt,
                        const NotationTables& tables) {
  CardChain before;
  for (int p = 1; p <= kDeckSize; ++p) before[p] = dealt[static_cast<std::size_t>(p - 1)];
  CardChain after = before;
  FoldTables fold;
  FoldChain(after, before, fold);
  return {fold.SegCount, Efl(fold), fold.CsiFlags,
          VerdictsOf(frontEnd, fold, PowerTransit(frontEnd, fold, tables))};
}

}  // namespace velkor
