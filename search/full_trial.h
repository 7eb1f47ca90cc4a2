#pragma once
// A trial of real full steps on a task, which tells a full search's rate before its first chain.
#include <chrono>
#include <string>
#include <vector>

#include "engine/enumeration.h"
#include "engine/notation.h"
#include "search/full_size.h"

namespace velkor {

// One searcher's full steps over the subtrees for `budget` (or to their end): every chain folded,
// every result numbered and its lines made and filtered, in memory only, so that nothing is
// written and no log is opened. The window's and the command line's settings at their initial
// texts; `task` is the text the pattern was made of.
// `logFolder`: where each step opens and closes the four logs, as a window's step does, so that
// their cost and what it does to the step's own speed count in the trial; none for no logs.
TrialRun TryFullSteps(const std::string& task, Notation notation, const FitPattern& pattern,
                      const std::vector<Subtree>& trees, std::chrono::milliseconds budget,
                      const std::string* logFolder = nullptr);

// The same as a window's steps are: each opening and closing the four logs, here scratch logs
// holding a result in a new folder inside `folder` (removed again); without logs when no folder
// can be made there.
TrialRun TryWindowSteps(const std::string& task, Notation notation, const FitPattern& pattern,
                        const std::vector<Subtree>& trees, std::chrono::milliseconds budget,
                        const std::string& folder = ".");

// The subtrees of the task in an order that spreads a short trial over the whole enumeration: its
// beginning alone can deal faster or slower than the rest (subtrees that the early test cuts).
std::vector<Subtree> SpreadTrialTrees(const FitPattern& pattern);
// The same for the subtrees of a part.
std::vector<Subtree> SpreadTrialTrees(const FitPattern& pattern, std::vector<Subtree> trees);

}  // namespace velkor
