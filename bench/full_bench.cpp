// A full search against a random search of the same task, one thread, in one run: 26 fixed
// cards followed by 10 any-card rows, chains per second of each. And the full search of 25 fixed
// cards and 11 "??" against the one of main on 2026-12-25 (43f4ce2), whole steps and the
// enumeration alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/baseline_full.h"
#include "bench/bench_main.h"
#include "engine/engine.h"
#include "engine/enumeration.h"
#include "search/full_search.h"
#include "search/plain_front_end.h"
#include "search/search_step.h"

namespace velkor {
namespace {

// The first 26 cards of a seeded shuffle (cards in deck order would fold down to two almost
// always, and the recording of results would be all that is measured).
std::string Task(int fixed = 26) {
  const NotationTables& en = TablesFor(Notation::En);
  CardChain chain;
  InitChain(chain);
  Random random(2026);
  ShuffleChain(chain, random);
  std::string task;
  for (int p = 1; p <= fixed; ++p)
    task += std::string{en.Code(chain[p])[0], en.Code(chain[p])[1], ' '};
  for (int k = fixed; k < kDeckSize; ++k) task += "?? ";
  return task;
}

void Count(benchmark::State& state, std::int64_t deals, std::int64_t results) {
  state.counters["chains/s"] =
      benchmark::Counter(static_cast<double>(deals), benchmark::Counter::kIsRate);
  state.counters["results"] = static_cast<double>(results);
}

// Full steps of `search` over every chain of the task, again from the first when all are dealt;
// counts the chains and results.
void StepEveryChain(benchmark::State& state, Search& search, const std::string& task, bool pruned) {
  const FitPattern pattern(AnalyseTask(task), TablesFor(Notation::En));
  auto queue = std::make_unique<SubtreeQueue>(SplitSubtrees(pattern, 1));
  auto feed = std::make_unique<ChainFeed>(pattern, *queue, pruned);
  FullTotals totals;
  for (auto _ : state) {
    search.FullStep(*feed, totals);
    if (feed->Done()) {  // every chain dealt: start again
      state.PauseTiming();
      feed.reset();
      queue = std::make_unique<SubtreeQueue>(SplitSubtrees(pattern, 1));
      feed = std::make_unique<ChainFeed>(pattern, *queue, pruned);
      state.ResumeTiming();
    }
  }
  Count(state, totals.dealt.load(), totals.results.load());
}

void BM_RandomSearch(benchmark::State& state) {
  Engine engine(1);
  engine.SetNotation(Notation::En);
  PlainFrontEnd frontEnd(false);
  frontEnd.texts[Setting::Edit1] = Task();
  frontEnd.ticks[Check::CheckBox3] = false;
  Search search(engine, frontEnd);
  std::int64_t results = 0;
  for (auto _ : state) {
    search.SearchStep();
    results += search.StepFound();
  }
  Count(state, search.TriedCount(), results);
}

// Full steps of the enumeration as main had it on 2026-12-25 (43f4ce2): every chain dealt and
// folded, one at a time.
void StepEveryChainBaseline(benchmark::State& state, Search& search, Engine& engine,
                            const std::string& task) {
  const FitPattern pattern(AnalyseTask(task), TablesFor(Notation::En));
  bench::BaselineEnumerator chains(pattern);
  FullTotals totals;
  for (auto _ : state) {
    bench::BaselineFullDeals deals(engine, chains, totals);
    search.Step(deals);
    if (deals.Done()) chains.Start();  // every chain dealt: start again
  }
  Count(state, totals.dealt.load(), totals.results.load());
}

// Full steps as the command line makes them: the enumeration pruned (the chains that cannot fold
// down to two handed to the step in runs, without cards), or the baseline.
void FullSearch(benchmark::State& state, int fixed, bool pruned) {
  Engine engine(1);
  engine.SetNotation(Notation::En);
  PlainFrontEnd frontEnd(false);
  frontEnd.texts[Setting::Edit1] = Task(fixed);
  frontEnd.ticks[Check::CheckBox3] = false;
  // As velkor-cli runs it: the logs open for the whole run and written in gathered blocks.
  SharedResults shared;
  shared.logs.OpenAll();
  shared.logs.SetGathering(32 * 1024);
  Search search(engine, frontEnd, shared);
  if (pruned)
    StepEveryChain(state, search, Task(fixed), true);
  else
    StepEveryChainBaseline(state, search, engine, Task(fixed));
  shared.logs.CloseQuietly();
}

// The enumeration alone, every chain of 25 fixed cards and 11 "??" in turn: pruned, in runs of
// up to a step's deals, or the baseline's.
void Enumerate(benchmark::State& state, bool pruned) {
  const FitPattern pattern(AnalyseTask(Task(25)), TablesFor(Notation::En));
  ChainEnumerator e(pattern, true);
  bench::BaselineEnumerator baseline(pattern);
  std::int64_t chains = 0, results = 0;
  for (auto _ : state) {
    if (pruned) {
      for (int k = 0; k < 1000; ++k) {
        std::uint64_t n = e.NextRun(Search::kDealsPerStep);
        if (n == 0) {
          e.Start({});
          n = e.NextRun(Search::kDealsPerStep);
        }
        chains += static_cast<std::int64_t>(n);
        results += !e.Skipped() && e.Fold().Remaining() == 2;
      }
    } else {
      for (int k = 0; k < 1000; ++k) {
        if (!baseline.Next()) {
          baseline.Start();
          baseline.Next();
        }
        ++chains;
        results += baseline.Fold().Remaining() == 2;
      }
    }
  }
  Count(state, chains, results);
}

void BM_FullSearch(benchmark::State& state) {
  Engine engine(1);
  engine.SetNotation(Notation::En);
  PlainFrontEnd frontEnd(false);
  frontEnd.texts[Setting::Edit1] = Task();
  frontEnd.ticks[Check::CheckBox3] = false;
  Search search(engine, frontEnd);
  StepEveryChain(state, search, Task(), true);
}

BENCHMARK(BM_RandomSearch)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullSearch)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
// 25 fixed cards and 11 "??": 11! chains, pruned against the baseline.
BENCHMARK_CAPTURE(FullSearch, pruned25, 25, true)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(FullSearch, baseline25, 25, false)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Enumerate, pruned25, true)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(Enumerate, baseline25, false)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Console output, then the full search's median chains per second over the random search's.
class ChainRateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const auto c = r.counters.find("chains/s");
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && c != r.counters.end())
        rates_[r.run_name.function_name] = c->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto full = rates_.find("BM_FullSearch"), random = rates_.find("BM_RandomSearch");
    if (full != rates_.end() && random != rates_.end())
      std::printf("ratio chains/s full search / random search %8.2f\n",
                  full->second / random->second);
    Ratio("full steps (the whole step frame)", "FullSearch/pruned25", "FullSearch/baseline25");
    Ratio("enumeration alone", "Enumerate/pruned25", "Enumerate/baseline25");
  }

 private:
  // The medians of both in M chains/s, and their ratio.
  void Ratio(const char* what, const std::string& now, const std::string& base) const {
    const auto a = rates_.find(now), b = rates_.find(base);
    if (a == rates_.end() || b == rates_.end()) return;
    std::printf(
        "GM: Full, 25 fixed + 11 ??, %s: %.1f M chains/s against %.1f M for 43f4ce2: "
        "ratio %.2f\n",
        what, a->second / 1e6, b->second / 1e6, a->second / b->second);
  }
  std::map<std::string, double> rates_;
};

}  // namespace
}  // namespace velkor

int main(int argc, char** argv) {
  velkor::ChainRateReporter reporter;
  // The steps write their logs in the working directory: a scratch one.
  return velkor::bench::RunBenchmarks(argc, argv, reporter, {.scratch = "velkor-full-bench"});
}
