#include "cli/search_run.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/output.h"
#include "engine/enumeration.h"
#include "engine/errors.h"
#include "engine/replace_file.h"
#include "search/calculator.h"
#include "search/full_search.h"
#include "search/full_size.h"
#include "search/statistics.h"
#include "search/wilson_interval.h"

namespace velkor::cli {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kLogBatchBytes = 32 * 1024;

// The signal that asked the run to stop, set by the handler, which can touch nothing else.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int signal) {
  interrupted = signal;
}

// While the run lives, SIGINT, SIGTERM and SIGHUP ask it to stop (the steps under way finish, the
// logs are closed, the summary is printed, and then the process dies by that signal), and a
// reader of standard output that goes away is reported as EPIPE, so that the logs are closed
// before the process dies by SIGPIPE.
class SignalCatcher {
 public:
  SignalCatcher() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;  // a second signal ends the process at once
    sigemptyset(&action.sa_mask);
    for (std::size_t k = 0; k < kStops.size(); ++k) sigaction(kStops[k], &action, &previous_[k]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previousPipe_);
  }
  ~SignalCatcher() {
    for (std::size_t k = 0; k < kStops.size(); ++k) sigaction(kStops[k], &previous_[k], nullptr);
    sigaction(SIGPIPE, &previousPipe_, nullptr);
  }
  SignalCatcher(const SignalCatcher&) = delete;
  SignalCatcher& operator=(const SignalCatcher&) = delete;

 private:
  static constexpr std::array<int, 3> kStops{SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, 3> previous_{};
  struct sigaction previousPipe_ {};
};

// Distinct seeds: thread k's generator state continues the expansion of thread k-1's seed.
std::optional<std::uint64_t> SeedFor(const RunPlan& plan, int k) {
  constexpr std::uint64_t kStride = 4 * 0x9E3779B97F4A7C15ull;
  if (!plan.seed) return std::nullopt;  // each searcher's own from the clock
  return *plan.seed + static_cast<std::uint64_t>(k) * kStride;
}

struct Totals {
  std::int64_t deals = 0, results = 0, passed = 0, clearings = 0;
  double seconds = 0;
};

// «deals D, results R, passed P, clearings C, results per deal X.XXXX % (95 %: L.LLLL–H.HHHH %),
// N deals/s, S s»: totals of the run, across the clearings.
std::string Figures(const Totals& t) {
  const long long rate =
      t.seconds > 0 ? static_cast<long long>(static_cast<double>(t.deals) / t.seconds + 0.5) : 0;
  const RateInterval share =
      WilsonInterval(static_cast<std::uint64_t>(t.results), static_cast<std::uint64_t>(t.deals));
  char text[256];
  std::snprintf(text, sizeof text,
                "deals %lld, results %lld, passed %lld, clearings %lld, results per deal %.4f %% "
                "(95 %%: %.4f\xE2\x80\x93%.4f %%), %lld deals/s, %.1f s",
                static_cast<long long>(t.deals), static_cast<long long>(t.results),
                static_cast<long long>(t.passed), static_cast<long long>(t.clearings),
                100 * share.rate, 100 * share.low, 100 * share.high, rate, t.seconds);
  return text;
}

// The figures of a full run: its chains against the number it deals, and its rate, which is
// exact once every chain was dealt and otherwise the rate of a prefix, not of a sample.
struct FullFigures {
  const FullTotals* totals = nullptr;
  ChainCount chains;
  bool complete = false;
};

// The same line with «chains D of N» («of ≤ N» for a bound) in place of the deals, and the
// rate marked «exact» or «partial» instead of an interval.
std::string Figures(const Totals& t, const FullFigures& full) {
  const auto dealt = full.totals->dealt.load(std::memory_order_relaxed);
  const long long rate =
      t.seconds > 0 ? static_cast<long long>(static_cast<double>(dealt) / t.seconds + 0.5) : 0;
  const double share =
      dealt > 0 ? 100.0 * static_cast<double>(t.results) / static_cast<double>(dealt) : 0;
  const std::string of = full.chains.bound ? "of \xE2\x89\xA4 " : "of ";
  const std::string n =
      full.chains.exact ? std::to_string(*full.chains.exact) : AboutChains(full.chains.approx);
  char text[256];
  std::snprintf(text, sizeof text,
                "chains %lld %s%s, results %lld, passed %lld, clearings %lld, results per deal "
                "%.4f %% %s, %lld deals/s, %.1f s",
                static_cast<long long>(dealt), of.c_str(), n.c_str(),
                static_cast<long long>(t.results), static_cast<long long>(t.passed),
                static_cast<long long>(t.clearings), share, full.complete ? "exact" : "partial",
                rate, t.seconds);
  return text;
}

// On a terminal a full run's figures also tell the time left at its pace so far.
std::string TimeLeft(const Totals& t, const FullFigures& full) {
  const auto dealt = full.totals->dealt.load(std::memory_order_relaxed);
  if (dealt <= 0 || t.seconds <= 0) return {};
  const double left = std::max(0.0, full.chains.approx - static_cast<double>(dealt));
  return ", " + AboutTime(left * t.seconds / static_cast<double>(dealt)) + " left";
}

