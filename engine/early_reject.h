#pragma once
// The early tests: a condition that every chain folding down to two cards meets, cheap enough to
// run before every fold, and the exact decision that leaves the fold with its tables to results.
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

// Whether the chain (36 cards, as dealt; repeats allowed) folds down to two cards, as FoldChain
// would fold it, without folding it: a pass from the right over masks of positions.
//
// Why it is exact: let U be the cards p + 1..36 and c the card at p. The fold always takes the
// leftmost triple that matches, and c's triple (c and U's first two cards) stands left of all of
// U's, so U folds in c + U step by step as it folds alone; c is taken out at the first state of
// U's fold whose second card matches c, or never. By induction, the chain folds down to two
// exactly when each card at 34 down to 1 meets such a state. U's first and second cards only
// ever move right (a take-out puts cards from further right in their place), so U's states are
// told by the positions its first cards took (F) and its second cards took (S), and c goes at
// the state whose second is the leftmost q in S that matches c. The states of c + U are then c
// before each first U had until then (F left of q, now seconds), and U's own from q on.
bool FoldsDownToTwo(const CardChain& chain);

}  // namespace velkor
