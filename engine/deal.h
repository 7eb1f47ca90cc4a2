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

// How a deal mixes the ordered deck: the window's 1000 swaps, one uniform shuffle, or the deal
// from the last position down that gives up on a chain as soon as it cannot be a result.
enum class Shuffle { Swaps, Uniform, Early };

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

// Deals a chain for the task from position 36 down, with the distribution of ShuffleUniform
// followed by PlaceTaskCards: first a card for every rank-only and suit-only row in table order,
// each drawn among the cards of its rank or suit that no row took yet, then Fisher-Yates over the
// other cards, position p fixed at step p. It stops at the first card at 1..34 that meets no card
// of its rank or suit two or more places to its right (MayFoldDownToTwo). Returns true with the
// whole chain dealt; false when it stopped (the chain then holds a part of the deal) or when the
// task cannot be served (a fixed card that is no card or is asked for twice, a wildcard row left
// without a card, rows that share a target): no result either way.
bool DealFromLast(CardChain& chain, std::span<const TaskCard> rows, const NotationTables& tables,
                  Random& random);

}  // namespace velkor
