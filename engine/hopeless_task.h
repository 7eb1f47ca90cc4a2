#pragma once
// Tasks whose own cards forbid every result, decided before any deal.
#include <string_view>

#include "engine/notation.h"
#include "engine/task_text.h"

namespace velkor {

// False when no chain that fits the task can pass the early test (MayFoldDownToTwo): in every
// block layout some position p <= 34 can hold no card that meets a card of its rank or suit at
// one of the positions p + 2..36, each position allowed the cards its slot admits (a fixed card;
// the cards of a rank or suit; any card in a gap or at "??"), none of the task's fixed cards
// elsewhere. A card of a gap or a wildcard may stand at several positions there, so a task of
// a few thousand chains at most that this lets through is then dealt in full by the pruned
// enumeration: false when no chain passes. True otherwise, so a task that can give a result is
// never called hopeless; a larger task that only the rule of one place per card forbids is let
// through. Expects a task that CheckTask's other tests pass.
bool MayGiveResults(const TaskAnalysis& analysis, const NotationTables& tables);

// Whether the task (Windows-1251) passes CheckTask, layouts unlisted, and MayGiveResults finds it
// hopeless.
bool HopelessTask(std::string_view task, const NotationTables& tables);

// What the front ends say of a hopeless task.
inline constexpr char kHopelessText[] =
    "no chain of the task can fold down to two cards: in each of its chains some card has no "
    "card of its rank or suit two or more places to its right, so it can never be taken out";

}  // namespace velkor
