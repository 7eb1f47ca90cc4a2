#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace velkor {
namespace {

TEST(RandomTest, SameSeedSameSequenceOtherSeedOther) {
  Random a(42), b(42), c(43);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.Draw(1000000);
    EXPECT_EQ(x, b.Draw(1000000));
    differ += x != c.Draw(1000000);
  }
  EXPECT_GT(differ, 90);
}

// The stream written out: a change of the generator, of its seeding or of the bounded draw shows
// here, not only as different results somewhere else.
TEST(RandomTest, SeedOneGivesItsWrittenOutStream) {
  Random words(1);
  for (const std::uint64_t expected :
       {0xB3F2AF6D0FC710C5ull, 0x853B559647364CEAull, 0x92F89756082A4514ull, 0x642E1C7BC266A3A7ull})
    EXPECT_EQ(words.Next64(), expected);
  Random draws(1);
  for (const std::uint32_t expected : {2u, 25u, 10u, 18u, 1u, 20u, 27u, 14u, 21u, 25u, 15u, 5u})
    EXPECT_EQ(draws.Draw(36), expected);
}

TEST(RandomTest, DrawsStayBelowTheBound) {
  Random r(7);
  for (std::uint32_t n : {1u, 2u, 3u, 36u, 561u, 278256u, 2147483647u, 4294967295u})
    for (int i = 0; i < 2000; ++i) ASSERT_LT(r.Draw(n), n) << n;
}

TEST(RandomTest, DrawsForThirtySixAreEvenlySpread) {
  Random r(2024);
  std::array<int, 36> counts{};
  constexpr int kDraws = 36 * 20000;
  for (int i = 0; i < kDraws; ++i) ++counts[r.Draw(36)];
  double chi2 = 0;
  for (int c : counts) chi2 += (c - 20000.0) * (c - 20000.0) / 20000.0;
  EXPECT_LT(chi2, 80.0);  // 35 degrees of freedom; 80 is far in the tail
}

TEST(RandomTest, WideDrawsStayBelowTheBoundAndSpreadEvenly) {
  Random r(11);
  for (std::uint64_t n : {std::uint64_t{1}, std::uint64_t{2147483649u}, std::uint64_t{4059928950u},
                          (std::uint64_t{1} << 63) + 1, UINT64_MAX})
    for (int i = 0; i < 2000; ++i) ASSERT_LT(r.Draw64(n), n) << n;
  // Thirds of a bound past 32 bits: a masked draw without rejection would favour none, a
  // modulo would favour the first.
  const std::uint64_t n = 3 * (std::uint64_t{1} << 33) + 3;
  std::array<int, 3> thirds{};
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) ++thirds[r.Draw64(n) / (n / 3)];
  for (int t : thirds) EXPECT_NEAR(t, kDraws / 3, 500);
}

TEST(RandomTest, ClockSeedsDiffer) {
  EXPECT_NE(Random::ClockSeed(), Random::ClockSeed());
}

}  // namespace
}  // namespace velkor

namespace velkor {
namespace {

// DrawPair and the loop of DrawPairs give exactly the draws of Draw, two by two, from a fresh
// generator and from one holding a half, for bounds where the slow path is rare, common (near
// 2^32, low words often fall below the bound) and where rejections happen.
TEST(RandomTest, PairsAreDrawsTwoByTwo) {
  for (std::uint32_t n : {36u, 7u, 3000000000u, 4294967295u}) {
    for (int skip : {0, 1}) {
      Random draws(99), pairs(99), loop(99);
      for (int k = 0; k < skip; ++k) draws.Draw(5), pairs.Draw(5), loop.Draw(5);
      std::vector<std::uint32_t> expected, fromPairs, fromLoop;
      for (int k = 0; k < 2000; ++k) expected.push_back(draws.Draw(n));
      for (int k = 0; k < 1000; ++k) {
        std::uint32_t a, b;
        pairs.DrawPair(n, a, b);
        fromPairs.push_back(a);
        fromPairs.push_back(b);
      }
      loop.DrawPairs(1000, n, [&](std::uint32_t a, std::uint32_t b) {
        fromLoop.push_back(a);
        fromLoop.push_back(b);
      });
      EXPECT_EQ(fromPairs, expected) << n << " skip " << skip;
      EXPECT_EQ(fromLoop, expected) << n << " skip " << skip;
      const std::uint32_t next = draws.Draw(1000);
      EXPECT_EQ(pairs.Draw(1000), next) << n << " skip " << skip;
      EXPECT_EQ(loop.Draw(1000), next) << n << " skip " << skip;
    }
  }
}

// The loop for a bound fixed when compiling against Draw, from a fresh generator and from one
// holding a half, over many seeds. The bounds cover the shapes of its test: odd (threshold 4 for
// 7), a power of two (never a rejection), 36 = 9 * 2^2 (a rejection once in 2^29 draws) and the
// same odd factors shifted further, where the exact threshold rejects often (7 in 1024 draws for
// 9 * 2^22, one in four for 3 * 2^30), 3000000000 = 5859375 * 2^9 (rejections common) and
// 2^32 - 1 (a rejection only for a zero low word).
template <std::uint32_t N>
void ExpectFixedBoundPairsAreDraws() {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    for (int skip : {0, 1}) {
      Random draws(seed), loop(seed);
      if (skip) draws.Draw(5), loop.Draw(5);
      std::vector<std::uint32_t> expected, fromLoop;
      for (int k = 0; k < 600; ++k) expected.push_back(draws.Draw(N));
      loop.DrawPairs<N>(300, [&](std::uint32_t a, std::uint32_t b) {
        fromLoop.push_back(a);
        fromLoop.push_back(b);
      });
      ASSERT_EQ(fromLoop, expected) << N << " seed " << seed << " skip " << skip;
      ASSERT_EQ(loop.Draw(1000), draws.Draw(1000)) << N << " seed " << seed << " skip " << skip;
    }
  }
}

TEST(RandomTest, FixedBoundPairsAreDrawsTwoByTwo) {
  ExpectFixedBoundPairsAreDraws<36>();
  ExpectFixedBoundPairsAreDraws<7>();
  ExpectFixedBoundPairsAreDraws<1>();
  ExpectFixedBoundPairsAreDraws<64>();
  ExpectFixedBoundPairsAreDraws<(9u << 22)>();
  ExpectFixedBoundPairsAreDraws<(3u << 30)>();
  ExpectFixedBoundPairsAreDraws<3000000000u>();
  ExpectFixedBoundPairsAreDraws<4294967295u>();
}

}  // namespace
}  // namespace velkor
