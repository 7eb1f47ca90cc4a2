#include <cstdio>

#include "cli/card_input.h"
#include "cli/commands.h"
#include "cli/full_size.h"
#include "cli/output.h"
#include "cli/usage_error.h"
#include "engine/enumeration.h"
#include "engine/task_text.h"

namespace velkor::cli {

int RunCount(const std::string& taskText, const std::string& defs) {
  Codec codec;
  const TaskInput task = ReadTask(taskText, codec);
  if (const int length = TaskLength(task.text); length < kDeckSize)
    throw UsageError("the task is not complete: L = " + std::to_string(length) + " of 36");
  if (defs != "Ru" && defs != "En")
    throw UsageError("--defs: \"" + Printable(defs) + "\" is none of \"Ru\", \"En\"");
  const NotationTables& tables =
      TablesFor(task.notation.value_or(defs == "En" ? Notation::En : Notation::Ru));
  const TaskAnalysis analysis = AnalyseTask(task.text);
  CheckTask(analysis, tables, false);
  const FitPattern pattern(analysis, tables);
  const ChainCount chains = CountChains(pattern);
  const double rate = MeasureRate(pattern, SplitSubtrees(pattern, 1));
  const std::string number =
      chains.exact ? std::to_string(*chains.exact) : AboutChains(chains.approx);
  char rateText[64];
  std::snprintf(rateText, sizeof rateText, " at %.0f chains/s on one core\n", rate);
  PrintOut(
      std::string(chains.bound ? "at most " : "") + number + " chains fit the task" +
      (chains.bound ? " (a bound: a chain that fits several layouts is counted for each)" : "") +
      "\n" + AboutTime(chains.approx / rate) + rateText);
  return kExitOk;
}

}  // namespace velkor::cli
