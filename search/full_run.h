#pragma once
// The enumeration of one full search, as both front ends run it: the task's pattern, its
// subtrees (all of them or one part's), one feed per searcher and the run's totals.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/enumeration.h"
#include "engine/notation.h"
#include "search/full_search.h"

namespace velkor {

// Part `first` of `second`.
using RunPart = std::optional<std::pair<int, int>>;

class FullRun {
 public:
  // The task must pass CheckTask for a full search (no layouts are listed).
  FullRun(const std::string& task, const NotationTables& tables, RunPart part, int searchers);
  FullRun(const FullRun&) = delete;  // its feeds point into its queue
  FullRun& operator=(const FullRun&) = delete;

  const FitPattern& Pattern() const { return pattern_; }
  // The subtrees as planned, before they were cut finer for several searchers.
  const std::vector<Subtree>& PlannedTrees() const { return planned_; }
  ChainFeed& Feed(std::size_t searcher) { return *feeds_[searcher]; }
  FullTotals& Totals() { return totals_; }
  const FullTotals& Totals() const { return totals_; }
  // The chains the run deals.
  const ChainCount& Chains() const { return chains_; }
  // Every feed has dealt its last chain.
  bool Done() const;

 private:
  FitPattern pattern_;
  std::vector<Subtree> planned_;
  SubtreeQueue queue_;
  std::vector<std::unique_ptr<ChainFeed>> feeds_;
  FullTotals totals_;
  ChainCount chains_;
};

// The subtrees of a full search of the task, or of its part.
std::vector<Subtree> PlannedTrees(const FitPattern& pattern, RunPart part);

}  // namespace velkor
