#include "engine/part_plan.h"

#include <algorithm>
#include <cstddef>

namespace velkor {
namespace {

// Where parts 1..parts end among subtrees of these weights: each end as near as it can be to its
// share of the whole, and every part given a subtree while there are enough of them.
std::vector<std::size_t> PartEnds(const std::vector<double>& weights, int parts) {
  const std::size_t n = weights.size();
  std::vector<double> before(n + 1, 0);  // before[i]: the weight of subtrees 0..i-1
  for (std::size_t i = 0; i < n; ++i) before[i + 1] = before[i] + weights[i];
  const auto p = static_cast<std::size_t>(parts);
  std::vector<std::size_t> ends(p, n);
  std::size_t last = 0;
  for (std::size_t j = 1; j < p; ++j) {
    const double target = before[n] * static_cast<double>(j) / static_cast<double>(parts);
    auto i = static_cast<std::size_t>(std::lower_bound(before.begin(), before.end(), target) -
                                      before.begin());
    if (i > 0 && (i > n || target - before[i - 1] < before[i] - target)) --i;
    // Room for a subtree in this part and in each one after it.
    const std::size_t least = std::min(last + 1, n), most = n >= p - j ? n - (p - j) : last;
    i = std::clamp(i, least, std::max(least, most));
    ends[j - 1] = last = std::min(i, n);
  }
  return ends;
}

}  // namespace

std::vector<Subtree> PartOf(const FitPattern& pattern, int part, int parts) {
  std::vector<Subtree> trees =
      SplitSubtrees(pattern, static_cast<std::size_t>(16) * static_cast<std::size_t>(parts));
  std::vector<double> weights;
  for (const Subtree& t : trees) weights.push_back(t.count.approx);
  const std::vector<std::size_t> ends = PartEnds(weights, parts);
  const auto k = static_cast<std::size_t>(part - 1);
  const std::size_t from = k == 0 ? 0 : ends[k - 1];
  return {std::make_move_iterator(trees.begin() + static_cast<long>(from)),
          std::make_move_iterator(trees.begin() + static_cast<long>(ends[k]))};
}

}  // namespace velkor
