#pragma once
// The fold of a chain dealt card by card: the state of FoldChain's scan where it stands when the
// next dealt card is not known yet, so that chains sharing a prefix share its folding.
#include <array>
#include <cstdint>

#include "engine/chain.h"

namespace velkor {

class FoldState {
 public:
  // Deals the next card of the chain (the chain is always 36 cards long) and folds as far as
  // the cards dealt so far allow.
  void Push(Card c);

  // With all 36 dealt: the number of cards left, as RemainingCards tells it.
  int Remaining() const { return len_ < 2 ? 2 : len_; }
  // With all 36 dealt: the folded chain and the fold tables, as FoldChain leaves them (entries
  // past SegCount are zero).
  void CopyOut(CardChain& after, FoldTables& fold) const;

 private:
  static constexpr int kNone = 0;
  // 1-based; the folded prefix, then empty places, eight past the last card at least.
  std::array<Card, kDeckSize + 9> pos_ = Empty();
  std::array<std::int8_t, kDeckSize + 1> segLen_{}, segRest_{};
  std::array<Card, kDeckSize + 1> segCard_{};
  std::array<Card, 3> before_{};  // dealt positions 1..3
  std::array<char, 3> csi_{'n', 'n', 'n'};
  std::int8_t len_ = 0, dealt_ = 0, segCount_ = 0;
  std::int8_t i_ = 2, s_ = 2, n_ = kNone, marker_ = -1;

  static constexpr std::array<Card, kDeckSize + 9> Empty() {
    std::array<Card, kDeckSize + 9> a{};
    a.fill(kNoCard);
    return a;
  }
};

}  // namespace velkor
