/*
 * Turns a task into the shared state of a full search: its pattern, the planned subtrees, one
 * queue of them and a feed per searcher drawing on that queue.
 */
#include "search/full_run.h"

#include "engine/part_plan.h"
#include "engine/task_text.h"

namespace velkor {
namespace {

std::vector<Subtree> SearchersTrees(const FitPattern& pattern, std::vector<Subtree> trees,
                                    int searchers) {
  // Enough subtrees that no searcher waits long for the last one to end.
  if (searchers <= 1) return trees;
  // For example, 4 searchers ask for 64 * 4 = 256 subtrees.
  return RefineSubtrees(pattern, std::move(trees), 64 * static_cast<std::size_t>(searchers));
}

}  // namespace

std::vector<Subtree> PlannedTrees(const FitPattern& pattern, RunPart part) {
  return part ? PartOf(pattern, part->first, part->second) : SplitSubtrees(pattern, 1);
}

// Members initialise in the order the header declares them, each from earlier ones. The queue gets
// its own copy of planned_, which therefore keeps the coarser list.
FullRun::FullRun(const std::string& task, const NotationTables& tables, RunPart part, int searchers)
    : pattern_(AnalyseTask(task), tables),
      planned_(velkor::PlannedTrees(pattern_, part)),
      queue_(SearchersTrees(pattern_, planned_, searchers)),
      chains_(part ? queue_.Count() : CountChains(pattern_)) {
  for (int k = 0; k < searchers; ++k)
    feeds_.push_back(std::make_unique<ChainFeed>(pattern_, queue_));
}

bool FullRun::Done() const {
  for (const auto& feed : feeds_)
    if (!feed->Done()) return false;
  return true;
}

}  // namespace velkor
