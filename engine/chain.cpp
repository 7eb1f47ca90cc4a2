#include "engine/chain.h"

#include <algorithm>
#include <cstring>

#include "engine/card_matches.h"

namespace velkor {

void InitChain(CardChain& chain) {
  for (int p = 1; p <= kDeckSize; ++p) chain[p] = static_cast<Card>(p - 1);
}

bool CanFold(const CardChain& chain, int i) {
  return Matches(chain[i - 1], chain[i + 1]);
}

void FoldChain(CardChain& chain, const CardChain& before, FoldTables& fold) {
  constexpr int kNone = 0;  // positions are 1-based, so 0 marks "no open segment"

  // 1. Scan state. The open segment's count and rest live in registers (stores of card bytes
  // could alias the tables) and go to the tables when the next segment opens and at the end.
  int f = 0;
  int rest = 0;
  int marker = -1;
  int i = 2;
  int s = 2;
  int n = kNone;
  Card* pos = chain.Data();
  for (;;) {
    // 2.1 Past the last card: done.
    if (pos[i + 1] == kNoCard) break;
    // 2.2 First arrival at the last pair records the CSI flags.
    if (pos[i + 2] == kNoCard && i > marker) {
      marker = i;
      for (int p = 1; p <= 3; ++p) fold.CsiFlags[p - 1] = pos[p] == before[p] ? 'Y' : 'n';
    }
    // 2.3 A fold takes out the card at i - 1.
    if (Matches(pos[i - 1], pos[i + 1])) {
      if (n == kNone) {
        if (f > 0) fold.SegRest[f] = rest;
        ++f;
        fold.SegLen[f] = s + 1;
        fold.SegCard[f] = pos[i + 1];
        rest = s + 1;
        s = 0;
        n = i + 1;
      }
      // One fixed-size shift, through a copy so that it compiles to a few wide moves; the empty
      // tail moves along, so the last place ends up empty.
      Card moved[CardChain::kShift];
      std::memcpy(moved, pos + i, sizeof moved);
      std::memcpy(pos + i - 1, moved, sizeof moved);
      --rest;
      --n;
      // Positions up to i - 3 keep both neighbours and were tested already; the open segment's
      // card stands at or right of i, and the last pair lies further right. So resuming at
      // i - 2 (not before 2) tests, closes and records exactly what a restart at 2 would.
      i = std::max(1, i - 3);
    }
    // 2.4, 2.5 Advance; reaching the open segment's card closes it.
    ++i;
    if (n == kNone) {
      ++s;
    } else if (i >= n) {
      n = kNone;
    }
  }
  if (f > 0) fold.SegRest[f] = rest;
  fold.SegCount = f;
}

int RemainingCards(const CardChain& chain) {
  int count = 2;
  for (int p = 3; p <= kDeckSize && !chain.Empty(p); ++p) ++count;
  return count;
}

int CountCsiYes(const FoldTables& fold) {
  int yes = 0;
  for (char f : fold.CsiFlags) yes += f == 'Y';
  return yes;
}

}  // namespace velkor
