#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/random.h"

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

TEST(RandomTest, ClockSeedsDiffer) { EXPECT_NE(Random::ClockSeed(), Random::ClockSeed()); }

}  // namespace
}  // namespace velkor
