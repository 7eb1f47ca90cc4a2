// "GM: Full" in the window: the enumeration of the task, dealt step by step, its share done in
// the title and a message once every chain was dealt.
#include <QComboBox>
#include <chrono>
#include <cmath>

#include "engine/enumeration.h"
#include "engine/errors.h"
#include "engine/task_text.h"
#include "engine/version.h"
#include "search/full_search.h"
#include "search/settings.h"
#include "ui/controls.h"
#include "ui/main_window.h"

namespace velkor {
namespace {

constexpr double kMostChains = 1e12;

// Chains per second of the bare enumeration, measured on the task for a moment.
double MeasuredRate(const FitPattern& pattern) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  ChainEnumerator e(pattern);
  std::int64_t chains = 0;
  while (e.Next())
    if ((++chains & 4095) == 0 && Clock::now() - start >= std::chrono::milliseconds(200)) break;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return seconds > 0 ? static_cast<double>(chains) / seconds : 0;
}

// "about 4·10^19" in Windows-1251 (the middle dot is 0xB7), as the engine's messages are.
std::string About(double x, const char* unit) {
  int e = static_cast<int>(std::floor(std::log10(x)));
  long m = std::lround(x / std::pow(10.0, e));
  if (m >= 10) {
    m = 1;
    ++e;
  }
  if (e < 6) return "about " + std::to_string(std::llround(x)) + unit;
  return "about " + (m == 1 ? std::string() : std::to_string(m) + "\xB7") + "10^" +
         std::to_string(e) + unit;
}

std::string AboutYears(double seconds) {
  constexpr double kYear = 365.25 * 86400;
  if (!std::isfinite(seconds)) return "an unknown time";
  if (seconds < 2 * kYear) return About(std::max(1.0, seconds / 86400), " days");
  return About(seconds / kYear, " years");
}

}  // namespace

struct TForm1::FullRun {
  explicit FullRun(const std::string& task, const NotationTables& tables)
      : pattern(AnalyseTask(task), tables),
        queue(SplitSubtrees(pattern, 1)),
        feed(pattern, queue),
        chains(CountChains(pattern)) {}
  FitPattern pattern;
  SubtreeQueue queue;
  ChainFeed feed;
  FullTotals totals;
  ChainCount chains;
};

void TForm1::FullRunDeleter::operator()(FullRun* run) const {
  delete run;
}

void TForm1::RestartFull() {
  full_.reset();
  setWindowTitle(PlainTitle());
}

QString TForm1::PlainTitle() const {
  return QStringLiteral("Velkor calculator v") + QLatin1String(kVersion);
}

QString TForm1::SearchOneStep() {
  // Compared exactly, letter case included.
  if (ComboBox7->currentText().toStdString() != kFullGm) {
    calculator_.Step();
    return {};
  }
  const std::string task = editor_.Task();
  if (TaskLength(task) < kDeckSize) return {};
  if (!full_) {
    const TaskAnalysis analysis = AnalyseTask(task);
    CheckTask(analysis, calculator_.Tables(), false);  // no layouts are listed
    std::unique_ptr<FullRun, FullRunDeleter> run(new FullRun(task, calculator_.Tables()));
    if (run->chains.approx > kMostChains)
      throw TaskRefused(About(run->chains.approx, " chains") + ", " +
                        AboutYears(run->chains.approx / MeasuredRate(run->pattern)) +
                        " at this rate; fix more cards");
    full_ = std::move(run);
  }
  if (!full_->feed.Done()) calculator_.FullStep(full_->feed, full_->totals);
  const auto dealt = full_->totals.dealt.load();
  if (!full_->feed.Done()) {
    const double share = 100.0 * static_cast<double>(dealt) / std::max(1.0, full_->chains.approx);
    setWindowTitle(PlainTitle() + QStringLiteral(" \u2014 Full %1 %").arg(share, 0, 'f', 1));
    return {};
  }
  setWindowTitle(PlainTitle());
  calculator_.Stats().SetExact(true);  // every chain was dealt once
  const auto results = full_->totals.results.load();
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
      .arg(full_->totals.passed.load());
}

}  // namespace velkor
