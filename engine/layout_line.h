#pragma once
// One line of the "variants" file: "j start length " for every block, in block order.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/task_text.h"

namespace velkor {

inline constexpr std::size_t kMaxLayoutLine = 1 << 16;

struct LayoutTriple {
  int index = 0;
  int start = 0;
  int length = 0;
};

// The triples of a line (line end excluded; a CR before it is allowed), or nullopt when it is
// not whole numbers in triples whose first numbers are 0, 1, 2, ...
std::optional<std::vector<LayoutTriple>> ParseLayoutLine(std::string_view line);

// Throws IoError unless the triples are the task's blocks, with their lengths, in task order,
// without overlap and inside positions 0..35.
void CheckLayoutFits(const std::vector<LayoutTriple>& blocks, const TaskAnalysis& analysis,
                     const std::string& file, const std::string& where);

}  // namespace velkor
