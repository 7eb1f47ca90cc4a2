// Deals N chains of the task "** " with each shuffle, the window's 1000 swaps and the uniform
// Fisher-Yates shuffle, and compares what a user sees of them: the result rate per million with
// its 95 % interval, and chi-square tests of homogeneity for the histograms of F, EFL, the CSI
// pattern and the segment lengths of the results.
//
// Usage: velkor-shuffle-compare [DEALS [THREADS [SEED]]]   (defaults 10000000, the cores, 1)
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/chain.h"
#include "engine/deal.h"
#include "engine/random.h"
#include "search/result_lines.h"
#include "search/statistics.h"
#include "search/wilson_interval.h"

namespace velkor {
namespace {

// The tally of one thread, or of a whole run once the threads' tallies are added up. The extra
// element lets a segment length up to kDeckSize serve directly as the index.
struct Counts {
  StatCounts stats;
  std::array<std::uint64_t, kDeckSize + 1> segLen{};  // over every segment of every result
  void Add(const Counts& o) {
    stats.Add(o.stats);
    for (std::size_t i = 0; i < segLen.size(); ++i) segLen[i] += o.segLen[i];
  }
};

// The body of one thread. It counts into out without a lock, so no two running calls may share a
// Counts.
void Deal(Shuffle shuffle, std::uint64_t deals, std::uint64_t seed, Counts& out) {
  Random random(seed);
  CardChain chain, before;
  FoldTables fold;
  for (std::uint64_t k = 0; k < deals; ++k) {
    // Folding changes the chain, so each deal starts from a newly initialised one.
    InitChain(chain);
    if (shuffle == Shuffle::Uniform)
      ShuffleUniform(chain, random);
    else
      ShuffleChain(chain, random);
    before = chain;
    FoldChain(chain, before, fold);
    // Counted before the test below, because the result rate is taken over all deals, including
    // those that give no result.
    ++out.stats.deals;
    // A deal is a result when folding leaves exactly two cards. Others add nothing to the
    // histograms.
    if (RemainingCards(chain) != 2) continue;
    out.stats.AddResult(fold);
    // Segments are numbered from 1. A result with five segments adds five counts here, so segLen
    // sums to more than the number of results.
    for (int f = 1; f <= fold.SegCount; ++f) ++out.segLen[static_cast<std::size_t>(fold.SegLen[f])];
  }
}

Counts Run(Shuffle shuffle, std::uint64_t deals, int threads, std::uint64_t seed, double& seconds) {
  // Sized in full before the first thread starts: growing the vector later would move the elements
  // that running threads write to.
  std::vector<Counts> part(static_cast<std::size_t>(threads));
  std::vector<std::thread> pool;
  const auto start = std::chrono::steady_clock::now();
  for (int t = 0; t < threads; ++t) {
    // The first threads take the remainder: 10 deals on 4 threads become 3, 3, 2 and 2. With more
    // threads than deals, some get 0.
    const std::uint64_t share = deals / threads + (static_cast<std::uint64_t>(t) < deals % threads);
    // Every thread of both shuffles its own stream.
    const std::uint64_t s =
        seed +
        (2 * static_cast<std::uint64_t>(t) + (shuffle == Shuffle::Swaps)) * 0x9E3779B97F4A7C15ull;
    // For t = 0, 1, 2 the seed is moved by 0, 2, 4 times the constant for Uniform and by 1, 3, 5
    // times for Swaps, so no two threads start from the same seed. std::thread copies its
    // arguments, hence std::ref for the slot to fill.
    pool.emplace_back(Deal, shuffle, share, s, std::ref(part[static_cast<std::size_t>(t)]));
  }
  // The parts may be read only after every thread has been joined.
  for (std::thread& t : pool) t.join();
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Counts all;
  for (const Counts& c : part) all.Add(c);
  return all;
}

// Regularized upper incomplete gamma Q(a, x): series below a + 1, continued fraction above.
double GammaQ(double a, double x) {
  // The logarithm below needs a positive x. Q(a, 0) is 1, so two identical histograms get p = 1.
  if (x <= 0) return 1.0;
  // This is x^a e^-x / Gamma(a), formed from logarithms because the separate factors could
  // overflow for a large a or x.
  const double lead = std::exp(-x + a * std::log(x) - std::lgamma(a));
  if (x < a + 1) {
    double term = 1.0 / a, sum = term;
    // The series gives the lower part, which is then taken from 1. For a = 1 and x = 1 the terms
    // 1, 1/2, 1/6 and so on sum to 1.718; times the lead of 0.368 that is 0.632, so Q is 0.368.
    for (int n = 1; n < 10000 && std::abs(term) > std::abs(sum) * 1e-15; ++n) {
      term *= x / (a + n);
      sum += term;
    }
    // Rounding can push the difference slightly below zero.
    return std::max(0.0, 1.0 - sum * lead);
  }
  // Lentz's method for the continued fraction.
  constexpr double kTiny = 1e-300;
  // Here x is at least a + 1, so b starts at 2 or more and its reciprocal is finite.
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int i = 1; i < 10000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    // A zero here or in c would break the next division, so a tiny number takes its place.
    if (std::abs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::abs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::abs(delta - 1) < 1e-15) break;
  }
  return lead * h;
}

// The defaults are also the answer when no test is possible: no degrees of freedom and p = 1, that
// is, no sign of a difference.
struct ChiSquare {
  double chi2 = 0;
  int df = 0;
  double p = 1;
};

// Homogeneity of two histograms over the same bins. Neighbouring bins are pooled until every
// expected count is at least 5, so that the chi-square approximation holds.
template <std::size_t N>
ChiSquare Homogeneity(const std::array<std::uint64_t, N>& a,
                      const std::array<std::uint64_t, N>& b) {
  double totalA = 0, totalB = 0;
  for (std::size_t i = 0; i < N; ++i)
    totalA += static_cast<double>(a[i]), totalB += static_cast<double>(b[i]);
  const double total = totalA + totalB;
  if (totalA == 0 || totalB == 0) return {};
  // The smaller sample decides. With totals of 1000 and 4000 a column needs 5 * 5000 / 1000 = 25
  // counts, of which 5 are expected in the smaller sample and 20 in the larger.
  const double need = 5.0 * total / std::min(totalA, totalB);  // column total for 5 expected
  std::vector<std::pair<double, double>> groups;
  double ga = 0, gb = 0;
  for (std::size_t i = 0; i < N; ++i) {
    ga += static_cast<double>(a[i]);
    gb += static_cast<double>(b[i]);
    if (ga + gb >= need) {
      groups.emplace_back(ga, gb);
      ga = gb = 0;
    }
  }
  // The bins left at the end are too few for a group of their own and join the last one, so no
  // count is lost. If no group was ever filled, there is nothing to compare.
  if (ga + gb > 0) {
    if (groups.empty()) return {};
    groups.back().first += ga;
    groups.back().second += gb;
  }
  ChiSquare r;
  for (const auto& [x, y] : groups) {
    const double col = x + y;
    // If both samples follow the same distribution, each column splits in proportion to the two
    // totals.
    const double ea = col * totalA / total, eb = col * totalB / total;
    r.chi2 += (x - ea) * (x - ea) / ea + (y - eb) * (y - eb) / eb;
  }
  // Two rows and k groups leave k - 1 degrees of freedom. A single group leaves 0, and p stays 1.
  r.df = static_cast<int>(groups.size()) - 1;
  r.p = r.df > 0 ? GammaQ(r.df / 2.0, r.chi2 / 2.0) : 1.0;
  return r;
}

// Two-sided p-value of the difference of two rates (pooled two-proportion z-test).
double RateDifferenceP(std::uint64_t hitsA, std::uint64_t nA, std::uint64_t hitsB,
                       std::uint64_t nB) {
  // Both deal counts must be above zero, which Number ensures by refusing 0 for DEALS.
  const double pa = static_cast<double>(hitsA) / static_cast<double>(nA);
  const double pb = static_cast<double>(hitsB) / static_cast<double>(nB);
  const double pool = static_cast<double>(hitsA + hitsB) / static_cast<double>(nA + nB);
  const double se = std::sqrt(pool * (1 - pool) *
                              (1.0 / static_cast<double>(nA) + 1.0 / static_cast<double>(nB)));
  // The standard error is 0 when no deal or every deal gave a result; the rates are then equal and
  // p is 1. Otherwise erfc(z / sqrt(2)) is the two-sided normal tail, about 0.05 for z = 1.96.
  return se > 0 ? std::erfc(std::abs(pa - pb) / se / std::sqrt(2.0)) : 1.0;
}

void PrintRate(const char* name, const Counts& c, double seconds) {
  const RateInterval r = WilsonInterval(c.stats.results, c.stats.deals);
  std::printf("%-8s %12llu %10llu %12.1f   %8.1f .. %-8.1f %12.0f %10.0f\n", name,
              static_cast<unsigned long long>(c.stats.deals),
              static_cast<unsigned long long>(c.stats.results), r.rate * 1e6, r.low * 1e6,
              r.high * 1e6, static_cast<double>(c.stats.deals) / seconds,
              static_cast<double>(c.stats.results) / seconds);
}

template <std::size_t N>
void PrintTest(const char* name, const std::array<std::uint64_t, N>& a,
               const std::array<std::uint64_t, N>& b) {
  const ChiSquare t = Homogeneity(a, b);
  std::printf("%-16s chi-square %8.2f   df %3d   p %.4f\n", name, t.chi2, t.df, t.p);
}

std::uint64_t Number(const char* text, const char* what) {
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 10);
  // end points at the first character not read, so "12x" is refused because of the x, and an empty
  // text by the first test.
  if (!*text || *end || v == 0) {
    std::fprintf(stderr, "velkor-shuffle-compare: %s: \"%s\" is not a positive whole number\n",
                 what, text);
    std::exit(2);
  }
  return v;
}

}  // namespace
}  // namespace velkor

