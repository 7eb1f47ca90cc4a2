// A full search against a random search of the same task, one thread, in one run: 26 fixed
// cards followed by 10 any-card rows, chains per second of each.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The enumeration pruned (the chains that cannot fold down to two dealt without cards), or as
// main had it on 2026-12-25 (43f4ce2), every chain dealt and folded: the baseline.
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
  StepEveryChain(state, search, Task(fixed), pruned);
  shared.logs.CloseQuietly();
}

// The enumeration alone, pruned or not: every chain of 25 fixed cards and 11 "??" in turn.
void Enumerate(benchmark::State& state, bool pruned) {
  const FitPattern pattern(AnalyseTask(Task(25)), TablesFor(Notation::En));
  ChainEnumerator e(pattern, pruned);
  std::int64_t chains = 0, results = 0;
  for (auto _ : state) {
    for (int k = 0; k < 1000; ++k) {
      if (!e.Next()) e.Start({});
      ++chains;
      results += !e.Skipped() && e.Fold().Remaining() == 2;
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
    const auto pruned = rates_.find("FullSearch/pruned25"),
               baseline = rates_.find("FullSearch/baseline25");
    if (pruned != rates_.end() && baseline != rates_.end())
      std::printf("ratio chains/s full search pruned / baseline, 25 fixed + 11 ?? %8.2f\n",
                  pruned->second / baseline->second);
    const auto bare = rates_.find("Enumerate/pruned25"),
               bareBase = rates_.find("Enumerate/baseline25");
    if (bare != rates_.end() && bareBase != rates_.end())
      std::printf("ratio chains/s enumeration alone pruned / baseline, 25 fixed + 11 ?? %8.2f\n",
                  bare->second / bareBase->second);
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace
}  // namespace velkor

int main(int argc, char** argv) {
  velkor::ChainRateReporter reporter;
  // The steps write their logs in the working directory: a scratch one.
  return velkor::bench::RunBenchmarks(argc, argv, reporter, {.scratch = "velkor-full-bench"});
}
