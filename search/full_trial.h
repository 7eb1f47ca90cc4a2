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
TrialRun TryFullSteps(const std::string& task, Notation notation, const FitPattern& pattern,
                      const std::vector<Subtree>& trees, std::chrono::milliseconds budget);

// Seconds that a step of a window spends opening and closing its four logs, measured on scratch
// logs in a new folder inside `folder` (removed again); 0 when no folder can be made there.
double LogSecondsPerStep(const std::string& folder = ".");

}  // namespace velkor
