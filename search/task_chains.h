#pragma once
// How many chains fit a task, without a trial of steps: for the figures of a run, which name the
// size of the whole task that its part belongs to.
#include <string>

#include "engine/chain_count.h"
#include "engine/notation.h"

namespace velkor {

// The chains that fit the checked task (Windows-1251): exact, or a bound.
ChainCount TaskChains(const std::string& task, Notation notation);

}  // namespace velkor
