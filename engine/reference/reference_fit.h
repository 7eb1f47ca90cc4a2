#pragma once
// Whether a dealt chain fits a task, decided plainly from the task's text: the rows in order,
// each on a card it admits, and every gap taking any run of cards, none included. The tests and
// the fuzz target hold the enumeration against it; the programs do not link it.
#include <span>
#include <string_view>

#include "engine/chain.h"
#include "engine/notation.h"

namespace velkor::reference {

// `task`: slots of three characters ("6s ", "?d ", "** "), in the notation of `tables`.
bool FitsTask(std::string_view task, std::span<const Card> chain, const NotationTables& tables);

}  // namespace velkor::reference
