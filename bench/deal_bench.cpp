// One deal the engine's way against the same deal written the common way, in one run.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/ratio_reporter.h"
#include "engine/engine.h"

namespace velkor {
namespace {

// Times whole deals (shuffle, task cards placed, fold) on two tasks, one without cards and one
// with them. EngineFor builds one lasting engine per task. BM_Deal times that engine under a
// chosen shuffle, while BM_CommonDeal takes only the parsed task cards from it and times
// CommonDeal, which does everything on strings. Both report deals per second, and main pairs the
// benchmarks by name for the ratios.
const char* const kGapTask = "** ";
// 10 fixed cards and 6 wildcards.
const char* const kCardTask = "Ad 7s ** Kc Qh 6? ?s ** 9d Xc ?h 8? ** 6d 7h ?? ?d ** As Qc ";

// The common way: std::mt19937, std::uniform_int_distribution, cards as std::string, the chain a
// std::vector<std::string> copied from the ordered deck for every deal, the same literal fold.
class CommonDeal {
 public:
  // The constant seed makes every CommonDeal go through the same sequence of deals, so repetitions
  // do equal work.
  CommonDeal(const std::vector<TaskCard>& rows) : rng_(1) {
    for (const CardCode& c : TablesFor(Notation::En).DeckTemplate()) deck_.push_back({c[0], c[1]});
    for (const TaskCard& r : rows) rows_.push_back({std::string{r.code[0], r.code[1]}, r.target});
  }

  int Deal() {
    chain_ = deck_;
    std::uniform_int_distribution<int> d36(0, 35);
    for (int k = 0; k < 1000; ++k) {
      const int p = d36(rng_);
      const int q = d36(rng_);
      std::swap(chain_[p], chain_[q]);
    }
    Place();
    // Taken after placing and before folding: Fold compares its first three positions with this
    // copy.
    before_ = chain_;
    Fold();
    after_ = chain_;
    int left = 0;
    // Fold leaves removed places as empty strings at the end, so the non-empty ones are the
    // remaining cards, never fewer than two.
    for (const std::string& c : chain_) left += !c.empty();
    return left;
  }

 private:
  struct Row {
    std::string code;
    int target;
  };

  bool Placed(const std::vector<std::string>& placed, const std::string& c) const {
    for (const std::string& p : placed)
      if (p == c) return true;
    return false;
  }

  void Place() {
    std::vector<std::string> placed;
    // Fully named cards go first, so that a rank or suit wildcard below cannot use up a card that
    // another row names.
    for (const Row& row : rows_) {
      if (row.code.find('?') != std::string::npos) continue;
      for (int p = 0; p < 36; ++p)
        if (chain_[p] == row.code && !Placed(placed, row.code)) {
          std::swap(chain_[p], chain_[row.target]);
          placed.push_back(chain_[row.target]);
          break;
        }
    }
    for (const Row& row : rows_) {
      const bool rank = row.code[0] != '?' && row.code[1] == '?';
      const bool suit = row.code[0] == '?' && row.code[1] != '?';
      if (!rank && !suit) continue;
      std::vector<int> candidates;
      for (int p = 0; p < 36; ++p)
        if ((rank ? chain_[p][0] == row.code[0] : chain_[p][1] == row.code[1]) &&
            !Placed(placed, chain_[p]))
          candidates.push_back(p);
      // With no candidate the row is skipped; the distribution below would otherwise get the
      // invalid range 0 to -1.
      if (candidates.empty()) continue;
      std::uniform_int_distribution<int> d(0, static_cast<int>(candidates.size()) - 1);
      std::swap(chain_[candidates[d(rng_)]], chain_[row.target]);
      placed.push_back(chain_[row.target]);
    }
  }

