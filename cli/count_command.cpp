/*
 * Reports how many chains fit a task and how long dealing them would take. The task is read and
 * checked and its notation settled, then SizeOfFull gives the count and the rate; the seconds are
 * the approximate count divided by that rate. A hopeless task is reported as such and still ends
 * with kExitOk.
 */
#include <cstdio>

#include "cli/card_input.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/text_codec.h"
#include "cli/usage_error.h"
#include "engine/hopeless_task.h"
#include "engine/task_text.h"
#include "search/full_size.h"
#include "search/search_session.h"

namespace velkor::cli {

int RunCount(const std::string& taskText, const std::string& defs, bool json) {
  Codec codec;
  const TaskInput task = ReadTask(taskText, codec);
  // ReadTask lets a shorter task pass if it has a gap, so the full length is demanded here.
  if (const int length = TaskLength(task.text); length < kDeckSize)
    throw UsageError("the task is not complete: L = " + std::to_string(length) + " of 36");
  // defs is checked even when the codes of the task show their notation; it is used only when they
  // show none.
  const bool en = SameIgnoringCase(defs, "En");
  if (!en && !SameIgnoringCase(defs, "Ru"))
    throw UsageError("--defs: \"" + Printable(defs) + "\" is none of \"Ru\", \"En\"");
  const Notation notation = task.notation.value_or(en ? Notation::En : Notation::Ru);
  const FullSize size = SizeOfFull(task.text, notation);
  const ChainCount& chains = size.chains;
  const double rate = size.rate;
  const bool hopeless = HopelessTask(task.text, TablesFor(notation));
  if (json) {
    char figures[160];
    std::snprintf(figures, sizeof figures,
                  ",\"seconds\":%.6g,\"chains_per_second\":%.0f,\"hopeless\":%s}\n",
                  chains.approx / rate, rate, hopeless ? "true" : "false");
    char approx[32];
    // 17 significant digits are enough to read the same double back.
    std::snprintf(approx, sizeof approx, "%.17g", chains.approx);
    // "exact" is true only for a count that isn't a bound, though a bound too may be printed in
    // whole digits.
    PrintOut("{\"chains\":" + (chains.exact ? std::to_string(*chains.exact) : approx) +
             ",\"exact\":" + (chains.exact && !chains.bound ? "true" : "false") +
             ",\"bound\":" + (chains.bound ? "true" : "false") + figures);
    return kExitOk;
  }
  const std::string number =
      chains.exact ? std::to_string(*chains.exact) : AboutChains(chains.approx);
  char rateText[64];
  std::snprintf(rateText, sizeof rateText, " at %.0f chains/s on one core\n", rate);
  PrintOut(
      std::string(chains.bound ? "at most " : "") + number +
      (chains.exact && *chains.exact == 1 ? " chain fits the task" : " chains fit the task") +
      (chains.bound ? " (a bound: a chain that fits several layouts is counted for each)" : "") +
      "\n" + AboutTime(chains.approx / rate) + rateText);
  if (hopeless) PrintOut(std::string(kHopelessText) + "\n");
  return kExitOk;
}

}  // namespace velkor::cli
