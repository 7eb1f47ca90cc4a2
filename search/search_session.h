#pragma once
// A search from its plan to its end, for either front end: the window steps it from its timer,
// velkor-cli runs it on several threads until its limits. The session owns the searchers (an
// engine and a step each), the enumeration of "GM: Full", the shared counters, logs and
// statistics; a front end holds one session, tells it what changed, and reads it through the
// narrow queries below. Results reach the front end as lines (FrontEnd), a run's progress and
// end as plain figures (RunSink, RunEnd).
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/chain_count.h"
#include "engine/deal.h"
#include "engine/notation.h"
#include "search/front_end.h"
#include "search/logs.h"
#include "search/statistics.h"

namespace velkor {

class Calculator;
class FullRun;
struct SharedResults;

// A run of several searchers: its task, mode and searchers.
struct SessionPlan {
  std::string task;  // Windows-1251, checked
  Notation notation = Notation::Ru;
  int threads = 1;
  std::optional<std::uint64_t> seed;  // none: each searcher's own from the clock
  Shuffle shuffle = Shuffle::Uniform;
  // "GM: Full": every chain that fits the task once, or part `part->first` of `part->second`.
  bool full = false;
  std::optional<std::pair<int, int>> part;
  std::vector<Log> logs;  // the logs the run appends to; the others are not created
  std::string logDir;     // their folder; empty: the working directory
};

// A run stops at the first of these it reaches.
struct RunLimits {
  std::optional<std::int64_t> steps, results, passed;
  std::optional<double> seconds;
};

// What a run has done, across the clearings.
struct RunFigures {
  std::int64_t deals = 0, results = 0, passed = 0, clearings = 0;
  double seconds = 0;
  // "GM: Full": the chains dealt of the run's, and whether every one was.
  bool full = false;
  std::int64_t dealt = 0;
  ChainCount chains;
  bool complete = false;
};

// What a run tells its front end while it goes on.
class RunSink {
 public:
  virtual ~RunSink() = default;
  // Asked by every searcher between two steps and by the run's supervisor: whether the front end
  // wants the run to stop (a signal came, its output went away).
  virtual bool StopAsked() const = 0;
  // Whether Progress is wanted at all.
  virtual bool ShowsProgress() const { return false; }
  // About four times a second, with the results' lock held, so that no result line is written
  // in the middle of what it shows.
  virtual void Progress(const RunFigures& /*figures*/) {}
};

// How a run ended: its figures and the first error of a searcher or of the logs.
struct RunEnd {
  RunFigures figures;
  std::exception_ptr error;
};

// What a front end spends, in seconds, on every step and every result beyond the search itself
// (its timer, its lists), measured by the front end; for the time of a full search before its own
// steps have shown it.
struct FrontEndCosts {
  double perStep = 0, perResult = 0;
};

// The state of the window's full search, for its title and its last message.
struct FullProgress {
  ChainCount chains;
  std::int64_t dealt = 0, results = 0, passed = 0;
  bool done = false;  // every chain was dealt
  double secondsLeft = 0;
  // The pace is the run's own or learned from an earlier full search; until then the time
  // leaves out what a step costs the window beyond its chains and can only be longer.
  bool paceKnown = false;
};

class SearchSession {
 public:
  // A window's: one searcher, its own results and logs, the layouts written to `variantsFile`.
  SearchSession(FrontEnd& frontEnd, std::optional<std::uint64_t> seed,
                std::filesystem::path variantsFile = "variants");
  // velkor-cli's run: `plan.threads` searchers sharing the results, the logs and the statistics;
  // the layouts counted once, or the enumeration cut for them. Throws as the layouts' build does.
  SearchSession(FrontEnd& frontEnd, const SessionPlan& plan);
  ~SearchSession();
  SearchSession(const SearchSession&) = delete;  // its searchers hold the front end
  SearchSession& operator=(const SearchSession&) = delete;

