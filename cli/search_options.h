#pragma once
// The options of `velkor-cli search`, as typed: texts of the window's controls and stop conditions.
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace velkor::cli {

struct SearchOptions {
  std::string task;
  // Settings, defaults as the controls' initial texts.
  std::string lf = "8";
  std::string efl = "1";
  std::string csi = "3n";
  std::string ptKind = "undefined";
  std::optional<std::string> ptValue;
  std::string rv = "One";
  std::optional<std::string> defs;
  bool all = false;
  bool noFiltered = false;
  std::string clearAt = "250000";
  bool noClear = false;
  // Stop conditions.
  std::optional<std::string> steps, results, filtered, seconds;
  std::string print = "filtered";
  std::optional<std::string> seed;
  std::string shuffle = "uniform";
  std::optional<std::string> threads;
  std::optional<std::string> stats;
  // "GM:" and the size of a full search.
  std::string gm = "Random";
  std::optional<std::string> part, maxChains;  // file for the run's statistics, written at its end
};

// Declares the options on the "search" subcommand.
void AddSearchOptions(CLI::App& search, SearchOptions& options);

}  // namespace velkor::cli
