#pragma once
// What the main of every benchmark program does: the repetitions in random interleaving (so that
// a benchmark and its baseline see the same load), the given reporter, and, for benchmarks whose
// steps write their logs or "variants" in the working directory, a scratch folder as that
// directory, removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace velkor::bench {

struct MainOptions {
  bool interleave = true;
  const char* scratch = nullptr;  // the scratch folder's name before its random part
};

inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter,
                         MainOptions options = {}) {
  std::string dir;
  if (options.scratch) {
    dir = (std::filesystem::temp_directory_path() / (std::string(options.scratch) + "-XXXXXX"))
              .string();
    if (!::mkdtemp(dir.data()) || ::chdir(dir.c_str()) != 0) {
      std::perror("scratch folder");
      return 1;
    }
  }
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (options.interleave) args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(dir, ec);
  }
  return 0;
}

}  // namespace velkor::bench
