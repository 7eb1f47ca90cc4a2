#pragma once
// The chain of 36 positions and the neighbour-rule fold.
#include <array>

#include "engine/notation.h"

namespace velkor {

// Positions 1..36 (1-based); slot 0 is unused and the slots from 37 on stay empty, so the fold
// can look two places past the last card without a bounds test and take a card out with one
// shift of a fixed size that only ever reads empty slots past the last card.
class CardChain {
 public:
  static constexpr int kShift = kDeckSize;               // bytes moved by one take-out
  static constexpr int kSlots = 1 + kDeckSize + kShift;  // the shift from position 36 stays inside

  CardChain() { pos_.fill(kNoCard); }
  Card& operator[](int p) { return pos_[p]; }
  Card operator[](int p) const { return pos_[p]; }
  bool Empty(int p) const { return pos_[p] == kNoCard; }
  Card* Data() { return pos_.data(); }
  const Card* Data() const { return pos_.data(); }
  bool operator==(const CardChain&) const = default;

 private:
  std::array<Card, kSlots> pos_;
};

// Results of the last fold. Entries 1..SegCount are written; higher entries keep old values.
struct FoldTables {
  int SegCount = 0;
  std::array<int, 37> SegLen{};
  std::array<int, 37> SegRest{};
  std::array<Card, 37> SegCard{};
  std::array<char, 3> CsiFlags{'n', 'n', 'n'};  // "Y" (0x59) or "n" (0x6E) for positions 1..3
  bool operator==(const FoldTables&) const = default;
};

// The ordered deck: position p holds DeckTemplate[p - 1].
void InitChain(CardChain& chain);

// True when the cards on either side of position i share their rank or their suit.
bool CanFold(const CardChain& chain, int i);

// Folds the chain in place; `before` is the chain as dealt (its positions 1..3 give CsiFlags).
void FoldChain(CardChain& chain, const CardChain& before, FoldTables& fold);

// 2 plus the occupied positions from 3 on: the number of cards left, never below 2.
int RemainingCards(const CardChain& chain);

// How many of the three CsiFlags are "Y".
int CountCsiYes(const FoldTables& fold);

}  // namespace velkor
