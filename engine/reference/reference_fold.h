#pragma once
// The fold written plainly, step by step, with the scan restarting at position 2 after every
// take-out and the chain shifted card by card. The tests, the differential fuzz target and the
// benchmarks hold the engine's fold against it; the programs do not link it.
#include "engine/chain.h"

namespace velkor::reference {

// The same contract as velkor::FoldChain.
void FoldChain(CardChain& chain, const CardChain& before, FoldTables& fold);

}  // namespace velkor::reference
