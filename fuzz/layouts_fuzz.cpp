// Arbitrary task texts through the analysis, the refusals, the build and the draw of layouts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/errors.h"
#include "fuzz/fuzz_check.h"

namespace {

const std::filesystem::path& ScratchFile() {
  static const std::filesystem::path file = [] {
    auto dir =
        std::filesystem::temp_directory_path() / ("velkor-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / "variants";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velkor;
  if (size < 1) return 0;
  const Notation notation = data[0] & 1 ? Notation::En : Notation::Ru;
  const std::string task(reinterpret_cast<const char*>(data) + 1, size - 1);

  const TaskAnalysis a = AnalyseTask(task);
  FUZZ_CHECK(a.MaxBlock == a.GapCount);
  const auto count = CountLayouts(a);
  bool refused = false;
  try {
    CheckTask(a, TablesFor(notation));
  } catch (const TaskRefused&) {
    refused = true;
  }
  if (!refused) {
    FUZZ_CHECK(a.TaskCardCount() <= 36);
    FUZZ_CHECK(count && *count >= 1 && *count <= 2147483647u);
  }
  // What the chain or the count cannot hold is always refused.
  if (a.TaskCardCount() > 36 || !count || *count > 2147483647u) FUZZ_CHECK(refused);
  if (refused || SlotCount(task) == 0 || *count >= 100000) return 0;

  Engine engine(size, ScratchFile());
  engine.SetNotation(notation);
  SilentProgress progress;
  engine.BuildVariants(task, progress);
  FUZZ_CHECK(engine.TaskLayouts().VariantsReady());
  FUZZ_CHECK(engine.TaskLayouts().VariantCount() == static_cast<std::int64_t>(*count));
  for (int draw = 0; draw < 4; ++draw) {
    if (draw > 0) engine.PickVariant();
    // Targets inside the chain, rising along the task: blocks in order, without overlap.
    int previous = -1;
    for (const TaskCard& row : engine.TaskLayouts().TaskCards()) {
      FUZZ_CHECK(row.target >= 0 && row.target <= 35);
      FUZZ_CHECK(row.target > previous);
      previous = row.target;
    }
    FUZZ_CHECK(engine.TaskLayouts().LastSkippedLines() <= 1023);
  }
  // Dealing on these targets keeps the chain a permutation.
  for (int deal = 0; deal < 3; ++deal) {
    const bool fits = engine.Deal();
    // Only a result is copied to ChainBefore; any other chain of the swaps stays unfolded in Chain.
    const CardChain& dealt = engine.RemainingCards() == 2 ? engine.ChainBefore() : engine.Chain();
    std::uint64_t seen = 0;
    for (int p = 1; p <= 36; ++p) seen |= 1ull << dealt[p];
    FUZZ_CHECK(seen == (1ull << 36) - 1);
    if (fits) {
      for (const TaskCard& row : engine.TaskLayouts().TaskCards()) {
        const CardCode have = engine.Tables().Code(dealt[row.target + 1]);
        FUZZ_CHECK(row.code[0] == '?' || row.code[0] == have[0]);
        FUZZ_CHECK(row.code[1] == '?' || row.code[1] == have[1]);
      }
    }
  }
  engine.TaskLayouts().RemoveFile();
  return 0;
}
