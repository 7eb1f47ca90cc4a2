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

  // A uniform whole number in 0..n-1 (n >= 1) for bounds past 32 bits: whole 64-bit outputs,
  // masked to the bound's bit width, are drawn until one falls below it.
  std::uint64_t Draw64(std::uint64_t n) {
    std::uint64_t mask = n - 1;
    for (int shift = 1; shift < 64; shift *= 2) mask |= mask >> shift;
    for (;;)
      if (const std::uint64_t v = Next64() & mask; v < n) return v;
  }

  // The same as first = Draw(n) then second = Draw(n), with one output and no test in the
  // common case.
  void DrawPair(std::uint32_t n, std::uint32_t& first, std::uint32_t& second) {
    if (!haveHalf_) {
      const std::uint64_t v = Next64();
      if (!FastPair(v, n, first, second)) SlowPair(v, n, first, second);
      return;
    }
    first = Draw(n);
    second = Draw(n);
  }

  // `count` pairs, each as DrawPair(n, first, second) gives it, handed to pair(first, second) in
  // turn. The loop of the common case tests nothing but the two low words.
  template <typename Pair>
  void DrawPairs(int count, std::uint32_t n, Pair&& pair) {
    Random rng = *this;  // a local copy stays in registers
    for (int k = 0; k < count;) {
      std::uint32_t first, second;
      if (rng.haveHalf_) {
        rng.DrawPair(n, first, second);
        pair(first, second);
        ++k;
        continue;
      }
      for (; k < count; ++k) {
        const std::uint64_t v = rng.Next64();
        if (!FastPair(v, n, first, second)) [[unlikely]] {
          rng.SlowPair(v, n, first, second);
          pair(first, second);
          ++k;
          break;  // a half may be left over: back to the general case
        }
        pair(first, second);
      }
    }
    *this = rng;
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  // Both halves of one output, when neither low word asks for a rejection test.
  static bool FastPair(std::uint64_t v, std::uint32_t n, std::uint32_t& first,
                       std::uint32_t& second) {
    const std::uint64_t m1 = (v & 0xFFFFFFFFu) * n;
    const std::uint64_t m2 = (v >> 32) * n;
    if (static_cast<std::uint32_t>(m1) < n || static_cast<std::uint32_t>(m2) < n) return false;
    first = static_cast<std::uint32_t>(m1 >> 32);
    second = static_cast<std::uint32_t>(m2 >> 32);
    return true;
  }
  // Otherwise the halves one by one, the high half kept for the second draw.
  void SlowPair(std::uint64_t v, std::uint32_t n, std::uint32_t& first, std::uint32_t& second) {
    half_ = static_cast<std::uint32_t>(v >> 32);
    haveHalf_ = true;
    first = Bounded(static_cast<std::uint32_t>(v), n);
    second = Draw(n);
  }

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
