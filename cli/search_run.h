#pragma once
// One run of `velkor-cli search`: the layouts counted once and drawn by number, one searcher per
// thread with its own engine, shared counters and one writer of the logs.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "cli/cli_front_end.h"
#include "cli/run_record.h"
#include "engine/notation.h"
#include "search/search_session.h"

namespace velkor::cli {

struct RunPlan {
  std::string task;  // Windows-1251, checked
  Notation notation = Notation::Ru;
  Controls controls;
  PrintMode print = PrintMode::Filtered;
  OutputFormat format = OutputFormat::Text;
  bool summaryJson = false;
  int threads = 1;
  std::optional<std::uint64_t> seed;
  Shuffle shuffle = Shuffle::Early;
  std::optional<std::int64_t> steps, results, filtered;
  std::optional<double> seconds;
  std::optional<std::string> statsFile;
  std::string logDir;  // empty: the working directory
  // "GM: Full": every chain that fits the task once, or part `part.first` of `part.second`.
  bool full = false;
  std::optional<std::pair<int, int>> part;
  // What the run is, for the head of its --stats JSON; Run adds what it did.
  RunRecord record;
};

// Runs the plan and returns 0 when it stopped as asked, kExitIncomplete for a part that stopped
// before its last chain; after a stop signal, or when the reader
// of standard output went away, the process dies by that signal instead. Throws IoError when a
// file operation fails.
int Run(const RunPlan& plan);

}  // namespace velkor::cli
