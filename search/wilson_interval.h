#pragma once
// The share of results among deals with its 95 % Wilson score interval, which stays inside 0..1
// and is sound at 0 or all hits, where the normal approximation collapses to a point.
#include <cstdint>

namespace velkor {

struct RateInterval {
  double rate;  // hits / trials
  double low;   // lower bound of the 95 % interval
  double high;  // upper bound of the 95 % interval
};

// All zeros for no trials.
RateInterval WilsonInterval(std::uint64_t hits, std::uint64_t trials);

}  // namespace velkor
