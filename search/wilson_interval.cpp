#include "search/wilson_interval.h"

#include <algorithm>
#include <cmath>

namespace velkor {

namespace {
constexpr double kZ = 1.959964;  // two-sided 95 % quantile of the normal distribution
}

RateInterval WilsonInterval(std::uint64_t hits, std::uint64_t trials) {
  if (trials == 0) return {0.0, 0.0, 0.0};
  const double n = static_cast<double>(trials);
  hits = std::min(hits, trials);
  const double p = static_cast<double>(hits) / n;
  const double z2 = kZ * kZ;
  const double denominator = 1.0 + z2 / n;
  const double centre = (p + z2 / (2.0 * n)) / denominator;
  const double half = kZ * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / denominator;
  // At 0 or all hits the bound is exactly 0 or 1; the formula leaves a rounding residue there.
  const double low = hits == 0 ? 0.0 : std::max(0.0, centre - half);
  const double high = hits == trials ? 1.0 : std::min(1.0, centre + half);
  return {p, low, high};
}

}  // namespace velkor
