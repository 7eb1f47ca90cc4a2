#pragma once
// Whether the rows of a task can each have a card of their own: the layouts' refusal and the
// enumeration's count ask it the same way.
#include <cstdint>
#include <span>

namespace velkor {

// Kuhn's augmenting paths, the rows in order: row k may take the cards of rows[k] & cards (bit c:
// card c). The first row that is left without a card of its own once the rows before it have
// theirs, or -1 when every row has one.
int FirstUnmatchedRow(std::span<const std::uint64_t> rows, std::uint64_t cards);

}  // namespace velkor
