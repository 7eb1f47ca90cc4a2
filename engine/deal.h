#pragma once
// Dealing a chain for the task: the shuffle and the moves of the task cards to their targets.
#include <array>
#include <cstdint>
#include <span>

#include "engine/chain.h"
#include "engine/random.h"
#include "engine/task_text.h"

namespace velkor {

// Entry t is 1 when the current deal moved card DeckTemplate[t] to a task target.
using PlacedFlags = std::array<std::uint8_t, kDeckSize>;

// How a deal mixes the ordered deck: the window's 1000 swaps, or one uniform shuffle.
enum class Shuffle { Swaps, Uniform };

// 1000 swaps of positions p and q, each 1 + a draw for 36, p drawn before q.
void ShuffleChain(CardChain& chain, Random& random);

// Fisher-Yates: for p = 36 down to 2, swap position p with 1 + a draw for p. 35 unbiased draws,
// every order of the 36 positions equally likely.
void ShuffleUniform(CardChain& chain, Random& random);

// The placed flag of the first DeckTemplate entry equal to the code, or -1.
int PlacedFlag(const PlacedFlags& flags, const NotationTables& tables, CardCode code);

// Moves fixed cards, then a random unplaced card for every rank-only and suit-only row, to the
// rows' targets. Returns false when a fixed, rank-only or suit-only row ends without a matching
// card at its target; the chain stays a permutation and no placed card is moved.
bool PlaceTaskCards(CardChain& chain, std::span<const TaskCard> rows, const NotationTables& tables,
                    Random& random, PlacedFlags& flags);

}  // namespace velkor
