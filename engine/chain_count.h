#pragma once
// How many chains a task or a part of it has: what the enumeration counts and the front ends show.
#include <cstdint>
#include <optional>
#include <string>

namespace velkor {

// A number of chains: exact while it fits 64 bits and no layouts overlap, else `approx` alone;
// `bound` when it is only an upper bound (chains that fit several layouts counted for each).
struct ChainCount {
  double approx = 0;
  std::optional<std::uint64_t> exact = 0;  // also set for a bound that fits 64 bits
  bool bound = false;

  ChainCount& operator+=(const ChainCount& o);
  friend ChainCount operator*(ChainCount a, const ChainCount& b);
  static ChainCount Of(std::uint64_t v) { return {static_cast<double>(v), v, false}; }
  // "3628800", or "<= 3628800" for a bound; "about 4e+41" past 64 bits.
  std::string Text() const;
};

// C(n, k): 0 outside 0 <= k <= n; exact while it fits 64 bits.
ChainCount Binomial(int n, int k);

}  // namespace velkor
