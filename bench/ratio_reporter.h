#pragma once
// Console output plus, at the end, the ratio of each benchmark to its named baseline, by CPU time:
// on a machine that others load, a single-threaded benchmark's wall time also counts the time it
// waited for a core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velkor::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Pairs of (benchmark name, baseline name); a ratio above 1 means the benchmark is faster.
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
      : pairs_(std::move(pairs)) {}

  // With repetitions the median stands for the benchmark.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !medians_.count(r.benchmark_name()))
        times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        benchmark::BenchmarkName name = r.run_name;
        name.repetitions.clear();
        times_[name.str()] = r.GetAdjustedCPUTime();
        medians_.insert(name.str());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, baseline] : pairs_) {
      const auto a = times_.find(name), b = times_.find(baseline);
      if (a == times_.end() || b == times_.end()) continue;
      std::printf("ratio %-40s %-40s %8.2f\n", name.c_str(), baseline.c_str(),
                  b->second / a->second);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace velkor::bench
