#include "engine/early_reject.h"

#include <bit>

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

bool FoldsDownToTwo(const CardChain& chain) {
  // Bit q: position q. Positions, not cards, so that repeated cards are told apart.
  std::array<std::uint64_t, kRankCount> rankAt{};
  std::array<std::uint64_t, kSuitCount> suitAt{};
  auto dealt = [&](int p) {
    const Card c = chain[p];
    rankAt[c % kRankCount] |= 1ull << p;
    suitAt[c / kRankCount] |= 1ull << p;
  };
  dealt(kDeckSize);
  dealt(kDeckSize - 1);
  // The two last cards fold no further: one state, first 35, second 36.
  std::uint64_t firsts = 1ull << (kDeckSize - 1), seconds = 1ull << kDeckSize;
  for (int p = kDeckSize - 2; p >= 1; --p) {
    const Card c = chain[p];
    const std::uint64_t takers = seconds & (rankAt[c % kRankCount] | suitAt[c / kRankCount]);
    if (takers == 0) return false;  // c stays whatever comes before it
    const std::uint64_t leftOfQ = (takers & -takers) - 1;
    // U's firsts left of q (never none: the first stands left of its second) become seconds,
    // each with c before it; the last of them stays a first, with c the newest.
    const std::uint64_t firstsLeft = firsts & leftOfQ;
    const std::uint64_t fromLastFirst = ~(std::bit_floor(firstsLeft) - 1);
    seconds = firstsLeft | (seconds & ~leftOfQ);
    firsts = (1ull << p) | (firsts & fromLastFirst);
    dealt(p);
  }
  return true;
}

}  // namespace velkor