  void Fold() {
    // Positions 1-based as the algorithm reads; index p - 1 in the vector.
    auto at = [&](int p) -> std::string& {
      // Stands in for positions past the end, since a reference must be returned: with i at 36,
      // at(37) reads as empty and ends the loop.
      static std::string none;
      none.clear();
      return p >= 1 && p <= 36 ? chain_[p - 1] : none;
    };
    segCount_ = 0;
    int marker = -1, i = 2, s = 2, n = 0;
    for (;;) {
      if (at(i + 1).empty()) break;
      // On the last triple of the current chain; the marker lets the check run again only when i
      // gets further right than before.
      if (at(i + 2).empty() && i > marker) {
        marker = i;
        for (int p = 1; p <= 3; ++p) csi_[p - 1] = at(p) == before_[p - 1] ? 'Y' : 'n';
      }
      const std::string& a = at(i - 1);
      const std::string& b = at(i + 1);
      if (a[0] == b[0] || a[1] == b[1]) {
        // Only a match met while n is 0 opens a segment; matches that follow on from it before i
        // reaches n just lower segRest_ and n. For example, a first match at i = 5 has s = 5:
        // length 6, n = 6, then 5 after the removal.
        if (n == 0) {
          ++segCount_;
          segLen_[segCount_] = segRest_[segCount_] = s + 1;
          segCard_[segCount_] = at(i + 1);
          s = 0;
          n = i + 1;
        }
        int last = 36;
        while (at(last).empty()) --last;
        for (int k = i; k <= last; ++k) at(k - 1) = at(k);
        at(last) = "";
        --segRest_[segCount_];
        --n;
        // With the increment below the scan restarts at position 2, because the shift gave earlier
        // cards new neighbours. Until i reaches n it walks over cards already counted, so s stands
        // still.
        i = 1;
      }
      ++i;
      if (n == 0) {
        ++s;
      } else if (i >= n) {
        n = 0;
      }
    }
  }

  std::mt19937 rng_;
  std::vector<std::string> deck_, chain_, before_, after_;
  std::vector<Row> rows_;
  int segCount_ = 0;
  int segLen_[37] = {}, segRest_[37] = {};
  std::string segCard_[37];
  char csi_[3] = {};
};

Engine& EngineFor(const char* task) {
  static SilentProgress progress;
  static Engine gap(1, "/tmp/velkor-bench-variants-gap"),
      cards(1, "/tmp/velkor-bench-variants-cards");
  // Compares pointers, not text: callers must pass kGapTask itself to get the gap engine.
  Engine& e = task == kGapTask ? gap : cards;
  if (!e.TaskLayouts().VariantsReady()) {
    e.SetNotation(Notation::En);
    e.BuildVariants(task, progress);
  }
  return e;
}

void BM_Deal(benchmark::State& state, const char* task, Shuffle shuffle) {
  Engine& engine = EngineFor(task);
  // Set on every run, as the swaps and uniform benchmarks of a task share one engine.
  engine.SetShuffle(shuffle);
  int fits = 0;
  for (auto _ : state) {
    fits += engine.Deal();
    benchmark::DoNotOptimize(engine.RemainingCards());
  }
  state.counters["deals/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(fits);
}

void BM_CommonDeal(benchmark::State& state, const char* task) {
  CommonDeal deal(EngineFor(task).TaskLayouts().TaskCards());
  for (auto _ : state) benchmark::DoNotOptimize(deal.Deal());
  state.counters["deals/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Repetitions in random interleaving (set in main), compared by their medians.
#define VELKOR_DEAL_BENCH(...) \
  BENCHMARK_CAPTURE(__VA_ARGS__)->Repetitions(5)->ReportAggregatesOnly(true)
VELKOR_DEAL_BENCH(BM_Deal, swaps_gap_task, kGapTask, Shuffle::Swaps);
VELKOR_DEAL_BENCH(BM_Deal, uniform_gap_task, kGapTask, Shuffle::Uniform);
VELKOR_DEAL_BENCH(BM_CommonDeal, gap_task, kGapTask);
VELKOR_DEAL_BENCH(BM_Deal, swaps_card_task, kCardTask, Shuffle::Swaps);
VELKOR_DEAL_BENCH(BM_Deal, uniform_card_task, kCardTask, Shuffle::Uniform);
VELKOR_DEAL_BENCH(BM_CommonDeal, card_task, kCardTask);

}  // namespace
}  // namespace velkor

int main(int argc, char** argv) {
  // The names must match the registrations above. CommonDeal has no uniform shuffle, so both
  // engine shuffles are measured against its 1000 swaps.
  velkor::bench::RatioReporter reporter({{"BM_Deal/swaps_gap_task", "BM_CommonDeal/gap_task"},
                                         {"BM_Deal/uniform_gap_task", "BM_CommonDeal/gap_task"},
                                         {"BM_Deal/swaps_card_task", "BM_CommonDeal/card_task"},
                                         {"BM_Deal/uniform_card_task", "BM_CommonDeal/card_task"}});
  return velkor::bench::RunBenchmarks(argc, argv, reporter);
}
