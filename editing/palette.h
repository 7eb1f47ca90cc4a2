#pragma once
// The card palette: 51 buttons indexed from 1, their captions in the current notation.
#include "engine/notation.h"

namespace velkor {

inline constexpr int kPaletteCount = 51;
inline constexpr int kPaletteCapacity = 100;
inline constexpr int kLastCardButton = 36;     // 1..36: cards, suit-major like DeckTemplate
inline constexpr int kFirstRankWildcard = 37;  // 37..45: rank then "?"
inline constexpr int kFirstSuitWildcard = 46;  // 46..49: "?" then suit
inline constexpr int kAnyCardButton = 50;      // "??"
inline constexpr int kGapButton = 51;          // "**"

// Caption of palette button `index` (1..51).
CardCode PaletteCaption(const NotationTables& tables, int index);

inline bool IsCardButton(int index) {
  return index >= 1 && index <= kLastCardButton;
}

}  // namespace velkor
