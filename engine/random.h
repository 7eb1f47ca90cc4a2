#pragma once
// The random source: xoshiro256** with Lemire's unbiased bounded draw.
#include <cstdint>

namespace velkor {

class Random {
 public:
  explicit Random(std::uint64_t seed) { Seed(seed); }

  // Expands the seed into the generator state through splitmix64.
  void Seed(std::uint64_t seed);

  // A seed taken from the clock, different for every call.
  static std::uint64_t ClockSeed();

  std::uint64_t Next64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

  // A uniform whole number in 0..n-1 (n >= 1). Each 64-bit output serves two draws.
  std::uint32_t Draw(std::uint32_t n) { return Bounded(Next32(), n); }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  std::uint32_t Next32() {
    if (haveHalf_) {
      haveHalf_ = false;
      return half_;
    }
    const std::uint64_t v = Next64();
    half_ = static_cast<std::uint32_t>(v >> 32);
    haveHalf_ = true;
    return static_cast<std::uint32_t>(v);
  }

  // Lemire's multiply-and-reject: divides only in the rare case that the low word is small.
  std::uint32_t Bounded(std::uint32_t x, std::uint32_t n) {
    std::uint64_t m = static_cast<std::uint64_t>(x) * n;
    auto low = static_cast<std::uint32_t>(m);
    if (low < n) {
      const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
      while (low < threshold) {
        m = static_cast<std::uint64_t>(Next32()) * n;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<std::uint32_t>(m >> 32);
  }

  std::uint64_t s_[4];
  std::uint32_t half_ = 0;
  bool haveHalf_ = false;
};

}  // namespace velkor
