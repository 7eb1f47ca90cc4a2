#pragma once
// The one door of a front end into the engine and the search: it seeds, sets the notation, steps,
// clears, and owns the rule that a changed task leaves the layouts stale. A seed of none is taken
// from the clock, different for every calculator and every Seed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "search/front_end.h"
#include "search/full_search.h"
#include "search/search_step.h"
#include "search/tally.h"

namespace velkor {

class Calculator {
 public:
  // A window's: its own results and logs, the layouts written to `variantsFile`.
  Calculator(FrontEnd& frontEnd, std::optional<std::uint64_t> seed,
             std::filesystem::path variantsFile = "variants");
  // One searcher of a command-line run: the results, logs and statistics of the run, the layouts
  // reached by number.
  Calculator(FrontEnd& frontEnd, SharedResults& shared, std::optional<std::uint64_t> seed);
  Calculator(const Calculator&) = delete;  // the search holds the engine and the front end
  Calculator& operator=(const Calculator&) = delete;

  void Seed(std::optional<std::uint64_t> seed);
  // The statistics start again, as for a changed task. The layouts belong to the task's text:
  // a switch that translates the task says so with TaskChanged; one whose task reads the same in
  // both notations (digits, X and wildcards only) keeps them.
  void SetNotation(Notation n);
  void SetShuffle(Shuffle shuffle) { engine_.SetShuffle(shuffle); }

  // The task changed: the next step builds its layouts anew, even if the text came back to what
  // it was, and the statistics start again.
  void TaskChanged();
  // "RV:" (a layout kept for the run or drawn every step) or "GM:" changed: the statistics start
  // again. The step reads the new text itself, at its moment of use.
  void ScopeChanged() { search_.Stats().ResetAll(); }
  // A filter setting changed: the passed counts start again, the rest stays.
  void FiltersChanged() { search_.Stats().FiltersChanged(); }

  // A random step; "RV:" (a layout per step or one kept) is read by it from the front end.
  void Step() { search_.SearchStep(); }
  // A step of "GM: Full": the next chains of the feed.
  void FullStep(ChainFeed& feed, FullTotals& totals) { search_.FullStep(feed, totals); }
  void ClearResults() { search_.ClearResults(); }

  // Builds the task's layouts and draws one now rather than at the first step (a run that
  // shares them, or a count of them). Throws as the build does.
  void BuildLayouts(std::string_view task, Progress& progress);
  // Takes the layouts that `built` made, without building or ever removing a file: the searchers
  // of one run build them once.
  void ShareLayouts(const Calculator& built);
  // The layouts of the last build (0 before one).
  std::int64_t VariantCount() const { return engine_.TaskLayouts().VariantCount(); }

  // The front end closes: the "variants" file goes, if this calculator wrote it and the name still
  // leads to that very file.
  void Close() { engine_.TaskLayouts().RemoveFile(); }

  const NotationTables& Tables() const { return engine_.Tables(); }
  Statistics& Stats() { return search_.Stats(); }
  const Engine& EngineState() const { return engine_; }
  const Search& SearchState() const { return search_; }

 private:
  Engine engine_;
  Search search_;
};

}  // namespace velkor
