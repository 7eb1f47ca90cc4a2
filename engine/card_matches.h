#pragma once
// Which cards fold with which: two cards match when they share their rank or their suit. The fold,
// the fold made card by card and the early test read this one table.
#include <array>
#include <cstdint>

#include "engine/notation.h"

namespace velkor {

// Bit b of kMatches[a] is set when cards a and b share their rank or their suit.
inline constexpr std::array<std::uint64_t, kDeckSize> kMatches = [] {
  std::array<std::uint64_t, kDeckSize> m{};
  for (int a = 0; a < kDeckSize; ++a)
    for (int b = 0; b < kDeckSize; ++b)
      if (a % kRankCount == b % kRankCount || a / kRankCount == b / kRankCount) m[a] |= 1ull << b;
  return m;
}();

// Whether cards a and b share their rank or their suit.
inline bool Matches(Card a, Card b) {
  return (kMatches[a] >> b) & 1u;
}

// Whether card c shares rank or suit with one of the cards `right` (bit b: card b).
inline bool MatchesOneOf(Card c, std::uint64_t right) {
  return (kMatches[c] & right) != 0;
}

}  // namespace velkor
