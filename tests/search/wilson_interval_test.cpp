/*
 * Tests WilsonInterval, which turns hits and trials into a rate with a low and a high bound. Fixed
 * cases are compared with a table, zero trials must give zeros, and a sweep over 1000 trials
 * checks that counting misses instead of hits mirrors the interval.
 */
#include "search/wilson_interval.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velkor {
namespace {

struct KnownInterval {
  std::uint64_t hits, trials;
  double rate, low, high;
};

// Published 95 % Wilson bounds; 0 of n has the closed form high = z^2 / (n + z^2).
constexpr KnownInterval kKnown[] = {
    {37, 5000, 0.0074, 0.0053736, 0.0101827},
    {0, 10, 0.0, 0.0, 0.2775328},
    {10, 10, 1.0, 0.7224672, 1.0},
    {1, 2, 0.5, 0.0945312, 0.9054688},
};

TEST(WilsonInterval, MatchesKnownBounds) {
  for (const KnownInterval& k : kKnown) {
    SCOPED_TRACE(testing::Message() << k.hits << " of " << k.trials);
    const RateInterval r = WilsonInterval(k.hits, k.trials);
    EXPECT_DOUBLE_EQ(r.rate, k.rate);
    // The table has seven decimals, so its rounding alone can be off by up to 5e-8; the tolerance
    // lies just above that.
    EXPECT_NEAR(r.low, k.low, 1e-7);
    EXPECT_NEAR(r.high, k.high, 1e-7);
  }
}

TEST(WilsonInterval, NoTrialsGivesZeros) {
  const RateInterval r = WilsonInterval(0, 0);
  EXPECT_EQ(r.rate, 0.0);
  EXPECT_EQ(r.low, 0.0);
  EXPECT_EQ(r.high, 0.0);
}

TEST(WilsonInterval, MirrorsMissesAndHoldsTheRate) {
  const std::uint64_t trials = 1000;
  for (std::uint64_t hits : {0u, 1u, 5u, 250u, 500u, 999u}) {
    SCOPED_TRACE(hits);
    const RateInterval r = WilsonInterval(hits, trials);
    const RateInterval mirror = WilsonInterval(trials - hits, trials);
    EXPECT_NEAR(r.low, 1.0 - mirror.high, 1e-12);
    EXPECT_NEAR(r.high, 1.0 - mirror.low, 1e-12);
    // With 0 hits the rate is 0, so this check and the one against 0.0 below pin low to exactly 0.
    EXPECT_LE(r.low, r.rate);
    EXPECT_GE(r.high, r.rate);
    EXPECT_GE(r.low, 0.0);
    EXPECT_LE(r.high, 1.0);
  }
}

}  // namespace
}  // namespace velkor
