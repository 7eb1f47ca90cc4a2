#include "search/full_trial.h"

#include "engine/engine.h"
#include "search/full_search.h"
#include "search/plain_front_end.h"
#include "search/search_step.h"

namespace velkor {

TrialRun TryFullSteps(const std::string& task, Notation notation, const FitPattern& pattern,
                      const std::vector<Subtree>& trees, std::chrono::milliseconds budget) {
  using Clock = std::chrono::steady_clock;
  PlainFrontEnd frontEnd(false);  // counts the lines, keeps none
  frontEnd.texts[Setting::Edit1] = task;
  frontEnd.ticks[Check::CheckBox1] = false;
  frontEnd.ticks[Check::CheckBox2] = false;
  SharedResults shared;  // its logs stay closed: nothing is written
  Engine engine(0, UnlistedLayouts{});
  engine.SetNotation(notation);
  Search search(engine, frontEnd, shared);
  SubtreeQueue queue(trees);
  ChainFeed feed(pattern, queue);
  FullTotals totals;
  const auto start = Clock::now();
  TrialRun run;
  do {
    search.FullStep(feed, totals);
    ++run.steps;
  } while (!feed.Done() && Clock::now() - start < budget);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.chains = totals.dealt.load();
  run.results = totals.results.load();
  return run;
}

}  // namespace velkor
