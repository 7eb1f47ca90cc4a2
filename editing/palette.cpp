/*
 * Turns a palette index into its two-character caption by range, in the notation of the given
 * tables; an index outside 1..51 throws.
 */
#include "editing/palette.h"

#include <stdexcept>
#include <string>

namespace velkor {

CardCode PaletteCaption(const NotationTables& tables, int index) {
  // Buttons count from 1 and the template from 0, so button 36 is entry 35.
  if (IsCardButton(index)) return tables.DeckTemplate()[index - 1];
  if (index >= kFirstRankWildcard && index < kFirstSuitWildcard)
    return {tables.Ranks()[index - kFirstRankWildcard], '?'};
  if (index >= kFirstSuitWildcard && index < kAnyCardButton)
    return {'?', tables.Suits()[index - kFirstSuitWildcard]};
  if (index == kAnyCardButton) return {'?', '?'};
  if (index == kGapButton) return {'*', '*'};
  throw std::out_of_range("palette index " + std::to_string(index));
}

}  // namespace velkor
