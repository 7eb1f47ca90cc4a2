#include "engine/layout_rank.h"

#include <string>

#include "engine/notation.h"

namespace velkor {

// The file lists the movable blocks' starts in dictionary order. Writing each start as the
// number of free places left just before it (g1, g2, ...), the lines are every such vector with
// g1 + g2 + ... at most free_, in dictionary order again: a vector of combinations, which a
// table of their counts ranks directly.
LayoutRanks::LayoutRanks(const TaskAnalysis& a) {
  const int M = a.MaxBlock;
  int packed = 0;
  for (int i = 0; i <= M; ++i) {
    const int length = a.BlockLength(i);
    initial_.push_back(LayoutTriple{i, packed, length});
    packed += length;
    if (length > 0 && i != 0 && i != M) movable_.push_back(i);
  }
  const bool lastAnchored = a.BlockLength(M) > 0;
  if (lastAnchored) initial_[M].start = kDeckSize - a.BlockLength(M);
  // The movable blocks end before the anchored last block, or at the chain's end.
  const int end = lastAnchored ? initial_[M].start : kDeckSize;
  const int movableEnd = packed - (lastAnchored ? a.BlockLength(M) : 0);
  free_ = end - movableEnd;
  if (free_ < 0 || a.TaskCardCount() > kDeckSize) return;

  const auto rows = movable_.size() + 1;
  const auto columns = static_cast<std::size_t>(free_) + 1;
  ways_.assign(rows * columns, 1);
  // Ways(k, f) = Ways(k - 1, f) + Ways(k, f - 1): the first block takes no place, or one more.
  for (std::size_t k = 1; k < rows; ++k)
    for (std::size_t f = 1; f < columns; ++f) {
      const std::uint64_t x = ways_[(k - 1) * columns + f], y = ways_[k * columns + f - 1];
      ways_[k * columns + f] =
          x == kOverflow || y == kOverflow || x > kOverflow - y ? kOverflow : x + y;
    }
}

std::uint64_t LayoutRanks::Ways(int blocks, int free) const {
  return ways_[static_cast<std::size_t>(blocks) * (static_cast<std::size_t>(free_) + 1) +
               static_cast<std::size_t>(free)];
}

std::optional<std::uint64_t> LayoutRanks::Count() const {
  if (ways_.empty()) return 0;
  const std::uint64_t n = Ways(static_cast<int>(movable_.size()), free_);
  if (n == kOverflow) return std::nullopt;
  return n;
}

std::vector<LayoutTriple> LayoutRanks::Unrank(std::uint64_t index) const {
  std::vector<LayoutTriple> layout = initial_;
  const int m = static_cast<int>(movable_.size());
  int free = free_;
  int lowest = initial_.empty() ? 0 : initial_[0].length;  // the first start a block may take
  for (int k = 0; k < m; ++k) {
    int g = 0;
    // Lines with this block g places further on come after all those with fewer.
    for (; g < free; ++g) {
      const std::uint64_t after = Ways(m - k - 1, free - g);
      if (index < after) break;
      index -= after;
    }
    LayoutTriple& block = layout[static_cast<std::size_t>(movable_[k])];
    block.start = lowest + g;
    lowest = block.start + block.length;
    free -= g;
  }
  return layout;
}

std::string LayoutLineText(const std::vector<LayoutTriple>& blocks) {
  std::string line;
  for (const LayoutTriple& b : blocks) {
    line += std::to_string(b.index);
    line += ' ';
    line += std::to_string(b.start);
    line += ' ';
    line += std::to_string(b.length);
    line += ' ';
  }
  return line;
}

}  // namespace velkor