// What every searcher thread shares besides the results.
struct Control {
  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> stepsStarted{0};
  std::mutex mutex;  // guards error and finished
  std::condition_variable done;
  std::exception_ptr error;
  int finished = 0;
};

void Searcher(Calculator& searcher, const RunPlan& plan, const CliFrontEnd& frontEnd,
              Control& control, ChainFeed* feed, FullTotals* full) {
  try {
    while (!control.stop.load(std::memory_order_relaxed) && !interrupted) {
      if (feed && feed->Done()) break;
      if (plan.steps && control.stepsStarted.fetch_add(1) >= *plan.steps) break;
      if (feed)
        searcher.FullStep(*feed, *full);
      else
        searcher.Step();
      if ((plan.results && frontEnd.Results() >= *plan.results) ||
          (plan.filtered && frontEnd.Passed() >= *plan.filtered) || frontEnd.OutputFailed())
        control.stop = true;
    }
  } catch (...) {
    const std::lock_guard lock(control.mutex);
    if (!control.error) control.error = std::current_exception();
    control.stop = true;
  }
  const std::lock_guard lock(control.mutex);
  ++control.finished;
  control.done.notify_all();
}

// The logs that the run appends to; the others are not created.
std::vector<Log> LogsWritten(const Controls& c) {
  if (c.all && c.filtered) return {Log::RsAll, Log::RfAll, Log::RsFiltered, Log::RfFiltered};
  if (c.all) return {Log::RsAll, Log::RfAll};
  if (c.filtered) return {Log::RsFiltered, Log::RfFiltered};
  return {};
}

void RemoveLogs(const std::string& folder) {
  for (const char* name : kLogNames) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
      throw IoErrorFromErrno(path, "cannot be removed");
  }
}

}  // namespace

