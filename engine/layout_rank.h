#pragma once
// Block layouts counted and reached by number without listing them: layout k (0-based) is the
// one that line k + 1 of the "variants" file holds, in the file's own order.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/layout_line.h"
#include "engine/task_text.h"

namespace velkor {

class LayoutRanks {
 public:
  LayoutRanks() = default;
  // For a task of at most 36 task cards; more give no layouts.
  explicit LayoutRanks(const TaskAnalysis& analysis);

  // The number of layouts; nullopt when it passes 64 bits.
  std::optional<std::uint64_t> Count() const;

  // Layout `index` (0-based, below Count()) as the triples of its line.
  std::vector<LayoutTriple> Unrank(std::uint64_t index) const;

 private:
  static constexpr std::uint64_t kOverflow = UINT64_MAX;
  // Ways for `blocks` movable blocks to share at most `free` free places, kOverflow past 64 bits.
  std::uint64_t Ways(int blocks, int free) const;

  std::vector<LayoutTriple> initial_;  // every block packed from the left, the last one anchored
  std::vector<int> movable_;           // blocks that hold cards between the first and the last
  int free_ = -1;                      // places the movable blocks can move by, all together
  std::vector<std::uint64_t> ways_;    // (movable + 1) rows of (free + 1)
};

// The text of a line as the file holds it, without its CR LF: "j start length " per block.
std::string LayoutLineText(const std::vector<LayoutTriple>& blocks);

}  // namespace velkor
