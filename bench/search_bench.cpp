// Search steps on "** " against the bare deal loop of the engine, in one run: the step's own work
// (logs opened and closed, settings read, result lines built and filtered) beside its deals.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "search/plain_front_end.h"
#include "search/search_step.h"

namespace velkor {
namespace {

const char* const kGapTask = "** ";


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

void BM_SearchStep(benchmark::State& state) {
  Engine engine(1);
  PlainFrontEnd frontEnd(false);
  frontEnd.texts[Setting::Edit1] = kGapTask;
  Search search(engine, frontEnd);
  std::int64_t deals = 0, results = 0;
  for (auto _ : state) {
    const std::int64_t before = search.TriedCount();
    search.SearchStep();
    // The automatic clearing may have reset the count during the step.
    const std::int64_t after = search.TriedCount();
    deals += after >= before ? after - before : after;
    results += search.StepFound();
  }
  state.counters["deals/s"] =
      benchmark::Counter(static_cast<double>(deals), benchmark::Counter::kIsRate);
  state.counters["results"] = static_cast<double>(results);
}

// Repetitions in random interleaving (set in main), compared by their medians, so that a change in
// the load of a shared machine falls on both alike.
BENCHMARK(BM_BareDeals)->MinTime(0.5)->Repetitions(8)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchStep)->MinTime(0.5)->Repetitions(8)->ReportAggregatesOnly(true);

// Console output, then the step's median deals per second over the bare loop's.
class DealRateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const auto c = r.counters.find("deals/s");
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && c != r.counters.end())
        rates_[r.run_name.function_name] = c->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto step = rates_.find("BM_SearchStep"), bare = rates_.find("BM_BareDeals");
    if (step != rates_.end() && bare != rates_.end())
      std::printf("ratio deals/s SearchStep / bare deal loop %8.3f\n", step->second / bare->second);
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace
}  // namespace velkor

int main(int argc, char** argv) {
  // The step writes its logs and "variants" in the working directory: use a scratch one.
  std::string dir =
      (std::filesystem::temp_directory_path() / "velkor-search-bench-XXXXXX").string();
  if (!::mkdtemp(dir.data()) || ::chdir(dir.c_str()) != 0) {
    std::perror("scratch folder");
    return 1;
  }
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  velkor::DealRateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::current_path("/", ec);
  std::filesystem::remove_all(dir, ec);
}
