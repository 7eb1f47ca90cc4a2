#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/deal.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

TEST(ShuffleUniformTest, SwapsEachPositionFromTheTopWithOneBelowOrItself) {
  CardChain chain;
  InitChain(chain);
  Random random(11), twin(11);
  ShuffleUniform(chain, random);
  CardChain expected;
  InitChain(expected);
  for (int p = 36; p >= 2; --p)
    std::swap(expected[p], expected[1 + static_cast<int>(twin.Draw(p))]);
  EXPECT_EQ(chain, expected);
  EXPECT_TRUE(testing::IsPermutation(chain));
  EXPECT_EQ(random.Draw(1u << 30), twin.Draw(1u << 30)) << "exactly 35 draws";
}

// Seeded uniform shuffles written out, in En codes: a changed random stream or shuffle shows here.
TEST(ShuffleUniformTest, SeededShufflesAreTheWrittenOutChains) {
  const struct {
    std::uint64_t seed;
    const char* chain;
  } rows[] = {
      {1,
       "Ac 8h Kh Js 8c 6s 9h Ah 9c Ks Kc 7d 7c 9d Qd Jc Qh Xs 6h Jd As Qs Xh Xd 9s 7h 6c Kd 8d Xc "
       "Jh 7s Ad 6d Qc 8s"},
      {5,
       "9c 6s Qc 7s Qd Js 6h 6d Xh Xs Ah Xc 8h 9s Jd Kc 6c Qh Qs 8s Kd As 8d 9d Jh Ks Xd Ad Jc Ac "
       "8c 9h 7c Kh 7d 7h"},
  };
  for (const auto& row : rows) {
    CardChain chain;
    InitChain(chain);
    Random random(row.seed);
    ShuffleUniform(chain, random);
    EXPECT_EQ(testing::TextOf(chain, Notation::En), row.chain) << "seed " << row.seed;
  }
}

// Upper quantile of the chi-square distribution with k degrees of freedom (Wilson-Hilferty),
// for a standard normal quantile z.
double ChiSquareQuantile(double k, double z) {
  const double a = 2.0 / (9.0 * k);
  return k * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

using ShuffleFunction = void (*)(CardChain&, Random&);

// Shuffles that a sound test must reject: Sattolo's (the draw one short, so no card stays in
// place) and the common mistake of swapping every position with any position.
void Sattolo(CardChain& chain, Random& r) {
  for (int p = 36; p >= 2; --p) std::swap(chain[p], chain[1 + static_cast<int>(r.Draw(p - 1))]);
}
void SwapWithAny(CardChain& chain, Random& r) {
  for (int p = 1; p <= 36; ++p) std::swap(chain[p], chain[1 + static_cast<int>(r.Draw(36))]);
}

struct UniformityCase {
  const char* name;
  ShuffleFunction shuffle;
  bool uniform;
};

class ShuffleUniformityTest : public ::testing::TestWithParam<UniformityCase> {};

// Card c at position p: each of the 36 x 36 cells equally often, and one fixed point per shuffle
// on average (variance 1 for a uniform permutation).
TEST_P(ShuffleUniformityTest, EveryCardAtEveryPositionAndOneFixedPointOnAverage) {
  const UniformityCase& c = GetParam();
  constexpr int kShuffles = 36 * 5000;
  std::array<std::array<int, 36>, 36> at{};
  long long fixedPoints = 0;
  Random random(20261222);
  for (int k = 0; k < kShuffles; ++k) {
    CardChain chain;
    InitChain(chain);
    c.shuffle(chain, random);
    for (int p = 1; p <= 36; ++p) {
      ++at[chain[p]][p - 1];
      fixedPoints += chain[p] == p - 1;
    }
  }
  const double expected = kShuffles / 36.0;
  double chi2 = 0;
  for (const auto& row : at)
    for (int n : row) chi2 += (n - expected) * (n - expected) / expected;
  // Rows and columns each sum to kShuffles: (36 - 1)^2 degrees of freedom. A uniform shuffle
  // stays below the threshold with probability 1 - 1e-6 whatever the seed.
  const double threshold = ChiSquareQuantile(35.0 * 35.0, 4.753);
  const double meanFixed = static_cast<double>(fixedPoints) / kShuffles;
  const double fixedTolerance = 5.0 / std::sqrt(static_cast<double>(kShuffles));
  if (c.uniform) {
    EXPECT_LT(chi2, threshold);
    EXPECT_NEAR(meanFixed, 1.0, fixedTolerance);
  } else {
    EXPECT_TRUE(chi2 >= threshold || std::abs(meanFixed - 1.0) > fixedTolerance)
        << "chi-square " << chi2 << ", fixed points " << meanFixed;
  }
}

INSTANTIATE_TEST_SUITE_P(Shuffles, ShuffleUniformityTest,
                         ::testing::Values(UniformityCase{"Uniform", &ShuffleUniform, true},
                                           UniformityCase{"SattoloRejected", &Sattolo, false},
                                           UniformityCase{"SwapWithAnyRejected", &SwapWithAny,
                                                          false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
