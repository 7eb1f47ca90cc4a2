// "GM: Full" in the window: the enumeration of the task, dealt step by step. Its size and the
// time it takes show in the title before the first chain, its share done and the time left while
// it is under way, and a message tells the figures once every chain was dealt.
#include <QComboBox>
#include <QTimer>
#include <chrono>
#include <optional>

#include "engine/enumeration.h"
#include "engine/errors.h"
#include "engine/task_text.h"
#include "engine/version.h"
#include "search/full_search.h"
#include "search/full_size.h"
#include "search/settings.h"
#include "ui/controls.h"
#include "ui/main_window.h"

namespace velkor {
namespace {

using Clock = std::chrono::steady_clock;

// Short, since it runs when the task or a setting changes; the run's own steps correct it.
constexpr std::chrono::milliseconds kWindowTrial{100};
// A longer wait between two steps of Run mode is no part of its pace: Run mode was stopped and
// started again in between.
constexpr double kLongestPause = 0.2;

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

struct TForm1::FullRun {
  // `perStep`: what the window spent on a step beyond its chains, in its last full search.
  FullRun(const std::string& task, const NotationTables& tables, Notation notation, double perStep)
      : pattern(AnalyseTask(task), tables),
        queue(SplitSubtrees(pattern, 1)),
        feed(pattern, queue),
        chains(CountChains(pattern)),
        trial(TryFullSteps(task, notation, pattern, queue.Trees(), kWindowTrial)),
        pace(trial.RateWithStepCost(perStep)),
        learned(perStep > 0) {}
  FitPattern pattern;
  SubtreeQueue queue;
  ChainFeed feed;
  FullTotals totals;
  ChainCount chains;
  TrialRun trial;
  FullPace pace;
  bool learned;  // the window's cost per step is known from an earlier full search
  std::optional<Clock::time_point> lastStepEnd;  // of the previous step in Run mode
};

void TForm1::FullRunDeleter::operator()(FullRun* run) const {
  delete run;
}

void TForm1::RestartFull() {
  full_.reset();
  setWindowTitle(PlainTitle());
  // Once the change is whole (a notation change changes the task too), the new size shows.
  QTimer::singleShot(0, this, [this] {
    try {
      if (!full_ && StartFull()) setWindowTitle(FullTitle());
    } catch (const std::exception&) {
      // A task no chain fits: the step tells why.
    }
  });
}

QString TForm1::PlainTitle() const {
  return QStringLiteral("Velkor calculator v") + QLatin1String(kVersion);
}

bool TForm1::StartFull() {
  if (ComboBox7->currentText().toStdString() != kFullGm) return false;
  const std::string task = editor_.Task();
  if (TaskLength(task) < kDeckSize) return false;
  if (!full_) {
    CheckTask(AnalyseTask(task), calculator_.Tables(), false);  // no layouts are listed
    full_.reset(
        new FullRun(task, calculator_.Tables(), calculator_.Tables().NotationId(), fullStepCost_));
  }
  return true;
}

QString TForm1::FullTitle() const {
  const double dealt = static_cast<double>(full_->totals.dealt.load());
  const double all = full_->chains.approx;
  // Until the window has shown its own pace, the trial's rate leaves out what a step costs it
  // beyond its chains: the time can only be longer.
  const double seconds = full_->pace.SecondsFor(all - dealt);
  const std::string time =
      full_->pace.Calibrated() || full_->learned ? AboutTime(seconds) : AtLeastTime(seconds);
  if (dealt == 0)
    return PlainTitle() + FromUtf8(" \u2014 Full: " + ChainsText(full_->chains) + ", " + time);
  return PlainTitle() +
         QStringLiteral(" \u2014 Full %1 %, ").arg(100.0 * dealt / std::max(1.0, all), 0, 'f', 1) +
         FromUtf8(time + " left");
}

QString TForm1::SearchOneStep() {
  // Compared exactly, letter case included.
  if (ComboBox7->currentText().toStdString() != kFullGm) {
    calculator_.Step();
    return {};
  }
  if (!StartFull()) return {};
  FullRun& run = *full_;
  if (run.chains.approx > kMostChains)
    throw TaskRefused(AboutChains(run.chains.approx, kCp1251Dot) + " chains, " +
                      AboutTime(run.pace.SecondsFor(run.chains.approx), kCp1251Dot) +
                      " at this rate; fix more cards");
  if (!run.feed.Done()) {
    const auto before = run.totals.dealt.load();
    const auto start = Clock::now();
    calculator_.FullStep(run.feed, run.totals);
    const auto end = Clock::now();
    double seconds = std::chrono::duration<double>(end - start).count();
    // In Run mode the time between steps (the timer, the repainting) is part of the pace.
    if (run.lastStepEnd && Running_) {
      const double pause = std::chrono::duration<double>(start - *run.lastStepEnd).count();
      if (pause < kLongestPause) seconds += pause;
    }
    run.lastStepEnd = Running_ ? std::optional(end) : std::nullopt;
    run.pace.Observe(run.totals.dealt.load() - before, seconds);
    if (Running_ && run.pace.Calibrated())
      fullStepCost_ = run.pace.StepCost(run.trial.SecondsPerChain());
  }
  const auto dealt = run.totals.dealt.load();
  if (!run.feed.Done()) {
    setWindowTitle(FullTitle());
    return {};
  }
  setWindowTitle(PlainTitle());
  calculator_.Stats().SetExact(true);  // every chain was dealt once
  const auto results = run.totals.results.load();
  const double rate =
      dealt > 0 ? 100.0 * static_cast<double>(results) / static_cast<double>(dealt) : 0;
  return QStringLiteral(
             "All %1 chains of the task were dealt: %2 fold down to two cards (%3 %), %4 pass "
             "the filters.\n\nThe share is over distinct chains; \"Random\" draws a layout "
             "first, so that chains fitting several layouts weigh more there and its rate can "
             "differ.")
      .arg(dealt)
      .arg(results)
      .arg(rate, 0, 'f', 4)
      .arg(run.totals.passed.load());
}

}  // namespace velkor
