/*
 * Measures the speed of full search steps by running them for a short time. The steps go through
 * the same Search and ChainFeed as a real run, but with a front end that only counts lines. The
 * window variant first prepares scratch logs, then has each step open and close them, and removes
 * the folder at the end. Spreading the subtrees beforehand keeps a short trial from seeing just
 * the start of the enumeration.
 */
#include "search/full_trial.h"

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <vector>

#include "engine/engine.h"
#include "search/full_search.h"
#include "search/logs.h"
#include "search/plain_front_end.h"
#include "search/result_lines.h"
#include "search/search_step.h"

namespace velkor {

namespace {

const std::vector<Log> kAllLogs{Log::RsAll, Log::RfAll, Log::RsFiltered, Log::RfFiltered};

}  // namespace

TrialRun TryFullSteps(const std::string& task, Notation notation, const FitPattern& pattern,
                      const std::vector<Subtree>& trees, std::chrono::milliseconds budget,
                      const std::string* logFolder) {
  using Clock = std::chrono::steady_clock;
  PlainFrontEnd frontEnd(false);  // counts the lines, keeps none
  frontEnd.texts[Setting::Edit1] = task;
  frontEnd.ticks[Check::CheckBox1] = false;
  frontEnd.ticks[Check::CheckBox2] = false;
  SharedResults shared;  // its logs stay closed: nothing is written
  Engine engine(0, UnlistedLayouts{});
  engine.SetNotation(notation);
  Search search(engine, frontEnd, shared);
  // The queue holds a copy, so the caller's subtrees can serve another trial.
  SubtreeQueue queue(trees);
  ChainFeed feed(pattern, queue);
  FullTotals totals;
  const auto start = Clock::now();
  TrialRun run;
  Logs logs;
  // The time is checked after a step, so at least one is run even with a budget of zero, and the
  // last may overrun it.
  do {
    if (logFolder) logs.Open(kAllLogs, *logFolder);
    search.FullStep(feed, totals);
    if (logFolder) logs.CloseAll();
    ++run.steps;
  } while (!feed.Done() && Clock::now() - start < budget);
  // Opening and closing the logs falls within the measured time.
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.chains = totals.dealt.load();
  run.results = totals.results.load();
  return run;
}

std::vector<Subtree> SpreadTrialTrees(const FitPattern& pattern) {
  return SpreadTrialTrees(pattern, SplitSubtrees(pattern, 1));
}

std::vector<Subtree> SpreadTrialTrees(const FitPattern& pattern, std::vector<Subtree> trees) {
  constexpr std::size_t kTrees = 4096;
  trees = RefineSubtrees(pattern, std::move(trees), kTrees);
  // Bit-reversed order: the first, the middle, the quarters, the eighths, and so on.
  unsigned bits = 0;
  while ((std::size_t{1} << bits) < trees.size()) ++bits;
  std::vector<Subtree> spread;
  spread.reserve(trees.size());
  // Reversing the bits of k gives the index: 8 subtrees come out as 0, 4, 2, 6, 1, 5, 3, 7.
  for (std::size_t k = 0; k < (std::size_t{1} << bits); ++k) {
    std::size_t r = 0;
    for (unsigned b = 0; b < bits; ++b) r |= ((k >> b) & 1) << (bits - 1 - b);
    // The size need not be a power of two: with 5 subtrees the indices 6, 5 and 7 are skipped,
    // leaving 0, 4, 2, 1, 3. Each index comes up once, so moving the subtree out is sound.
    if (r < trees.size()) spread.push_back(std::move(trees[r]));
  }
  return spread;
}

TrialRun TryWindowSteps(const std::string& task, Notation notation, const FitPattern& pattern,
                        const std::vector<Subtree>& trees, std::chrono::milliseconds budget,
                        const std::string& folder) {
  // mkdtemp overwrites the X's in place, so afterwards this string is the folder's name.
  std::string scratch = folder + "/.velkor-trial-XXXXXX";
  if (::mkdtemp(scratch.data()) == nullptr)
    return TryFullSteps(task, notation, pattern, trees, budget);
  TrialRun run;
  try {
    // Made and holding a result, as a window's logs are after its first: each opening reads
    // their last lines to tell that the two of a pair are in step.
    Logs logs;
    logs.Open(kAllLogs, scratch);
    std::array<Card, kDeckSize> cards{};
    for (int p = 0; p < kDeckSize; ++p) cards[static_cast<std::size_t>(p)] = static_cast<Card>(p);
    const FoldedChain lines = FoldCards(1, cards, TablesFor(notation));
    for (const Log log : kAllLogs)
      logs.Write(log,
                 log == Log::RsAll || log == Log::RsFiltered ? lines.chainLine : lines.foldLine);
    // Closed here because each step of the trial opens the logs itself.
    logs.CloseAll();
    run = TryFullSteps(task, notation, pattern, trees, budget, &scratch);
  } catch (const std::exception&) {
    // A failure with the logs discards that trial and runs a new one without them, with a fresh
    // budget.
    run = TryFullSteps(task, notation, pattern, trees, budget);
  }
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing and losing the measured run.
  std::filesystem::remove_all(scratch, ec);
  return run;
}

}  // namespace velkor
