#include "engine/reference/reference_fold.h"

namespace velkor::reference {
namespace {

// A card is suit * 9 + rank (the DeckTemplate order).
bool SameRankOrSuit(Card a, Card b) {
  return a % kRankCount == b % kRankCount || a / kRankCount == b / kRankCount;
}

}  // namespace

void FoldChain(CardChain& chain, const CardChain& before, FoldTables& fold) {
  constexpr int kNone = -1;
  int last = 0;
  while (last < kDeckSize && !chain.Empty(last + 1)) ++last;

  // 1. No segment yet; the scan starts at the second card.
  fold.SegCount = 0;
  int marker = -1;
  int i = 2;
  int s = 2;
  int n = kNone;
  // 2. The scan, until no pair is left to its right.
  for (;;) {
    // 2.1 Past the last pair: done.
    if (i + 1 > last) break;
    // 2.2 The first arrival at the last pair records the CSI flags.
    if (i + 2 > last && i > marker) {
      marker = i;
      for (int p = 1; p <= 3; ++p) fold.CsiFlags[p - 1] = chain[p] == before[p] ? 'Y' : 'n';
    }
    // 2.3 The neighbours of i share a rank or a suit: the card at i - 1 is taken out.
    if (SameRankOrSuit(chain[i - 1], chain[i + 1])) {
      // 2.3.1 No segment open: one opens, ending at the card after i.
      if (n == kNone) {
        fold.SegCount += 1;
        fold.SegLen[fold.SegCount] = s + 1;
        fold.SegRest[fold.SegCount] = s + 1;
        fold.SegCard[fold.SegCount] = chain[i + 1];
        s = 0;
        n = i + 1;
      }
      // 2.3.2 The cards behind move up one place.
      for (int k = i; k <= last; ++k) chain[k - 1] = chain[k];
      chain[last] = kNoCard;
      last -= 1;
      // 2.3.3 The open segment keeps one card fewer, and its card is one place further left.
      fold.SegRest[fold.SegCount] -= 1;
      n -= 1;
      // 2.3.4 The scan starts again from the left.
      i = 1;
    }
    // 2.4 The next position.
    i += 1;
    // 2.5 Outside a segment the run grows; reaching its card closes the open one.
    if (n == kNone) {
      s += 1;
    } else if (i >= n) {
      n = kNone;
    }
  }
}

}  // namespace velkor::reference
