#pragma once
// The random source: xoshiro256** with Lemire's unbiased bounded draw.
#include <bit>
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
    const std::uint64_t result = Output(s_[1]);
    Advance(s_[0], s_[1], s_[2], s_[3]);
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
    Pairs(
        count, n,
        [n](std::uint32_t x, std::uint32_t y, std::uint32_t& first, std::uint32_t& second) {
          const std::uint64_t m1 = std::uint64_t{x} * n;
          const std::uint64_t m2 = std::uint64_t{y} * n;
          first = static_cast<std::uint32_t>(m1 >> 32);
          second = static_cast<std::uint32_t>(m2 >> 32);
          return static_cast<std::uint32_t>(m1) >= n && static_cast<std::uint32_t>(m2) >= n;
        },
        pair);
  }

  // The same draws for a bound known when compiling, N = odd * 2^z: the multiply by N shrinks
  // to one by the odd part, and the low words are tested against the exact rejection threshold,
  // so that only a true rejection (for 36: a low word whose low 30 bits are all zero) leaves
  // the loop.
  template <std::uint32_t N, typename Pair>
  void DrawPairs(int count, Pair&& pair) {
    static_assert(N >= 1);
    Pairs(
        count, N,
        [](std::uint32_t x, std::uint32_t y, std::uint32_t& first, std::uint32_t& second) {
          // Both draws are made either way: one test of both, not a branch for each.
          const bool firstTaken = FixedBound<N>::Take(x, first);
          const bool secondTaken = FixedBound<N>::Take(y, second);
          return firstTaken & secondTaken;
        },
        pair);
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  // xoshiro256**: the output depends on s1 alone, before the state moves on.
  static std::uint64_t Output(std::uint64_t s1) { return Rotl(s1 * 5, 7) * 9; }
  static void Advance(std::uint64_t& s0, std::uint64_t& s1, std::uint64_t& s2, std::uint64_t& s3) {
    const std::uint64_t t = s1 << 17;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= t;
    s3 = Rotl(s3, 45);
  }

  // Lemire's draw for x and N: with m = x * N, x is rejected when the low word of m falls below
  // 2^32 mod N, else the draw is m >> 32. With N = odd * 2^z both sides carry the factor 2^z:
  // the low word is (x * odd mod 2^(32-z)) * 2^z and the threshold (2^(32-z) mod odd) * 2^z.
  template <std::uint32_t N>
  struct FixedBound {
    static constexpr int kZeros = std::countr_zero(N);
    static constexpr std::uint64_t kOdd = N >> kZeros;
    static constexpr int kShift = 32 - kZeros;
    static constexpr std::uint64_t kLow = (std::uint64_t{1} << kShift) - 1;
    static constexpr std::uint64_t kThreshold = (std::uint64_t{1} << kShift) % kOdd;
    // The draw, and whether x needs no rejection.
    static bool Take(std::uint32_t x, std::uint32_t& draw) {
      const std::uint64_t m = x * kOdd;
      draw = static_cast<std::uint32_t>(m >> kShift);
      // With a threshold of 1 the low part of m is 0 exactly when that of x is (the odd factor
      // has an inverse): x is tested, which does not wait for the multiply.
      if constexpr (kThreshold == 1) return (x & kLow) != 0;
      return (m & kLow) >= kThreshold;
    }
  };

  // The loop of DrawPairs. fast(x, y, first, second) gives the draws of two 32-bit words when
  // neither needs a rejection test. The words of a pair are the two halves of one output, or,
  // when a half is held, that half and the low half of the next output (whose high half is held
  // next): a loop for each, both with the state in locals whose address is never taken (the
  // stores of `pair` cannot alias them). The output is looked at before the state moves on, so
  // that a pair the loops cannot serve is left whole to DrawPair.
  template <typename Fast, typename Pair>
  void Pairs(int count, std::uint32_t n, Fast fast, Pair& pair) {
    int left = count;
    while (left > 0) {
      std::uint64_t s0 = s_[0], s1 = s_[1], s2 = s_[2], s3 = s_[3];
      if (!haveHalf_) {
#pragma GCC unroll 2
        for (; left > 0; --left) {
          const std::uint64_t v = Output(s1);
          std::uint32_t first, second;
          if (!fast(static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32), first,
                    second)) [[unlikely]]
            break;
          Advance(s0, s1, s2, s3);
          pair(first, second);
        }
      } else {
        std::uint32_t held = half_;
#pragma GCC unroll 2
        for (; left > 0; --left) {
          const std::uint64_t v = Output(s1);
          std::uint32_t first, second;
          if (!fast(held, static_cast<std::uint32_t>(v), first, second)) [[unlikely]]
            break;
          Advance(s0, s1, s2, s3);
          held = static_cast<std::uint32_t>(v >> 32);
          pair(first, second);
        }
        half_ = held;
      }
      s_[0] = s0, s_[1] = s1, s_[2] = s2, s_[3] = s3;
      if (left == 0) break;
      // A rejection: the general way, then back to a loop. Draws of their own, so that no
      // address of the loops' draws is ever taken.
      std::uint32_t first, second;
      RarePair(n, first, second);
      pair(first, second);
      --left;
    }
  }

  // DrawPair out of line, so that the loops keep only their own arithmetic.
  [[gnu::noinline]] void RarePair(std::uint32_t n, std::uint32_t& first, std::uint32_t& second) {
    DrawPair(n, first, second);
  }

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
