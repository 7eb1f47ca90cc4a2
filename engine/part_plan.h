#pragma once
// A full search cut into parts for a job array: consecutive subtrees of the enumeration, in its
// order, that every part plans alike, so that the parts together deal each chain once.
#include <vector>

#include "engine/enumeration.h"

namespace velkor {

// What a result costs a full search beyond its node (its fold with the tables, its lines and
// logs), in nodes entered: measured on the job-array example of the manual.
inline constexpr double kResultWork = 40;

// Part `part` (1-based) of `parts`, balanced by the work of the pruned enumeration rather than by
// the number of chains (a cut subtree costs next to nothing however many chains it holds): the
// nodes it enters and its results, estimated by probes that are the same for every part, with
// subtrees cut finer where one is too heavy for a part's share. Every part holds some chains when
// the task has at least `parts` of them.
std::vector<Subtree> PartOf(const FitPattern& pattern, int part, int parts);
// Every part, as PartOf plans it.
std::vector<std::vector<Subtree>> PartsOf(const FitPattern& pattern, int parts);

}  // namespace velkor
