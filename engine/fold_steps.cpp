/*
 * Folds a copy of the dealt chain and logs each take-out by its position in the chain as it then
 * stood, so a replay must start at the first step and keep the order.
 */
#include "engine/fold_steps.h"

namespace velkor {
namespace {

int Last(const CardChain& chain) {
  int last = 0;
  while (last < kDeckSize && !chain.Empty(last + 1)) ++last;
  return last;
}

void TakeOutAt(CardChain& chain, int p) {
  const int last = Last(chain);
  for (int k = p + 1; k <= last; ++k) chain[k - 1] = chain[k];
  chain[last] = kNoCard;
}

}  // namespace

FoldSteps FoldStepByStep(const CardChain& dealt) {
  // The fold's own steps, written plainly: every fold restarts the scan at position 2.
  FoldSteps out;
  CardChain chain = dealt;
  FoldTables& fold = out.fold;
  constexpr int kNone = 0;
  int marker = -1, i = 2, s = 2, n = kNone;
  std::vector<int> dealtAt(kDeckSize + 2, 0);  // the dealt position of each card still there
  for (int p = 1; p <= kDeckSize; ++p) dealtAt[p] = p;
  for (;;) {
    if (chain.Empty(i + 1)) break;
    // The chain only shrinks, so this holds at most once: 36 cards reach it at i = 35, and later
    // ends lie lower.
    if (chain.Empty(i + 2) && i > marker) {
      marker = i;
      for (int p = 1; p <= 3; ++p) fold.CsiFlags[p - 1] = chain[p] == dealt[p] ? 'Y' : 'n';
      out.csiAt = i;
      out.csiAfter = static_cast<int>(out.takeOuts.size());
    }
    if (CanFold(chain, i)) {
      if (n == kNone) {
        ++fold.SegCount;
        // s starts at 2, so a first match at i = 2 gives length 3, one at i = 5 gives 6.
        fold.SegLen[fold.SegCount] = s + 1;
        fold.SegRest[fold.SegCount] = s + 1;
        fold.SegCard[fold.SegCount] = chain[i + 1];
        s = 0;
        n = i + 1;
      }
      const Card a = chain[i - 1], b = chain[i + 1];
      out.takeOuts.push_back(
          {i, a, chain[i], b, a % kRankCount == b % kRankCount, fold.SegCount, dealtAt[i - 1]});
      TakeOutAt(chain, i - 1);
      dealtAt.erase(dealtAt.begin() + (i - 1));
      dealtAt.push_back(0);
      --fold.SegRest[fold.SegCount];
      --n;
      // The step below makes it 2. A segment opened at i = 5 has n = 5 by now, so s stays 0 until
      // the scan passes 5 again.
      i = 1;
    }
    ++i;
    if (n == kNone) {
      ++s;
    } else if (i >= n) {
      n = kNone;
    }
  }
  out.after = chain;
  return out;
}

CardChain ChainAfterTakeOuts(const CardChain& dealt, const std::vector<TakeOut>& steps, int count) {
  CardChain chain = dealt;
  // A count beyond the log replays all of it.
  for (int k = 0; k < count && k < static_cast<int>(steps.size()); ++k)
    TakeOutAt(chain, steps[static_cast<std::size_t>(k)].middle - 1);
  return chain;
}

}  // namespace velkor
