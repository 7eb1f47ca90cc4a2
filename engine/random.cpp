/*
 * Fills the generator's four state words from one number, and mixes clock and call counter into
 * seeds.
 */
#include "engine/random.h"

#include <atomic>
#include <chrono>

namespace velkor {

void Random::Seed(std::uint64_t seed) {
  for (auto& word : s_) {
    seed += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    word = z ^ (z >> 31);
  }
  // A half held from the old state would otherwise serve the next draw.
  haveHalf_ = false;
}

std::uint64_t Random::ClockSeed() {
  static std::atomic<std::uint64_t> calls{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  // The multiplier is odd, so calls reading the same clock value still differ.
  return static_cast<std::uint64_t>(now) ^ (calls.fetch_add(1) * 0xD1B54A32D192ED03ull);
}

}  // namespace velkor