int Run(const RunPlan& plan) {
  const SignalCatcher catcher;

  Control control;
  const bool showProgress = ::isatty(STDERR_FILENO) == 1;
  CliFrontEnd frontEnd(
      plan.controls, plan.print,
      [&control] { return interrupted != 0 || control.stop.load(std::memory_order_relaxed); },
      showProgress && ::isatty(STDOUT_FILENO) == 1);
  SharedResults shared;
  if (plan.results) shared.quota.results = *plan.results;
  if (plan.filtered) shared.quota.passed = *plan.filtered;
  // One searcher per thread, each with its own engine and seed.
  std::vector<std::unique_ptr<Calculator>> searchers;
  for (int k = 0; k < plan.threads; ++k) {
    searchers.push_back(std::make_unique<Calculator>(frontEnd, shared, SeedFor(plan, k)));
    searchers.back()->SetNotation(plan.notation);
    searchers.back()->SetShuffle(plan.shuffle);
  }
  // A full run needs no layouts: its searchers take subtrees of the enumeration.
  std::unique_ptr<FitPattern> pattern;
  std::unique_ptr<SubtreeQueue> queue;
  std::vector<std::unique_ptr<ChainFeed>> feeds;
  FullTotals fullTotals;
  FullFigures full{&fullTotals, {}, false};
  if (plan.full) {
    pattern = std::make_unique<FitPattern>(AnalyseTask(plan.task), TablesFor(plan.notation));
    std::vector<Subtree> trees = plan.part ? PartOf(*pattern, plan.part->first, plan.part->second)
                                           : SplitSubtrees(*pattern, 1);
    // Enough subtrees that no searcher waits long for the last one to end.
    if (plan.threads > 1)
      trees =
          RefineSubtrees(*pattern, std::move(trees), 64 * static_cast<std::size_t>(plan.threads));
    queue = std::make_unique<SubtreeQueue>(std::move(trees));
    full.chains = plan.part ? queue->Count() : CountChains(*pattern);
    for (int k = 0; k < plan.threads; ++k)
      feeds.push_back(std::make_unique<ChainFeed>(*pattern, *queue));
  } else {
    // The layouts are counted once, by the first searcher; the others share them.
    SilentProgress progress;
    searchers[0]->BuildLayouts(plan.task, progress);
    for (int k = 1; k < plan.threads; ++k) searchers[k]->ShareLayouts(*searchers[0]);
  }
  // A full run deals the same chains again: in a folder of its own (one per part of a job
  // array) it starts the logs anew, so that a part run again after a failure holds each result
  // once. The working directory's logs are only ever appended to.
  if (plan.full && !plan.logDir.empty()) RemoveLogs(plan.logDir);
  shared.logs.Open(LogsWritten(plan.controls), plan.logDir);
  // A write per line, under the results' lock, held every other searcher up: the lines are
  // gathered and written a batch at a time, and at least every tenth of a second (below).
  shared.logs.SetGathering(kLogBatchBytes);

  const auto start = Clock::now();
  auto totals = [&] {
    return Totals{shared.tally.AllTried(), frontEnd.Results(), frontEnd.Passed(),
                  shared.tally.Clearings(),
                  std::chrono::duration<double>(Clock::now() - start).count()};
  };
  std::vector<std::thread> threads;
  try {
    for (std::size_t k = 0; k < searchers.size(); ++k)
      threads.emplace_back(Searcher, std::ref(*searchers[k]), std::cref(plan), std::cref(frontEnd),
                           std::ref(control), plan.full ? feeds[k].get() : nullptr, &fullTotals);
  } catch (const std::system_error& e) {
    // The searchers already started end after their step; the run then ends with this error.
    const std::lock_guard lock(control.mutex);
    control.stop = true;
    control.error = std::make_exception_ptr(std::runtime_error(
        "cannot start " + std::to_string(plan.threads) + " searchers: " + e.code().message()));
  }
  const int started = static_cast<int>(threads.size());
  auto figures = [&](const Totals& t) { return plan.full ? Figures(t, full) : Figures(t); };

  int stopSignal = 0;
  {
    std::unique_lock lock(control.mutex);
    auto nextShow = start;
    auto nextReopen = start + std::chrono::milliseconds(500);
    auto nextFlush = start + std::chrono::milliseconds(100);
    while (control.finished < started) {
      const auto now = Clock::now();
      if (interrupted) {
        stopSignal = interrupted;
        control.stop = true;
      }
      if (plan.seconds && std::chrono::duration<double>(now - start).count() >= *plan.seconds)
        control.stop = true;
      if (showProgress && now >= nextShow) {
        // Under the results' lock, so that no result line is printed in the middle of it.
        std::unique_lock results(shared.tally.Mutex(), std::try_to_lock);
        if (results) {
          const Totals shown = totals();
          const std::string line = figures(shown) + (plan.full ? TimeLeft(shown, full) : "");
          std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
        }
        nextShow = now + std::chrono::milliseconds(250);
      }
      if (now >= nextFlush) {
        // The gathered lines reach their logs; a log moved away (rotated) is created again
        // under its name.
        try {
          const std::lock_guard results(shared.tally.Mutex());
          if (now >= nextReopen) {
            shared.logs.ReopenAll();
            nextReopen = now + std::chrono::milliseconds(500);
          } else {
            shared.logs.Flush();
          }
        } catch (...) {
          if (!control.error) control.error = std::current_exception();
          control.stop = true;
        }
        nextFlush = now + std::chrono::milliseconds(100);
      }
      control.done.wait_for(lock, std::chrono::milliseconds(20));
    }
  }
  for (std::thread& t : threads) t.join();
  if (interrupted) stopSignal = interrupted;
  const Totals end = totals();
  full.complete = plan.full;
  for (const auto& feed : feeds) full.complete = full.complete && feed->Done();
  // Every chain was dealt once: the figures are no estimate.
  if (full.complete) shared.statistics.SetExact(true);

  std::exception_ptr error = control.error;
  try {
    shared.logs.CloseAll();
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  bool statsPipeGone = false;
  if (plan.statsFile) {
    try {
      const std::string json = StatisticsJson(shared.statistics.Snapshot(), ThresholdsOf(frontEnd));
      if (*plan.statsFile == "-") {
        if (const int err = WriteOut(json); err == EPIPE)
          statsPipeGone = true;
        else if (err != 0)
          throw OutputError(err);
      } else {
        ReplaceFile(*plan.statsFile, json, {.waitForReader = true});
      }
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  // A reader that went away ends the run quietly, the same way as a reader killed by SIGPIPE.
  const int outErrno = frontEnd.OutputFailed() ? frontEnd.OutputErrno() : statsPipeGone ? EPIPE : 0;
  if (outErrno == EPIPE && !error) DieBySignal(SIGPIPE);
  if (outErrno != 0 && outErrno != EINTR && !error)
    error = std::make_exception_ptr(OutputError(outErrno));

  // Any message first: the summary is the last line.
  if (showProgress) std::fputs("\r\x1b[K", stderr);
  const int status = error ? ReportFailure(error) : kExitOk;
  // A line that fails is only seen when its batch is written: the results recorded in between
  // were printed and are counted, but no log holds them.
  const Logs& logs = shared.logs;
  const std::int64_t lostPassed = logs.Dropped(Log::RsFiltered);
  if (const std::int64_t lost = logs.Dropped(Log::RsAll); lost > 0)
    PrintErr("velkor-cli: the last " + std::to_string(lost) + " results (" +
             std::to_string(lostPassed) +
             " passed) counted below came after the log line that failed and are in no log\n");
  else if (lostPassed > 0)
    PrintErr("velkor-cli: the last " + std::to_string(lostPassed) +
             " passed results counted below came after the log line that failed and are in no "
             "log\n");
  PrintErr(figures(end) + "\n");
  // A signal that came after the searchers ended (while the logs closed or the summary waited
  // for its reader) stops the process all the same.
  if (interrupted) stopSignal = interrupted;
  if (stopSignal != 0) DieBySignal(stopSignal);
  return status;
}

}  // namespace velkor::cli
