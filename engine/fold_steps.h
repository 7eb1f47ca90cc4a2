#pragma once
// The fold told step by step: which card each take-out removes, and by which pair, for showing a
// result's fold to a person. FoldChain itself keeps no such record, to stay fast.
#include <vector>

#include "engine/chain.h"

namespace velkor {

struct TakeOut {
  int middle = 0;          // the scan position tested, in the chain as it stood (2..)
  Card taken = kNoCard;    // the card at middle - 1, which the fold takes out
  Card between = kNoCard;  // the card at middle
  Card right = kNoCard;    // the card at middle + 1, which shares a rank or a suit with `taken`
  bool sameRank = false;   // else the two share their suit
  int segment = 0;         // the segment open while it was made, 1-based
  int dealtPosition = 0;   // where `taken` lay in the chain as dealt, 1..36
  bool operator==(const TakeOut&) const = default;
};

struct FoldSteps {
  std::vector<TakeOut> takeOuts;  // in the order they are made
  FoldTables fold;                // as FoldChain leaves them
  CardChain after;                // the chain left
  // The scan position at which CsiFlags were recorded, and after how many take-outs; -1 when the
  // chain had fewer than three cards.
  int csiAt = -1;
  int csiAfter = -1;
};

// Folds a copy of the dealt chain (a compact chain of up to 36 cards) by the same rule and in the
// same order as FoldChain, recording every take-out.
FoldSteps FoldStepByStep(const CardChain& dealt);

// The chain after the first `count` take-outs of `steps`, replayed on the dealt chain.
CardChain ChainAfterTakeOuts(const CardChain& dealt, const std::vector<TakeOut>& steps, int count);

}  // namespace velkor