int main(int argc, char** argv) {
  using namespace velkor;
  if (argc > 4) {
    std::fprintf(stderr, "usage: velkor-shuffle-compare [DEALS [THREADS [SEED]]]\n");
    return 2;
  }
  const std::uint64_t deals = argc > 1 ? Number(argv[1], "DEALS") : 10'000'000;
  // hardware_concurrency may return 0 when the number is not known.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // The limit of 1024 is applied to the 64-bit value, before the cast to int could cut it.
  const int threads = static_cast<int>(
      std::min<std::uint64_t>(argc > 2 ? Number(argv[2], "THREADS") : cores, 1024));
  const std::uint64_t seed = argc > 3 ? Number(argv[3], "SEED") : 1;

  double uniformSeconds = 0, swapsSeconds = 0;
  // The two runs follow each other, so each has the cores to itself and their times can be
  // compared.
  const Counts uniform = Run(Shuffle::Uniform, deals, threads, seed, uniformSeconds);
  const Counts swaps = Run(Shuffle::Swaps, deals, threads, seed, swapsSeconds);

  std::printf("task \"** \", %llu deals per shuffle, %d threads, seed %llu\n\n",
              static_cast<unsigned long long>(deals), threads,
              static_cast<unsigned long long>(seed));
  // The column widths match those in PrintRate and have to be changed together with them.
  std::printf("%-8s %12s %10s %12s   %-20s %12s %10s\n", "shuffle", "deals", "results",
              "per million", "95 % interval", "deals/s", "results/s");
  PrintRate("uniform", uniform, uniformSeconds);
  PrintRate("swaps", swaps, swapsSeconds);
  std::printf("\nresult rates differ: two-sided p %.4f\n",
              RateDifferenceP(uniform.stats.results, uniform.stats.deals, swaps.stats.results,
                              swaps.stats.deals));
  std::printf("results per second, uniform / swaps: %.2f\n\n",
              (static_cast<double>(uniform.stats.results) / uniformSeconds) /
                  (static_cast<double>(swaps.stats.results) / swapsSeconds));
  std::printf("histograms of the results, uniform against swaps (bins pooled to 5 expected):\n");
  PrintTest("F", uniform.stats.f, swaps.stats.f);
  PrintTest("EFL", uniform.stats.efl, swaps.stats.efl);
  PrintTest("CSI pattern", uniform.stats.csi, swaps.stats.csi);
  PrintTest("segment length", uniform.segLen, swaps.segLen);
  return 0;
}
