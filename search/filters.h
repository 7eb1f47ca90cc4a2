#pragma once
// The tests a result must pass to be filtered in, reading their settings from the front end.
#include <array>

#include "engine/chain.h"
#include "engine/notation.h"
#include "search/front_end.h"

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
