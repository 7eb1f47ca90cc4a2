/*
 * Gives rows cards of their own one at a time, in order, moving earlier rows to other cards where
 * that frees one for the row at hand.
 */
#include "engine/row_matching.h"

#include <array>
#include <bit>

#include "engine/notation.h"

namespace velkor {

int FirstUnmatchedRow(std::span<const std::uint64_t> rows, std::uint64_t cards) {
  std::array<int, kDeckSize> owner;
  owner.fill(-1);
  std::uint64_t seen = 0;
  auto augment = [&](auto& self, int row) -> bool {
    for (std::uint64_t m = rows[static_cast<std::size_t>(row)] & cards & ~seen; m; m &= m - 1) {
      const int c = std::countr_zero(m);
      // Marked before the owner is asked to move, so the owner cannot choose this card again and
      // the recursion ends.
      seen |= 1ull << c;
      if (owner[static_cast<std::size_t>(c)] < 0 ||
          self(self, owner[static_cast<std::size_t>(c)])) {
        owner[static_cast<std::size_t>(c)] = row;
        return true;
      }
    }
    return false;
  };
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    seen = 0;
    if (!augment(augment, row)) return row;
  }
  return -1;
}

}  // namespace velkor
