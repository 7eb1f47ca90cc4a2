#pragma once
// One take-out of a fold as a line of text, for the command line's fold --steps.
#include <string>

#include "engine/fold_steps.h"
#include "engine/notation.h"

namespace velkor {

// «k. 9h taken out: 9h Xc Qh, same suit, segment 1»: the step's number, the card taken out, then
// the three cards tested (taken, between, right). Card characters are those of the notation.
std::string TakeOutLine(int step, const TakeOut& t, const NotationTables& tables);

}  // namespace velkor
