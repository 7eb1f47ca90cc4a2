// The engine's fold against the plain reference fold, on the same shuffled decks, in one run; and
// the decision whether a chain folds down to two against the fold, on the chains that pass the
// early test.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/bench_main.h"
#include "bench/ratio_reporter.h"
#include "engine/chain.h"
#include "engine/deal.h"
#include "engine/early_reject.h"
#include "engine/random.h"
#include "engine/reference/reference_fold.h"

namespace velkor {
namespace {

// Shuffled decks as a deal makes them; enough of them that the branches cannot be learnt.
const std::vector<CardChain>& Decks() {
  static const std::vector<CardChain> decks = [] {
    std::vector<CardChain> d(8192);
    Random r(7);
    for (CardChain& c : d) {
      InitChain(c);
      for (int p = kDeckSize; p >= 2; --p) std::swap(c[p], c[1 + static_cast<int>(r.Draw(p))]);
    }
    return d;
  }();
  return decks;
}

// Whole chains of the deal from the last position down: they pass the early test, and about a
// quarter of them fold down to two.
const std::vector<CardChain>& PassingChains() {
  static const std::vector<CardChain> chains = [] {
    std::vector<CardChain> d;
    Random r(7);
    const NotationTables& tables = TablesFor(Notation::En);
    while (d.size() < 8192) {
      CardChain c;
      if (DealFromLast(c, {}, tables, r)) d.push_back(c);
    }
    return d;
  }();
  return chains;
}

template <void (*Fold)(CardChain&, const CardChain&, FoldTables&),
          const std::vector<CardChain>& (*Chains)() = Decks>
void BM_Fold(benchmark::State& state) {
  const std::vector<CardChain>& decks = Chains();
  FoldTables fold;
  std::size_t k = 0;
  for (auto _ : state) {
    const CardChain& dealt = decks[k++ & (decks.size() - 1)];
    CardChain chain = dealt;
    Fold(chain, dealt, fold);
    benchmark::DoNotOptimize(chain);
    benchmark::DoNotOptimize(fold);
  }
  state.counters["folds/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DecidePassing(benchmark::State& state) {
  const std::vector<CardChain>& chains = PassingChains();
  std::size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FoldsDownToTwo(chains[k++ & (chains.size() - 1)]));
}

// Repetitions in random interleaving, compared by their medians.
BENCHMARK(BM_Fold<FoldChain>)->Name("BM_FoldChain")->Repetitions(6)->ReportAggregatesOnly(true);
BENCHMARK(BM_Fold<reference::FoldChain>)
    ->Name("BM_ReferenceFold")
    ->Repetitions(6)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Fold<FoldChain, PassingChains>)
    ->Name("BM_FoldPassing")
    ->Repetitions(6)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DecidePassing)->Repetitions(6)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace velkor

int main(int argc, char** argv) {
  velkor::bench::RatioReporter reporter(std::vector<std::pair<std::string, std::string>>{
      {"BM_FoldChain", "BM_ReferenceFold"}, {"BM_DecidePassing", "BM_FoldPassing"}});
  return velkor::bench::RunBenchmarks(argc, argv, reporter);
}
