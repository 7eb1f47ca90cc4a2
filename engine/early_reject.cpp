#include "engine/early_reject.h"

namespace velkor {

bool MayFoldDownToTwo(const CardChain& chain) {
  // From the right: most chains fail at position 34, whose only candidate is card 36.
  std::uint64_t right = 0;  // the cards at p + 2..36
  for (int p = kDeckSize - 2; p >= 1; --p) {
    right |= 1ull << chain[p + 2];
    if (!MatchesOneOf(chain[p], right)) return false;
  }
  return true;
}

}  // namespace velkor
