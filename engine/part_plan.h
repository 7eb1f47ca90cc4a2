#pragma once
// A full search cut into parts for a job array: consecutive subtrees of the enumeration that
// every part plans alike, so that the parts together deal each chain once.
#include <vector>

#include "engine/enumeration.h"

namespace velkor {

// Part `part` (1-based) of `parts`: consecutive subtrees, balanced by their weights. Every part
// holds some chains when the task has at least `parts` of them.
std::vector<Subtree> PartOf(const FitPattern& pattern, int part, int parts);

}  // namespace velkor
