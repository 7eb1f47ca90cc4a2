// The build of a large layouts file against one buffered write of the same bytes, and draws.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/bench_main.h"
#include "bench/ratio_reporter.h"
#include "engine/engine.h"

namespace velkor {
namespace {

// Тб ** 7п ** Кк ** Тч ** 6п ** 8б ** 9к: 278,256 layouts, about 13.5 million bytes.
const std::string kSeven = "\xD2\xE1 ** 7\xEF ** \xCA\xEA ** \xD2\xF7 ** 6\xEF ** 8\xE1 ** 9\xEA ";

// Only composes a path; the name is fixed, so benchmarks that must not share a file need different
// names.
std::filesystem::path Scratch(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string("velkor-bench-") + name);
}

// Invalidate runs inside the timed loop before each build, so its cost counts in the measured
// time.
void BM_BuildVariants(benchmark::State& state) {
  Engine engine(1, Scratch("variants"));
  SilentProgress progress;
  for (auto _ : state) {
    engine.TaskLayouts().Invalidate();
    engine.BuildVariants(kSeven, progress);
  }
  // Read before RemoveFile, while the layouts just built are still in place.
  state.counters["lines"] = static_cast<double>(engine.TaskLayouts().VariantCount());
  engine.TaskLayouts().RemoveFile();
}

// One untimed build supplies the bytes, held in memory so that the loop times no reading.
void BM_WriteSameBytes(benchmark::State& state) {
  Engine engine(1, Scratch("variants-copy-source"));
  SilentProgress progress;
  engine.BuildVariants(kSeven, progress);
  std::ifstream in(engine.TaskLayouts().FilePath(), std::ios::binary);
  const std::string bytes = (std::ostringstream() << in.rdbuf()).str();
  engine.TaskLayouts().RemoveFile();
  const std::string target = Scratch("variants-copy").string();
  for (auto _ : state) {
    // "wb" truncates, so each iteration writes the full length again; fclose is timed too because
    // it flushes what stdio still buffers.
    std::FILE* f = std::fopen(target.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  std::filesystem::remove(target);
}

// The library calls this function repeatedly, for each argument and while settling the iteration
// count; the statics let one build serve all those calls.
void BM_ReadVariant(benchmark::State& state) {
  static Engine engine(1, Scratch("variants-draws"));
  static SilentProgress progress;
  if (!engine.TaskLayouts().VariantsReady()) engine.BuildVariants(kSeven, progress);
  const int line = static_cast<int>(state.range(0));
  for (auto _ : state) engine.TaskLayouts().ReadVariant(line);
  state.counters["skipped"] = static_cast<double>(engine.TaskLayouts().LastSkippedLines());
}

BENCHMARK(BM_BuildVariants)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond);
// First, middle and last line: 278256 / 2 = 139128.
BENCHMARK(BM_ReadVariant)->Arg(1)->Arg(139128)->Arg(278256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkor

// The reporter divides baseline time by benchmark time: a 30 ms build against a 10 ms write prints
// 0.33. Names must match the registered ones, argument included, or the pair is skipped silently.
int main(int argc, char** argv) {
  // A ratio of at least 1/3 means the build stays within three times the plain write.
  velkor::bench::RatioReporter reporter(
      {{"BM_BuildVariants", "BM_WriteSameBytes"}, {"BM_ReadVariant/278256", "BM_ReadVariant/1"}});
  return velkor::bench::RunBenchmarks(argc, argv, reporter, {.interleave = false});
}
