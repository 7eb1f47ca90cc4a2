// Search steps on "** " against the bare deal loop of the engine, in one run: the step's own work
// (logs opened and closed, settings read, result lines built and filtered) beside its deals.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/baseline_deal.h"
#include "bench/bench_main.h"
#include "engine/engine.h"
#include "search/plain_front_end.h"
#include "search/search_step.h"

namespace velkor {
namespace {

const char* const kGapTask = "** ";

double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_BareDeals(benchmark::State& state) {
  Engine engine(1);
  SilentProgress progress;
  engine.BuildVariants(kGapTask, progress);
  int found = 0;
  for (auto _ : state) found += engine.Deal() && engine.RemainingCards() == 2;
  state.counters["deals/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["results"] = found;
}

// The window's 1000 swaps alone, today's and that of 43f4ce2 (bench/baseline_deal.h), each on a
// chain of its own that it keeps shuffling. Today's from a generator holding a half too (after an
// odd number of single draws, as in most of the window's steps), which pairs its draws otherwise.
void BM_Swaps(benchmark::State& state) {
  CardChain chain;
  InitChain(chain);
  Random random(1);
  if (state.range(0) != 0) random.Draw(7);
  for (auto _ : state) {
    ShuffleChain(chain, random);
    benchmark::DoNotOptimize(chain);
  }
  state.counters["shuffles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BaselineSwaps(benchmark::State& state) {
  CardChain chain;
  InitChain(chain);
  bench::BaselineRandom random(1);
  if (state.range(0) != 0) random.Draw(7);
  for (auto _ : state) {
    bench::BaselineShuffleChain(chain, random);
    benchmark::DoNotOptimize(chain);
  }
  state.counters["shuffles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SearchStep(benchmark::State& state, Shuffle shuffle) {
  Engine engine(1);
  engine.SetShuffle(shuffle);
  PlainFrontEnd frontEnd(false);
  frontEnd.texts[Setting::Edit1] = kGapTask;
  Search search(engine, frontEnd);
  std::int64_t deals = 0, results = 0;
  for (auto _ : state) {
    const std::int64_t before = search.AllTriedCount();
    search.SearchStep();
    deals += search.AllTriedCount() - before;
    results += search.StepFound();
  }
  state.counters["deals/s"] =
      benchmark::Counter(static_cast<double>(deals), benchmark::Counter::kIsRate);
  state.counters["results/s"] =
      benchmark::Counter(static_cast<double>(results), benchmark::Counter::kIsRate);
}

// Runs body(t) on K threads, t = 0..K-1, and returns their own CPU seconds added up.
template <typename Body>
double OnThreads(int k, Body body) {
  std::vector<double> cpuSeconds(static_cast<std::size_t>(k));
  std::vector<std::thread> threads;
  for (int t = 0; t < k; ++t)
    threads.emplace_back([&body, &cpu = cpuSeconds[static_cast<std::size_t>(t)], t] {
      const double start = ThreadCpuSeconds();
      body(t);
      cpu = ThreadCpuSeconds() - start;
    });
  for (std::thread& t : threads) t.join();
  double cpu = 0;
  for (double c : cpuSeconds) cpu += c;
  return cpu;
}

// K engines of one task as velkor-cli makes them: layouts counted, not listed in a file, once and
// shared; the uniform shuffle.
std::vector<std::unique_ptr<Engine>> Engines(int k) {
  std::vector<std::unique_ptr<Engine>> engines;
  SilentProgress progress;
  for (int t = 0; t < k; ++t) {
    engines.push_back(std::make_unique<Engine>(1 + t, UnlistedLayouts{}));
    engines.back()->SetShuffle(Shuffle::Uniform);
  }
  engines[0]->BuildVariants(kGapTask, progress);
  for (int t = 1; t < k; ++t) engines[t]->TaskLayouts().ShareFrom(engines[0]->TaskLayouts());
  return engines;
}

constexpr int kStepsPerSearcher = 300;

// The deal loops alone on K threads, sharing nothing: what the machine gives K threads (its
// cores, their clock with K busy, the caches). The same amount of work per thread as
// BM_Searchers, handed out in steps' worth of deals from one counter.
void BM_BareDealers(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Engine>> engines = Engines(k);
  constexpr int kDealsPerTurn = 130;  // about one step's with the uniform shuffle
  std::int64_t deals = 0;
  double cpu = 0;
  for (auto _ : state) {
    std::atomic<std::int64_t> turns{0};
    const std::int64_t total = std::int64_t{kStepsPerSearcher} * k;
    cpu += OnThreads(k, [&](int t) {
      Engine& engine = *engines[static_cast<std::size_t>(t)];
      int found = 0;
      while (turns.fetch_add(1, std::memory_order_relaxed) < total)
        for (int d = 0; d < kDealsPerTurn; ++d)
          found += engine.Deal() && engine.RemainingCards() == 2;
      benchmark::DoNotOptimize(found);
    });
    deals += total * kDealsPerTurn;
  }
  state.counters["deals/s"] =
      benchmark::Counter(static_cast<double>(deals), benchmark::Counter::kIsRate);
  state.counters["deals/cpu-s"] = cpu > 0 ? static_cast<double>(deals) / cpu : 0;
}

// K searchers on K threads, as velkor-cli runs them (shared tally, logs and front end, layouts
// built once, the uniform shuffle, steps taken from one counter until the run's number is
// started): all deals per second of wall time.
void Searchers(benchmark::State& state, bool allLogs) {
  const int k = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Engine>> engines = Engines(k);
  PlainFrontEnd frontEnd(false);
  frontEnd.texts[Setting::Edit1] = kGapTask;
  frontEnd.ticks[Check::CheckBox1] = allLogs;
  SharedResults shared;
  shared.logs.OpenAll();
  shared.logs.SetGathering(32 * 1024);  // as velkor-cli writes them
  std::vector<std::unique_ptr<Search>> searches;
  for (auto& e : engines) searches.push_back(std::make_unique<Search>(*e, frontEnd, shared));
  // The searchers' own CPU time too: on a machine that others load, the wall time shows the
  // cores they got, the CPU time whether they hold each other up.
  double cpu = 0;
  for (auto _ : state) {
    std::atomic<std::int64_t> started{0};
    const std::int64_t total = std::int64_t{kStepsPerSearcher} * k;
    cpu += OnThreads(k, [&](int t) {
      Search& search = *searches[static_cast<std::size_t>(t)];
      while (started.fetch_add(1, std::memory_order_relaxed) < total) search.SearchStep();
    });
  }
  shared.logs.CloseAll();
  const auto deals = static_cast<double>(shared.tally.AllTried());
  state.counters["deals/s"] = benchmark::Counter(deals, benchmark::Counter::kIsRate);
  state.counters["deals/cpu-s"] = cpu > 0 ? deals / cpu : 0;
}

void BM_Searchers(benchmark::State& state) {
  Searchers(state, false);
}

// The same with "all" ticked: every result's two lines go to the logs.
void BM_SearchersAllLogs(benchmark::State& state) {
  Searchers(state, true);
}

// Repetitions in random interleaving (set in main), compared by their medians, so that a change in
// the load of a shared machine falls on both alike.
BENCHMARK(BM_Swaps)
    ->ArgName("half_held")
    ->Arg(0)
    ->Arg(1)
    ->MinTime(0.2)
    ->Repetitions(8)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BaselineSwaps)
    ->ArgName("half_held")
    ->Arg(0)
    ->Arg(1)
    ->MinTime(0.2)
    ->Repetitions(8)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareDeals)->MinTime(0.5)->Repetitions(8)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SearchStep, swaps, Shuffle::Swaps)
    ->MinTime(0.5)
    ->Repetitions(8)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SearchStep, uniform, Shuffle::Uniform)
    ->MinTime(0.5)
    ->Repetitions(8)
    ->ReportAggregatesOnly(true);
// 1, 2, 4, 8 threads and one per core, by wall time.
void ThreadCounts(benchmark::internal::Benchmark* b) {
  for (const int k : {1, 2, 4, 8}) b->Arg(k);
  b->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  b->UseRealTime()->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_BareDealers)->Apply(ThreadCounts);
BENCHMARK(BM_Searchers)->Apply(ThreadCounts);
BENCHMARK(BM_SearchersAllLogs)->Apply(ThreadCounts);

// Console output, then ratios of medians: the step's deals per second over the bare loop's, the
// results per second of the uniform shuffle over the swaps', and the searchers' scaling.
class DealRateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
      benchmark::BenchmarkName name = r.run_name;
      name.repetitions.clear();
      name.time_type.clear();
      name.min_time.clear();
      for (const char* counter : {"deals/s", "results/s", "deals/cpu-s", "shuffles/s"})
        if (const auto c = r.counters.find(counter); c != r.counters.end())
          rates_[name.str() + " " + counter] = c->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [&](const char* what, const std::string& a, const std::string& b, double per = 1) {
      const auto x = rates_.find(a), y = rates_.find(b);
      if (x != rates_.end() && y != rates_.end())
        std::printf("ratio %-52s %8.3f\n", what, x->second / y->second / per);
    };
    // That day's loop took the general way for every pair while a half was held.
    ratio("1000 swaps / those of 43f4ce2", "BM_Swaps/half_held:0 shuffles/s",
          "BM_BaselineSwaps/half_held:0 shuffles/s");
    ratio("1000 swaps, a half held / those of 43f4ce2", "BM_Swaps/half_held:1 shuffles/s",
          "BM_BaselineSwaps/half_held:1 shuffles/s");
    ratio("deals/s SearchStep / bare deal loop (swaps)", "BM_SearchStep/swaps deals/s",
          "BM_BareDeals deals/s");
    ratio("results/s SearchStep uniform / swaps", "BM_SearchStep/uniform results/s",
          "BM_SearchStep/swaps results/s");
    // Scaling of K threads against K times one, for the searchers and for the bare deal loops
    // (what the machine allows), and the searchers against the bare loops of the same K.
    for (const char* kind : {"BM_Searchers", "BM_SearchersAllLogs", "BM_BareDealers"}) {
      for (const auto& [name, rate] : rates_) {
        int k = 0;
        const std::string prefix = std::string(kind) + "/";
        if (!name.starts_with(prefix) || std::sscanf(name.c_str() + prefix.size(), "%d", &k) != 1 ||
            k <= 1 || !name.ends_with(" deals/s"))
          continue;
        const std::string ks = std::to_string(k);
        const std::string who = kind == std::string("BM_Searchers") ? " searchers"
                                : kind == std::string("BM_SearchersAllLogs")
                                    ? " searchers, all logs"
                                    : " bare loops";
        ratio(("deals/s " + ks + who + " / (" + ks + " x 1)").c_str(), name, prefix + "1 deals/s",
              k);
        ratio(("CPU-time efficiency, " + ks + who + " / 1").c_str(), prefix + ks + " deals/cpu-s",
              prefix + "1 deals/cpu-s");
        if (kind != std::string("BM_BareDealers"))
          ratio(("deals/s " + ks + who + " / " + ks + " bare loops").c_str(), name,
                "BM_BareDealers/" + ks + " deals/s");
      }
    }
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace
}  // namespace velkor

int main(int argc, char** argv) {
  velkor::DealRateReporter reporter;
  // The step writes its logs and "variants" in the working directory: a scratch one.
  return velkor::bench::RunBenchmarks(argc, argv, reporter, {.scratch = "velkor-search-bench"});
}