  // What changed in the front end. The statistics start again for each but a filter's, which
  // only makes the passed counts start again. A changed task leaves the layouts stale, even if
  // its text comes back to what it was; a notation, task or "GM:" change ends a full search.
  void Seed(std::optional<std::uint64_t> seed);
  void SetNotation(Notation n);
  void TaskChanged();
  void FiltersChanged();
  // "RV:" changed; the step reads the new text itself.
  void ScopeChanged();
  // "GM:" changed: `full` for "Full".
  void GmChanged(bool full);

  // One step, what "step" and the timer of Run mode do: a random one, or one of "GM: Full"
  // (`running`: in Run mode, whose pauses between steps are part of a full search's pace).
  // Throws as the step does, and TaskRefused for a full search of more than kMostChains.
  void Step(bool running = false);
  // "GM: Full": plans the task's enumeration now rather than at the first step, so that its size
  // can show. False when "GM:" is not "Full" or the task is not complete; throws TaskRefused
  // when no chain can fit it.
  bool PlanFull();
  // The window's full search, once planned.
  std::optional<FullProgress> Full() const;
  // What the front end spends on steps and results, for the time of the next full search.
  void SetFrontEndCosts(const FrontEndCosts& costs) { costs_ = costs; }
  // "Clear Results", at once.
  void ClearResults();
  // The front end closes: the "variants" file goes, if this session wrote it and the name still
  // leads to that very file.
  void Close();

  // velkor-cli's run on its threads until a limit, a stop or an error; the logs are closed at its
  // end. Never throws for a searcher's error: RunEnd holds it.
  RunEnd Run(const RunLimits& limits, RunSink& sink);
  // Asks the searchers of Run to stop after their step.
  void Stop();
  bool Stopping() const;

  const NotationTables& Tables() const;
  bool StepBusy() const;
  std::int64_t FoundCount() const;
  std::int64_t TriedCount() const;
  // Deals since the session was made, clearings included.
  std::int64_t AllTriedCount() const;
  bool LayoutsReady() const;
  // The layouts of the last build (0 before one).
  std::int64_t VariantCount() const;
  StatSnapshot Statistics() const;
  // Lines the logs lost after a failed write (see Logs::Dropped).
  std::int64_t Dropped(Log log) const;

 private:
  struct Pace;     // the window's full search: its trial and the pace of its own steps
  struct Control;  // what the threads of Run share
  void FullStep(bool running);
  void EndFull();
  RunFigures Figures(std::chrono::steady_clock::time_point start) const;
  void Searcher(std::size_t k, const RunLimits& limits, RunSink& sink);

  FrontEnd& frontEnd_;
  std::unique_ptr<SharedResults> shared_;  // velkor-cli's; a window's searcher has its own
  std::vector<std::unique_ptr<Calculator>> searchers_;
  bool fullMode_ = false;
  std::unique_ptr<FullRun> full_;
  std::unique_ptr<Pace> pace_;
  double stepCost_ = 0;  // seconds a full step of Run mode took beyond its chains, learned
  FrontEndCosts costs_;
  std::unique_ptr<Control> control_;
};

// The checks of `velkor-cli search` before any file is touched: the layouts' refusals but for
// their number (its searchers list none), then, for a full search, the refusal past
// `mostChains` at the rate of a trial of real steps. Throws TaskRefused, or returns the refusal's
// words (UTF-8).
std::optional<std::string> CheckSearch(const std::string& task, Notation notation, bool full,
                                       std::optional<std::pair<int, int>> part, double mostChains);

// The size of a full search of the task and the rate of a trial of real steps, recording
// included, so that the time is not the bare enumeration's. Throws TaskRefused as CheckTask does.
struct FullSize {
  ChainCount chains;
  double rate = 0;  // chains per second on one core
};
FullSize SizeOfFull(const std::string& task, Notation notation);

// The seed of searcher k of a run seeded with `seed`.
std::uint64_t SearcherSeed(std::uint64_t seed, int k);

// The task's layouts, built and written to "variants" as a window's first step builds them.
std::int64_t CountVariants(const std::string& task, Notation notation);

}  // namespace velkor
