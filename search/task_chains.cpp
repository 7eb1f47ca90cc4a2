/*
 * Analyses the task, fits it to the notation's tables and counts the chains of that pattern.
 */
#include "search/task_chains.h"

#include "engine/enumeration.h"
#include "engine/task_text.h"

namespace velkor {

ChainCount TaskChains(const std::string& task, Notation notation) {
  return CountChains(FitPattern(AnalyseTask(task), TablesFor(notation)));
}

}  // namespace velkor
