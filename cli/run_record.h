#pragma once
// What a run of `velkor-cli search` was, written at the head of its --stats JSON, so that the
// parts of a job array can be checked and put together by `velkor-cli merge` alone.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/chain_count.h"

namespace velkor::cli {

struct RunRecord {
  std::string program;        // "velkor-cli 1.4.0"
  std::string task;           // as given, UTF-8
  std::string canonicalTask;  // each slot a code and one space, UTF-8
  std::string notation;       // "Ru" or "En"
  std::string mode;           // "random" or "full"
  // The settings that decide which chains are results and which pass, by option name.
  std::vector<std::pair<std::string, std::optional<std::string>>> settings;
  std::optional<std::pair<int, int>> part;  // I of N
  ChainCount taskChains;                    // of the whole task
  std::optional<ChainCount> partChains;     // of this part (a full run)
  std::uint64_t chains = 0;                 // dealt
  std::uint64_t clearings = 0;
  std::optional<std::uint64_t> seed;  // random runs; none: each searcher's own from the clock
  std::string shuffle;
  int threads = 1;
  double seconds = 0;
  std::string stoppedBy;  // end, steps, results, filtered, seconds, signal or error
  // A full run dealt every chain of its part; a random run ended without an error.
  bool complete = false;
};

// The record as members of a JSON object, each line indented by two and ending ",\n".
std::string RunRecordMembers(const RunRecord& r);

}  // namespace velkor::cli
