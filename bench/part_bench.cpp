// The planning of one part of a full search (every part plans all of them): by work, against the
// split by numbers of chains that it replaced, on "** " and on 25 fixed cards and 11 "??".
//   taskset -c 3 build/bench/part_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "engine/chain.h"
#include "engine/deal.h"
#include "engine/enumeration.h"
#include "engine/part_plan.h"
#include "engine/random.h"
#include "engine/task_text.h"

namespace velkor {
namespace {

const NotationTables& kEn = TablesFor(Notation::En);

// The first 25 cards of a seeded shuffle, then "??", as the full-search benchmark's task.
std::string Fixed25() {
  CardChain chain;
  InitChain(chain);
  Random random(2026);
  ShuffleChain(chain, random);
  std::string task;
  for (int p = 1; p <= 25; ++p)
    task += std::string{kEn.Code(chain[p])[0], kEn.Code(chain[p])[1], ' '};
  for (int p = 25; p < kDeckSize; ++p) task += "?? ";
  return task;
}

const std::string& TaskOf(int which) {
  static const std::string any = "** ", fixed = Fixed25();
  return which == 0 ? any : fixed;
}

// By work: what a part plans now.
void ByWork(benchmark::State& state, int which) {
  const FitPattern pattern(AnalyseTask(TaskOf(which)), kEn);
  const auto parts = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(PartOf(pattern, 1, parts));
}

// By count: the subtrees that the split by numbers of chains cut, each in the part in which its
// middle falls.
void ByCount(benchmark::State& state, int which) {
  const FitPattern pattern(AnalyseTask(TaskOf(which)), kEn);
  const auto parts = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<Subtree> trees =
        SplitSubtrees(pattern, 16 * static_cast<std::size_t>(parts), kDeckSize - 6);
    double total = 0, before = 0;
    for (const Subtree& t : trees) total += t.count.approx;
    std::vector<Subtree> mine;
    for (Subtree& t : trees) {
      const double middle = (before + t.count.approx / 2) / total;
      before += t.count.approx;
      if (static_cast<int>(middle * parts) == 0) mine.push_back(std::move(t));
    }
    benchmark::DoNotOptimize(mine);
  }
}

void Parts(benchmark::internal::Benchmark* b) {
  b->Arg(2)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->Repetitions(3);
  b->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(ByWork, any, 0)->Apply(Parts);
BENCHMARK_CAPTURE(ByCount, any, 0)->Apply(Parts);
BENCHMARK_CAPTURE(ByWork, fixed25, 1)->Apply(Parts);
BENCHMARK_CAPTURE(ByCount, fixed25, 1)->Apply(Parts);

// Console output, then each plan by work's median CPU time over the split by count's.
class PlanTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        times_[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* task : {"any", "fixed25"})
      for (const char* parts : {"2", "8", "64"}) {
        const auto work = times_.find(std::string("ByWork/") + task + "/" + parts);
        const auto count = times_.find(std::string("ByCount/") + task + "/" + parts);
        if (work != times_.end() && count != times_.end() && count->second > 0)
          std::printf("plan of %s parts, %s: %.1f ms by work, %.3f ms by count, ratio %.0f\n",
                      parts, task, work->second, count->second, work->second / count->second);
      }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace velkor

int main(int argc, char** argv) {
  velkor::PlanTimeReporter reporter;
  return velkor::bench::RunBenchmarks(argc, argv, reporter);
}
