// "GM: Full" in the window: the enumeration of the task, dealt step by step. Its size and the
// time it takes show in the title before the first chain, its share done and the time left while
// it is under way, and a message tells the figures once every chain was dealt.
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/hopeless_task.h"
#include "engine/version.h"
#include "search/full_size.h"
#include "search/settings.h"
#include "ui/codec.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/texts.h"

namespace velkor {
namespace {

constexpr qint64 kTitleMs = 200;

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// What the window spends beyond the search: on a step of Run mode, the timer's tick that starts
// it; on a result, its lines going into the lists (painted later, a share of the time at most).
// Measured on a timer and lists of its own, with the user's input held back meanwhile.
FrontEndCosts MeasureWindowCosts() {
  using Clock = std::chrono::steady_clock;
  FrontEndCosts costs;
  // Batches of ticks, and the middle batch's time: a machine busy with other work delays some.
  constexpr int kBatches = 9, kTicks = 25;
  std::vector<double> batches;
  QEventLoop loop;
  QTimer ticks;
  ticks.setInterval(0);
  int ticked = 0;
  auto start = Clock::now();
  QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
    if (++ticked % kTicks != 0) return;
    const auto now = Clock::now();
    batches.push_back(std::chrono::duration<double>(now - start).count() / kTicks);
    start = now;
    if (batches.size() == kBatches) loop.quit();
  });
  ticks.start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  std::nth_element(batches.begin(), batches.begin() + kBatches / 2, batches.end());
  costs.perStep = batches[kBatches / 2];

  constexpr int kLines = 300;
  QWidget hidden;
  hidden.setUpdatesEnabled(false);  // as the results panel in Run mode
  ResultListBox chains(&hidden), folds(&hidden);
  const std::string line(110, '\xE1');  // about a result line's length, in Windows-1251 letters
  start = Clock::now();
  for (int i = 0; i < kLines; ++i)
    for (ResultListBox* list : {&chains, &folds}) list->InsertLine(0, FromCp1251(line));
  costs.perResult = std::chrono::duration<double>(Clock::now() - start).count() / kLines;
  return costs;
}

}  // namespace

void TForm1::RestartFull() {
  setWindowTitle(PlainTitle());
  // Once the change is whole (a notation change changes the task too), the new size shows.
  QTimer::singleShot(0, this, [this] {
    // A complete task whose own cards forbid every result says so at once.
    if (HopelessTask(editor_.Task(), session_.Tables())) {
      setWindowTitle(PlainTitle() + tr(" \u2014 no chain of this task can fold down to two cards"));
      return;
    }
    try {
      if (session_.Full()) return;
      if (!windowCostsKnown_ && ComboBox7->currentText().toStdString() == kFullGm) {
        session_.SetFrontEndCosts(MeasureWindowCosts());
        windowCostsKnown_ = true;
      }
      if (session_.PlanFull()) setWindowTitle(FullTitle(*session_.Full()));
    } catch (const std::exception&) {
      // A task no chain fits: the step tells why.
    }
  });
}

QString TForm1::PlainTitle() const {
  return tr("Velkor calculator v%1").arg(QLatin1String(kVersion));
}

QString TForm1::FullTitle(const FullProgress& full) const {
  const double dealt = static_cast<double>(full.dealt);
  const double all = full.chains.approx;
  // Without the window's own costs per step and result (measured, or learned in a full search
  // before) the trial's rate leaves them out: the time can only be longer.
  const std::string time =
      full.paceKnown ? AboutTime(full.secondsLeft) : AtLeastTime(full.secondsLeft);
  if (full.dealt == 0)
    return PlainTitle() + tr(" \u2014 Full: %1, %2")
                              .arg(TranslatedPhrases(FromUtf8(ChainsText(full.chains))),
                                   TranslatedPhrases(FromUtf8(time)));
  return PlainTitle() + tr(" \u2014 Full %1 %, %2 left")
                            .arg(100.0 * dealt / std::max(1.0, all), 0, 'f', 1)
                            .arg(TranslatedPhrases(FromUtf8(time)));
}

QString TForm1::SearchOneStep() {
  session_.Step(Running_);
  const std::optional<FullProgress> full = session_.Full();
  if (!full) return {};
  if (!full->done) {
    // In Run mode often enough to watch: a title for every step would cost more than a step of
    // few chains.
    if (!Running_ || !titleShown_.isValid() || titleShown_.elapsed() >= kTitleMs) {
      setWindowTitle(FullTitle(*full));
      titleShown_.start();
    }
    return {};
  }
  titleShown_.invalidate();
  // The title says it too, for a window that is not in front, until the task or "GM:" changes.
  setWindowTitle(PlainTitle() + tr(" \u2014 Full: done, chains dealt: %1").arg(full->dealt));
  const double rate = full->dealt > 0 ? 100.0 * static_cast<double>(full->results) /
                                            static_cast<double>(full->dealt)
                                      : 0;
  // Figures after labels read right for any count, one chain included.
  return tr("Every chain of the task was dealt once. Chains: %1; fold down to two cards: %2 "
            "(%3 %); pass the filters: %4.\n\nThe share is over distinct chains; \"Random\" draws "
            "a layout "
            "first, so that chains fitting several layouts weigh more there and its rate can "
            "differ.")
      .arg(full->dealt)
      .arg(full->results)
      .arg(rate, 0, 'f', 4)
      .arg(full->passed);
}

}  // namespace velkor
