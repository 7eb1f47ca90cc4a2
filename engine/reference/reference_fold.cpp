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

  // 1.
  fold.SegCount = 0;
  int marker = -1;
  int i = 2;
  int s = 2;
  int n = kNone;
  // 2.
  for (;;) {
    // 2.1
    if (i + 1 > last) break;
    // 2.2
    if (i + 2 > last && i > marker) {
      marker = i;
      for (int p = 1; p <= 3; ++p) fold.CsiFlags[p - 1] = chain[p] == before[p] ? 'Y' : 'n';
    }
    // 2.3
    if (SameRankOrSuit(chain[i - 1], chain[i + 1])) {
      // 2.3.1
      if (n == kNone) {
        fold.SegCount += 1;
        fold.SegLen[fold.SegCount] = s + 1;
        fold.SegRest[fold.SegCount] = s + 1;
        fold.SegCard[fold.SegCount] = chain[i + 1];
        s = 0;
        n = i + 1;
      }
      // 2.3.2
      for (int k = i; k <= last; ++k) chain[k - 1] = chain[k];
      chain[last] = kNoCard;
      last -= 1;
      // 2.3.3
      fold.SegRest[fold.SegCount] -= 1;
      n -= 1;
      // 2.3.4
      i = 1;
    }
    // 2.4
    i += 1;
    // 2.5
    if (n == kNone) {
      s += 1;
    } else if (i >= n) {
      n = kNone;
    }
  }
}

}  // namespace velkor::reference
