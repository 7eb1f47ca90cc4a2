// The deal from the last position down against the uniform shuffle and the placing of the task's
// cards: the same share of results and the same results, by F, EFL, CSI pattern and card by
// position, for every kind of task. Two seeded samples per task, compared by chi-square tests of
// homogeneity at a level that a sound deal passes (the seeds are fixed, so the verdict is too)
// and a biased one fails.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "search/result_lines.h"
#include "search/statistics.h"

namespace velkor {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 10;
#else
constexpr int kSlowdown = 1;
#endif

struct Sample {
  StatCounts counts;
  // Results' card by position, and by rank and suit per position.
  std::vector<std::uint64_t> card = std::vector<std::uint64_t>(kDeckSize * kDeckSize);
  std::vector<std::uint64_t> rank = std::vector<std::uint64_t>(kDeckSize * kRankCount);
  std::vector<std::uint64_t> suit = std::vector<std::uint64_t>(kDeckSize * kSuitCount);
};

struct TaskRow {
  const char* name;
  const char* task;  // En codes
  bool layoutPerDeal;
  int deals;
};

Sample Deal(const TaskRow& row, Shuffle shuffle, std::uint64_t seed) {
  Engine engine(1, UnlistedLayouts{});
  engine.SetNotation(Notation::En);
  engine.SetShuffle(shuffle);
  SilentProgress progress;
  engine.BuildVariants(row.task, progress);  // the same layout drawn for both samples
  engine.RandomSource().Seed(seed);
  Sample s;
  const int deals = row.deals / kSlowdown;
  for (int k = 0; k < deals; ++k) {
    // A layout per deal, not per step: the results of one layout cluster by position, and the
    // test wants independent deals.
    if (row.layoutPerDeal) engine.PickVariant();
    ++s.counts.deals;
    if (!engine.Deal() || engine.RemainingCards() != 2) continue;
    s.counts.AddResult(engine.Fold());
    for (int p = 1; p <= kDeckSize; ++p) {
      const Card c = engine.ChainBefore()[p];
      ++s.card[static_cast<std::size_t>((p - 1) * kDeckSize + c)];
      ++s.rank[static_cast<std::size_t>((p - 1) * kRankCount + c % kRankCount)];
      ++s.suit[static_cast<std::size_t>((p - 1) * kSuitCount + c / kRankCount)];
    }
  }
  return s;
}

// Upper quantile of the chi-square distribution with k degrees of freedom (Wilson-Hilferty) for
// a standard normal quantile z.
double ChiSquareQuantile(double k, double z) {
  const double a = 2.0 / (9.0 * k);
  return k * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

constexpr double kZ = 4.5;  // about 3 in a million for a sound deal, per comparison

// Two samples' counts over the same categories, grouped in blocks of `width` (one block per
// position, or one block for a histogram): the chi-square statistic of homogeneity over the
// categories seen, and its degrees of freedom.
void ExpectSameShape(const char* what, const std::vector<std::uint64_t>& a,
                     const std::vector<std::uint64_t>& b, std::size_t width) {
  double chi = 0;
  int dof = 0;
  for (std::size_t block = 0; block < a.size(); block += width) {
    double na = 0, nb = 0;
    for (std::size_t i = block; i < block + width; ++i) {
      na += static_cast<double>(a[i]);
      nb += static_cast<double>(b[i]);
    }
    if (na == 0 || nb == 0) {
      EXPECT_EQ(na, nb) << what << ": only one sample has results";
      continue;
    }
    int cells = 0;
    for (std::size_t i = block; i < block + width; ++i) {
      const double x = static_cast<double>(a[i]), y = static_cast<double>(b[i]);
      if (x + y == 0) continue;
      ++cells;
      // (x/na - y/nb)^2 / ((x + y) / (na nb)): Pearson's statistic for a 2 x k table.
      const double d = x / na - y / nb;
      chi += d * d * na * nb / (x + y);
    }
    dof += cells - 1;
  }
  if (dof <= 0) return;
  EXPECT_LT(chi, ChiSquareQuantile(dof, kZ))
      << what << ": chi-square " << chi << ", " << dof << " degrees of freedom";
}

template <std::size_t N>
std::vector<std::uint64_t> Of(const std::array<std::uint64_t, N>& h) {
  return {h.begin(), h.end()};
}

class EarlyDealDistributionTest : public ::testing::TestWithParam<TaskRow> {};

TEST_P(EarlyDealDistributionTest, SameResultsAsTheUniformShuffle) {
  const TaskRow& row = GetParam();
  const Sample u = Deal(row, Shuffle::Uniform, 101), e = Deal(row, Shuffle::Early, 202);
  ASSERT_EQ(u.counts.deals, e.counts.deals);
  const double n = static_cast<double>(u.counts.deals);
  const double pu = static_cast<double>(u.counts.results) / n;
  const double pe = static_cast<double>(e.counts.results) / n;
  ASSERT_GT(u.counts.results, 100u) << "too few results to compare";
  // The share of results: two proportions from samples of the same size.
  const double pooled = (pu + pe) / 2;
  EXPECT_LT(std::abs(pu - pe), kZ * std::sqrt(2 * pooled * (1 - pooled) / n))
      << "results: " << u.counts.results << " uniform, " << e.counts.results << " early";
  ExpectSameShape("F", Of(u.counts.f), Of(e.counts.f), kHistogramBins);
  ExpectSameShape("EFL", Of(u.counts.efl), Of(e.counts.efl), kHistogramBins);
  ExpectSameShape("CSI", Of(u.counts.csi), Of(e.counts.csi), kCsiPatterns);
  ExpectSameShape("card by position", u.card, e.card, kDeckSize);
  ExpectSameShape("rank by position", u.rank, e.rank, kRankCount);
  ExpectSameShape("suit by position", u.suit, e.suit, kSuitCount);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, EarlyDealDistributionTest,
    ::testing::Values(TaskRow{"OneGap", "** ", false, 1500000},
                      TaskRow{"FixedAndWildcards", "As ** 7? ** ?s ", false, 1000000},
                      TaskRow{"LayoutPerDeal", "As ** 7? ** ?s ", true, 1000000},
                      TaskRow{"AnyCardsAndGaps", "Kd ?? ?? 6h ** ?? Qc ** ", true, 1000000},
                      TaskRow{"RanksAndSuitsCompete", "?h ?h ?h ** 9? 9? ** Q? ** ?c ", true,
                              1000000},
                      // Eight spades then four sixes: the sixes find no card in 8 deals of 9.
                      TaskRow{"WildcardsLeftWithout", "?s ?s ?s ?s ?s ?s ?s ?s ** 6? 6? 6? 6? ** ",
                              true, 1500000}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
