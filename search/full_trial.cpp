#include "search/full_trial.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/engine.h"
#include "search/full_search.h"
#include "search/logs.h"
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

double LogSecondsPerStep(const std::string& folder) {
  using Clock = std::chrono::steady_clock;
  constexpr int kTimes = 16;
  std::string scratch = folder + "/.velkor-trial-XXXXXX";
  if (::mkdtemp(scratch.data()) == nullptr) return 0;
  double seconds = 0;
  try {
    Logs logs;
    const std::vector<Log> all{Log::RsAll, Log::RfAll, Log::RsFiltered, Log::RfFiltered};
    logs.Open(all, scratch);  // made once, as a window's logs are there after its first step
    logs.CloseAll();
    // The middle of the times: a machine busy with other work delays some of them a lot.
    std::vector<double> times;
    for (int i = 0; i < kTimes; ++i) {
      const auto start = Clock::now();
      logs.Open(all, scratch);
      logs.CloseAll();
      times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + kTimes / 2, times.end());
    seconds = times[kTimes / 2];
  } catch (const std::exception&) {
    seconds = 0;
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return seconds;
}

}  // namespace velkor
