/*
 * Reads one line of block triples and holds the result against a task. ParseLayoutLine judges form
 * alone and answers nullopt on failure; CheckLayoutFits then compares the triples with the task's
 * blocks and throws at the first mismatch.
 */
#include "engine/layout_line.h"

#include "engine/errors.h"

namespace velkor {

std::optional<std::vector<LayoutTriple>> ParseLayoutLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<int> numbers;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (line[i] < '0' || line[i] > '9') return std::nullopt;
    long long value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
      value = value * 10 + (line[i] - '0');
      // Tested after each digit, so value never passes 10000009 and the cast to int is exact.
      if (value > 1000000) return std::nullopt;
    }
    numbers.push_back(static_cast<int>(value));
  }
  if (numbers.empty() || numbers.size() % 3 != 0) return std::nullopt;
  std::vector<LayoutTriple> triples;
  for (std::size_t k = 0; k < numbers.size(); k += 3) {
    // The count of triples so far is the index due next: "0 0 3 2 5 1" fails at its second triple,
    // 2 not being 1.
    if (numbers[k] != static_cast<int>(triples.size())) return std::nullopt;
    triples.push_back(LayoutTriple{numbers[k], numbers[k + 1], numbers[k + 2]});
  }
  return triples;
}

void CheckLayoutFits(const std::vector<LayoutTriple>& blocks, const TaskAnalysis& a,
                     const std::string& file, const std::string& where) {
  // Must come first, since the loop indexes blocks up to MaxBlock.
  if (static_cast<int>(blocks.size()) != a.MaxBlock + 1)
    throw IoError(file, where + " holds " + std::to_string(blocks.size()) +
                            " blocks; the task has " + std::to_string(a.MaxBlock + 1));
  int end = 0;
  for (int j = 0; j <= a.MaxBlock; ++j) {
    const LayoutTriple& b = blocks[j];
    if (b.length != a.BlockLength(j))
      throw IoError(file, where + " gives block " + std::to_string(j) + " the length " +
                              std::to_string(b.length) + " instead of " +
                              std::to_string(a.BlockLength(j)));
    // An empty block takes no place, so its start goes unchecked.
    if (b.length == 0) continue;
    // After a block with start 0 and length 3, end is 3: start 2 is refused, 3 passes.
    if (b.start < end || b.start + b.length > kDeckSize)
      throw IoError(file, where + " puts block " + std::to_string(j) +
                              " outside the chain or over the block before it");
    end = b.start + b.length;
  }
}

}  // namespace velkor
