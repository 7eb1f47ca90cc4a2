#include "engine/reference/reference_fit.h"

#include <bit>
#include <cstdint>

namespace velkor::reference {

bool FitsTask(std::string_view task, std::span<const Card> chain, const NotationTables& tables) {
  const std::size_t cards = chain.size();
  const std::uint64_t all = (std::uint64_t{2} << cards) - 1;
  // Bit p: the slots so far can take exactly chain positions 0..p-1.
  std::uint64_t reach = 1;
  for (std::size_t k = 0; k + 2 <= task.size() && reach; k += 3) {
    const char a = task[k], b = task[k + 1];
    if (a == '*' && b == '*') {
      // A gap takes any run from the first position reached on.
      reach = all & ~((reach & -reach) - 1);
      continue;
    }
    std::uint64_t next = 0;
    for (std::uint64_t m = reach; m; m &= m - 1) {
      const auto p = static_cast<std::size_t>(std::countr_zero(m));
      if (p == cards) continue;
      const CardCode have = tables.Code(chain[p]);
      if ((a == '?' || a == have[0]) && (b == '?' || b == have[1])) next |= std::uint64_t{2} << p;
    }
    reach = next;
  }
  return (reach >> cards) & 1;
}

}  // namespace velkor::reference
