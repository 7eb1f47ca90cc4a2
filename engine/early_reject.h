#pragma once
// The early test: a condition that every chain folding down to two cards meets, cheap enough to
// run before every fold, and the card masks it is made of.
#include <array>
#include <cstdint>

#include "engine/card_matches.h"
#include "engine/chain.h"

namespace velkor {

// False when the chain (36 cards, as dealt) cannot fold down to two cards: some card at positions
// 1..34 shares neither rank nor suit with any card two or more places to its right.
//
// Why every result passes: a card is only ever taken out as the left one of two outer cards
// that match, and the right one stands two places further right at that moment. Cards only
// close up and never pass each other, so that card was dealt at least two places to its right.
// The last card is never taken out, and the one before it neither, since it never has two cards
// to its right. A chain that folds down to two therefore keeps its dealt cards 35 and 36 and
// takes out every card at 1..34, each of which needs such a match.
bool MayFoldDownToTwo(const CardChain& chain);

}  // namespace velkor
