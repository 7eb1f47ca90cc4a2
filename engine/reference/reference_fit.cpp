#include "engine/reference/reference_fit.h"

#include <vector>

namespace velkor::reference {

bool FitsTask(std::string_view task, std::span<const Card> chain, const NotationTables& tables) {
  const std::size_t slots = task.size() / 3, cards = chain.size();
  // reach[k][p]: slots 0..k-1 can take exactly chain positions 0..p-1.
  std::vector<std::vector<char>> reach(slots + 1, std::vector<char>(cards + 1, 0));
  reach[0][0] = 1;
  for (std::size_t k = 0; k < slots; ++k) {
    const char a = task[3 * k], b = task[3 * k + 1];
    for (std::size_t p = 0; p <= cards; ++p) {
      if (!reach[k][p]) continue;
      if (a == '*' && b == '*') {
        for (std::size_t q = p; q <= cards; ++q) reach[k + 1][q] = 1;
        continue;
      }
      if (p == cards) continue;
      const CardCode have = tables.Code(chain[p]);
      if ((a == '?' || a == have[0]) && (b == '?' || b == have[1])) reach[k + 1][p + 1] = 1;
    }
  }
  return reach[slots][cards] != 0;
}

}  // namespace velkor::reference
