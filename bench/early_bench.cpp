// Results per CPU second of search steps on "** " against the deal of main on 2026-12-25
// (43f4ce2) in today's step frame, in one run: the default of velkor-cli search (the deal from
// the last position down), the uniform shuffle and the window's 1000 swaps. Every iteration
// finds the same number of results, so the ratio of CPU times is the ratio of results per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/baseline_deal.h"
#include "bench/bench_main.h"
#include "bench/ratio_reporter.h"
#include "engine/engine.h"
#include "search/plain_front_end.h"
#include "search/search_step.h"

namespace velkor {
namespace {

constexpr int kResultsPerIteration = 50;

// A searcher as velkor-cli makes one (layouts counted, logs open for the whole run and written
// in gathered blocks), or as the window does (a variants file, the logs opened by every step).
// The window's baseline opens its logs as that day did (BaselineDeals): its search keeps today's
// open from start to end and writes every result at once, as the window does.
enum class Kind { Cli, Window, WindowBaseline };
struct Searcher {
  Searcher(const char* task, Kind kind)
      : engine(kind != Kind::Cli ? Engine(1) : Engine(1, UnlistedLayouts{})), frontEnd(false) {
    frontEnd.texts[Setting::Edit1] = task;
    if (kind == Kind::Window) {
      search = std::make_unique<Search>(engine, frontEnd);
    } else {
      shared.logs.OpenAll();
      if (kind == Kind::Cli) shared.logs.SetGathering(32 * 1024);
      search = std::make_unique<Search>(engine, frontEnd, shared);
    }
  }
  ~Searcher() { shared.logs.CloseQuietly(); }
  Engine engine;
  PlainFrontEnd frontEnd;
  SharedResults shared;
  std::unique_ptr<Search> search;
  bench::BaselineRandom baselineRandom{1};
};

template <typename StepFn>
void FindResults(benchmark::State& state, Searcher& s, StepFn step) {
  std::int64_t deals = 0, results = 0;
  for (auto _ : state) {
    for (int found = 0; found < kResultsPerIteration;) {
      const std::int64_t before = s.search->AllTriedCount();
      step();
      deals += s.search->AllTriedCount() - before;
      found += s.search->StepFound();
    }
    results += kResultsPerIteration;
  }
  state.counters["results/s"] =
      benchmark::Counter(static_cast<double>(results), benchmark::Counter::kIsRate);
  state.counters["deals/s"] =
      benchmark::Counter(static_cast<double>(deals), benchmark::Counter::kIsRate);
}

void BM_Step(benchmark::State& state, Shuffle shuffle, bool window) {
  Searcher s("** ", window ? Kind::Window : Kind::Cli);
  s.engine.SetShuffle(shuffle);
  FindResults(state, s, [&] { s.search->SearchStep(); });
}

void BM_Baseline(benchmark::State& state, Shuffle shuffle, bool window) {
  Searcher s("** ", window ? Kind::WindowBaseline : Kind::Cli);
  FindResults(state, s, [&] {
    bench::BaselineDeals deals(s.engine, s.frontEnd, shuffle, s.baselineRandom, window);
    s.search->Step(deals);
  });
}

#define VELKOR_REPEATED(b) b->Repetitions(6)->ReportAggregatesOnly(true)
VELKOR_REPEATED(BENCHMARK_CAPTURE(BM_Baseline, cli_uniform, Shuffle::Uniform, false));
VELKOR_REPEATED(BENCHMARK_CAPTURE(BM_Baseline, cli_swaps, Shuffle::Swaps, false));
VELKOR_REPEATED(BENCHMARK_CAPTURE(BM_Baseline, window_swaps, Shuffle::Swaps, true));
VELKOR_REPEATED(BENCHMARK_CAPTURE(BM_Step, cli_early, Shuffle::Early, false));
VELKOR_REPEATED(BENCHMARK_CAPTURE(BM_Step, cli_uniform, Shuffle::Uniform, false));
VELKOR_REPEATED(BENCHMARK_CAPTURE(BM_Step, cli_swaps, Shuffle::Swaps, false));
VELKOR_REPEATED(BENCHMARK_CAPTURE(BM_Step, window_swaps, Shuffle::Swaps, true));

}  // namespace
}  // namespace velkor

int main(int argc, char** argv) {
  // The default of velkor-cli search against that day's default (the uniform shuffle), and each
  // shuffle against itself.
  velkor::bench::RatioReporter reporter({
      {"BM_Step/cli_early", "BM_Baseline/cli_uniform"},
      {"BM_Step/cli_uniform", "BM_Baseline/cli_uniform"},
      {"BM_Step/cli_swaps", "BM_Baseline/cli_swaps"},
      {"BM_Step/window_swaps", "BM_Baseline/window_swaps"},
  });
  // The steps write their logs in the working directory: a scratch one.
  return velkor::bench::RunBenchmarks(argc, argv, reporter, {.scratch = "velkor-early-bench"});
}
