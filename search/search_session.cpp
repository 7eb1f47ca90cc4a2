#include "search/search_session.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/errors.h"
#include "engine/hopeless_task.h"
#include "engine/task_text.h"
#include "search/calculator.h"
#include "search/full_run.h"
#include "search/full_size.h"
#include "search/full_trial.h"
#include "search/plain_front_end.h"
#include "search/settings.h"
#include "search/tally.h"

namespace velkor {
namespace {

using Clock = std::chrono::steady_clock;

// A write per line, under the results' lock, held every other searcher up: the lines are
// gathered and written a batch at a time, and at least every tenth of a second.
constexpr std::size_t kLogBatchBytes = 32 * 1024;

// The window's trial is short, since it runs when the task or a setting changes; the run's own
// steps correct it.
constexpr std::chrono::milliseconds kWindowTrial{100};
// A longer wait between two steps of Run mode is no part of its pace: Run mode was stopped and
// started again in between.
constexpr double kLongestPause = 0.2;

std::optional<std::uint64_t> SeedFor(const SessionPlan& plan, int k) {
  if (!plan.seed) return std::nullopt;  // each searcher's own from the clock
  return SearcherSeed(*plan.seed, k);
}

}  // namespace

struct SearchSession::Pace {
  // `perStep`: what the window spent on a step beyond its chains, in its last full search, or
  // else what it is known to spend (`costs`). The trial's steps open and close logs as the
  // window's do.
  Pace(const std::string& task, Notation notation, const FullRun& run, double perStep,
       const FrontEndCosts& costs)
      : trial(TryWindowSteps(task, notation, run.Pattern(), SpreadTrialTrees(run.Pattern()),
                             kWindowTrial)),
        pace(perStep > 0 ? trial.RateWithStepCost(perStep)
                         : trial.RateWithStepCost(costs.perStep, costs.perResult)),
        learned(perStep > 0 || costs.perStep > 0) {}
  TrialRun trial;
  FullPace pace;
  bool learned;                                  // the cost per step is known from before
  std::optional<Clock::time_point> lastStepEnd;  // of the previous step in Run mode
};

struct SearchSession::Control {
  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> stepsStarted{0};
  std::mutex mutex;  // guards error and finished
  std::condition_variable done;
  std::exception_ptr error;
  int finished = 0;
};

SearchSession::SearchSession(FrontEnd& frontEnd, std::optional<std::uint64_t> seed,
                             std::filesystem::path variantsFile)
    : frontEnd_(frontEnd), control_(std::make_unique<Control>()) {
  searchers_.push_back(std::make_unique<Calculator>(frontEnd, seed, std::move(variantsFile)));
}

SearchSession::SearchSession(FrontEnd& frontEnd, const SessionPlan& plan)
    : frontEnd_(frontEnd),
      shared_(std::make_unique<SharedResults>()),
      fullMode_(plan.full),
      control_(std::make_unique<Control>()) {
  // One searcher per thread, each with its own engine and seed.
  for (int k = 0; k < plan.threads; ++k) {
    searchers_.push_back(std::make_unique<Calculator>(frontEnd, *shared_, SeedFor(plan, k)));
    searchers_.back()->SetNotation(plan.notation);
    searchers_.back()->SetShuffle(plan.shuffle);
  }
  if (plan.full) {
    // A full run needs no layouts: its searchers take subtrees of the enumeration.
    full_ = std::make_unique<FullRun>(plan.task, TablesFor(plan.notation), plan.part, plan.threads);
  } else {
    // The layouts are counted once, by the first searcher; the others share them.
    SilentProgress progress;
    searchers_[0]->BuildLayouts(plan.task, progress);
    for (int k = 1; k < plan.threads; ++k) searchers_[k]->ShareLayouts(*searchers_[0]);
  }
  shared_->logs.Open(plan.logs, plan.logDir);
  shared_->logs.SetGathering(kLogBatchBytes);
}

SearchSession::~SearchSession() = default;

void SearchSession::Seed(std::optional<std::uint64_t> seed) {
  searchers_[0]->Seed(seed);
}

void SearchSession::EndFull() {
  full_.reset();
  pace_.reset();
}

void SearchSession::SetNotation(Notation n) {
  EndFull();
  for (auto& searcher : searchers_) searcher->SetNotation(n);
}

void SearchSession::TaskChanged() {
  EndFull();
  for (auto& searcher : searchers_) searcher->TaskChanged();
}

void SearchSession::FiltersChanged() {
  searchers_[0]->FiltersChanged();
}

void SearchSession::ScopeChanged() {
  searchers_[0]->ScopeChanged();
}

void SearchSession::GmChanged(bool full) {
  fullMode_ = full;
  EndFull();
  searchers_[0]->ScopeChanged();
}

void SearchSession::Step(bool running) {
  if (fullMode_)
    FullStep(running);
  else
    searchers_[0]->Step();
}

bool SearchSession::PlanFull() {
  if (!fullMode_) return false;
  const std::string task = frontEnd_.Text(Setting::Edit1);
  if (TaskLength(task) < kDeckSize) return false;
  if (!full_) {
    const NotationTables& tables = Tables();
    CheckTask(AnalyseTask(task), tables, false);  // no layouts are listed
    full_ = std::make_unique<FullRun>(task, tables, std::nullopt, 1);
    pace_ = std::make_unique<Pace>(task, tables.NotationId(), *full_, stepCost_, costs_);
  }
  return true;
}

void SearchSession::FullStep(bool running) {
  if (!PlanFull()) return;
  FullRun& run = *full_;
  Pace& pace = *pace_;
  if (run.Chains().approx > kMostChains)
    throw TaskRefused(
        TooManyChains(run.Chains().approx, pace.pace.SecondsFor(run.Chains().approx), kCp1251Dot));
  FullTotals& totals = run.Totals();
  ChainFeed& feed = run.Feed(0);
  if (!feed.Done()) {
    const auto before = totals.dealt.load();
    const auto start = Clock::now();
    searchers_[0]->FullStep(feed, totals);
    const auto end = Clock::now();
    double seconds = std::chrono::duration<double>(end - start).count();
    // In Run mode the time between steps (the timer, the repainting) is part of the pace.
    if (pace.lastStepEnd && running) {
      const double pause = std::chrono::duration<double>(start - *pace.lastStepEnd).count();
      if (pause < kLongestPause) seconds += pause;
    }
    pace.lastStepEnd = running ? std::optional(end) : std::nullopt;
    pace.pace.Observe(totals.dealt.load() - before, seconds);
    if (running && pace.pace.Calibrated())
      stepCost_ = pace.pace.StepCost(pace.trial.SecondsPerChain());
  }
  if (feed.Done()) searchers_[0]->Stats().SetExact(true);  // every chain was dealt once
}

std::optional<FullProgress> SearchSession::Full() const {
  if (!full_ || !pace_) return std::nullopt;
  const FullTotals& totals = full_->Totals();
  FullProgress p;
  p.chains = full_->Chains();
  p.dealt = totals.dealt.load();
  p.results = totals.results.load();
  p.passed = totals.passed.load();
  p.done = full_->Done();
  p.secondsLeft = pace_->pace.SecondsFor(p.chains.approx - static_cast<double>(p.dealt));
  p.paceKnown = pace_->pace.Calibrated() || pace_->learned;
  return p;
}

void SearchSession::ClearResults() {
  searchers_[0]->ClearResults();
}

void SearchSession::Close() {
  searchers_[0]->Close();
}

void SearchSession::Searcher(std::size_t k, const RunLimits& limits, RunSink& sink) {
  Control& control = *control_;
  Calculator& searcher = *searchers_[k];
  ChainFeed* feed = full_ ? &full_->Feed(k) : nullptr;
  try {
    while (!control.stop.load(std::memory_order_relaxed) && !sink.StopAsked()) {
      if (feed && feed->Done()) break;
      if (limits.steps && control.stepsStarted.fetch_add(1) >= *limits.steps) break;
      if (feed)
        searcher.FullStep(*feed, full_->Totals());
      else
        searcher.Step();
      const Tally& tally = shared_->tally;
      if ((limits.results && tally.Listed() >= *limits.results) ||
          (limits.passed && tally.ListedPassed() >= *limits.passed) || sink.StopAsked())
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

RunFigures SearchSession::Figures(Clock::time_point start) const {
  RunFigures f;
  f.deals = shared_->tally.AllTried();
  f.results = shared_->tally.Listed();
  f.passed = shared_->tally.ListedPassed();
  f.clearings = shared_->tally.Clearings();
  f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (full_) {
    f.full = true;
    f.dealt = full_->Totals().dealt.load(std::memory_order_relaxed);
    f.chains = full_->Chains();
  }
  return f;
}

RunEnd SearchSession::Run(const RunLimits& limits, RunSink& sink) {
  Control& control = *control_;
  if (limits.results) shared_->quota.results = *limits.results;
  if (limits.passed) shared_->quota.passed = *limits.passed;
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  try {
    for (std::size_t k = 0; k < searchers_.size(); ++k)
      threads.emplace_back(&SearchSession::Searcher, this, k, std::cref(limits), std::ref(sink));
  } catch (const std::system_error& e) {
    // The searchers already started end after their step; the run then ends with this error.
    const std::lock_guard lock(control.mutex);
    control.stop = true;
    control.error = std::make_exception_ptr(std::runtime_error(
        "cannot start " + std::to_string(searchers_.size()) + " searchers: " + e.code().message()));
  }
  const int started = static_cast<int>(threads.size());
  {
    std::unique_lock lock(control.mutex);
    auto nextShow = start;
    auto nextReopen = start + std::chrono::milliseconds(500);
    auto nextFlush = start + std::chrono::milliseconds(100);
    while (control.finished < started) {
      const auto now = Clock::now();
      if (sink.StopAsked()) control.stop = true;
      if (limits.seconds && std::chrono::duration<double>(now - start).count() >= *limits.seconds)
        control.stop = true;
      if (sink.ShowsProgress() && now >= nextShow) {
        // Under the results' lock, so that no result line is printed in the middle of it.
        // Taken: again at the next wake-up, not a whole period later, so that searchers busy
        // with results cannot hold the line back for the whole run.
        std::unique_lock results(shared_->tally.Mutex(), std::try_to_lock);
        if (results) {
          sink.Progress(Figures(start));
          nextShow = now + std::chrono::milliseconds(250);
        }
      }
      if (now >= nextFlush) {
        // The gathered lines reach their logs; a log moved away (rotated) is created again
        // under its name.
        try {
          const std::lock_guard results(shared_->tally.Mutex());
          if (now >= nextReopen) {
            shared_->logs.ReopenAll();
            nextReopen = now + std::chrono::milliseconds(500);
          } else {
            shared_->logs.Flush();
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
  RunEnd end{Figures(start), control.error};
  end.figures.complete = full_ && full_->Done();
  // Every chain was dealt once: the figures are no estimate.
  if (end.figures.complete) shared_->statistics.SetExact(true);
  try {
    shared_->logs.CloseAll();
  } catch (...) {
    if (!end.error) end.error = std::current_exception();
  }
  return end;
}

void SearchSession::Stop() {
  control_->stop = true;
}

bool SearchSession::Stopping() const {
  return control_->stop.load(std::memory_order_relaxed);
}

const NotationTables& SearchSession::Tables() const {
  return searchers_[0]->Tables();
}

bool SearchSession::StepBusy() const {
  return searchers_[0]->SearchState().StepBusy();
}

std::int64_t SearchSession::FoundCount() const {
  return searchers_[0]->SearchState().FoundCount();
}

std::int64_t SearchSession::TriedCount() const {
  return searchers_[0]->SearchState().TriedCount();
}

std::int64_t SearchSession::AllTriedCount() const {
  return searchers_[0]->SearchState().AllTriedCount();
}

bool SearchSession::LayoutsReady() const {
  return searchers_[0]->EngineState().TaskLayouts().VariantsReady();
}

std::int64_t SearchSession::VariantCount() const {
  return searchers_[0]->VariantCount();
}

StatSnapshot SearchSession::Statistics() const {
  return searchers_[0]->SearchState().Stats().Snapshot();
}

std::int64_t SearchSession::Dropped(Log log) const {
  return shared_ ? shared_->logs.Dropped(log) : 0;
}

std::optional<std::string> CheckSearch(const std::string& task, Notation notation, bool full,
                                       std::optional<std::pair<int, int>> part, double mostChains) {
  const TaskAnalysis analysis = AnalyseTask(task);
  // The searchers draw a layout by its rank: none is listed, so that any number of them runs.
  CheckTask(analysis, TablesFor(notation), false);
  if (!MayGiveResults(analysis, TablesFor(notation))) throw TaskRefused(kHopelessText);
  if (!full) return std::nullopt;
  const FitPattern pattern(analysis, TablesFor(notation));
  // A part holds no more chains than the whole: no need to plan the parts (the run plans them)
  // when the whole is counted exactly and within the most.
  const ChainCount whole = CountChains(pattern);
  if (whole.exact && !whole.bound && whole.approx <= mostChains) return std::nullopt;
  const std::vector<Subtree> trees = PlannedTrees(pattern, part);
  double chains = 0;
  for (const Subtree& t : trees) chains += t.count.approx;
  if (chains <= mostChains) return std::nullopt;
  const double rate =
      TryFullSteps(task, notation, pattern, SpreadTrialTrees(pattern, trees), kTrialTime).Rate();
  return TooManyChains(chains, chains / rate);
}

FullSize SizeOfFull(const std::string& task, Notation notation) {
  const NotationTables& tables = TablesFor(notation);
  const TaskAnalysis analysis = AnalyseTask(task);
  CheckTask(analysis, tables, false);
  const FitPattern pattern(analysis, tables);
  return {CountChains(pattern),
          TryFullSteps(task, notation, pattern, SpreadTrialTrees(pattern), kTrialTime).Rate()};
}

std::int64_t CountVariants(const std::string& task, Notation notation) {
  PlainFrontEnd noControls(false);  // the layouts only: no step reads a setting
  Calculator calculator(noControls, std::nullopt, "variants");
  calculator.SetNotation(notation);
  SilentProgress progress;
  calculator.BuildLayouts(task, progress);
  return calculator.VariantCount();
}

// Distinct seeds: searcher k's generator state continues the expansion of searcher k-1's seed.
std::uint64_t SearcherSeed(std::uint64_t seed, int k) {
  constexpr std::uint64_t kStride = 4 * 0x9E3779B97F4A7C15ull;
  return seed + static_cast<std::uint64_t>(k) * kStride;
}

}  // namespace velkor
