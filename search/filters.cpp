#include "search/filters.h"

#include <string>

#include "search/result_lines.h"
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

// The value's first two characters against a card: both equal, or one of them "?" and the
// other equal. "??" matches nothing.
bool CardMatches(const std::string& value, CardCode card) {
  if (value.size() < 2) return false;
  const char r = value[0], s = value[1];
  return (r == card[0] && s == card[1]) || (r == '?' && s == card[1]) || (r == card[0] && s == '?');
}

}  // namespace

bool PowerTransit(const FrontEnd& frontEnd, const FoldTables& fold, const NotationTables& tables) {
  if (!frontEnd.SavedEnabledComboBox6()) return true;
  const std::string kind = frontEnd.Text(Setting::ComboBox5);
  if (kind == "a card") {
    const std::string value = frontEnd.Text(Setting::ComboBox6);
    return AnyEflSegment(fold, [&](int, Card c) { return CardMatches(value, tables.Code(c)); });
  }
  if (kind == "at position") {
    const int position = ReadWholeNumber(frontEnd, Setting::ComboBox6);
    return AnyEflSegment(fold, [&](int end, Card) { return end == position; });
  }
  return false;
}

bool PassesFilters(const FrontEnd& frontEnd, const FoldTables& fold, bool powerTransit) {
  if (fold.SegCount > ReadWholeNumber(frontEnd, Setting::ComboBox1)) return false;
  if (Efl(fold) < ReadWholeNumber(frontEnd, Setting::ComboBox4)) return false;
  const std::string csi = frontEnd.Text(Setting::ComboBox3);
  const int yes = CountCsiYes(fold);
  const bool csiPasses = csi == "3n"      ? true
                         : csi == "1Y 2n" ? yes >= 1
                         : csi == "2Y 1n" ? yes >= 2
                         : csi == "3Y"    ? yes == 3
                                          : false;
  return csiPasses && powerTransit;
}

}  // namespace velkor
