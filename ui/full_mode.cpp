// "GM: Full" in the window: the enumeration of the task, dealt step by step. Its size and the
// time it takes show in the title before the first chain, its share done and the time left while
// it is under way, and a message tells the figures once every chain was dealt.
#include <QTimer>
#include <algorithm>

#include "engine/hopeless_task.h"
#include "engine/version.h"
#include "search/full_size.h"
#include "ui/main_window.h"

namespace velkor {
namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

void TForm1::RestartFull() {
  setWindowTitle(PlainTitle());
  // Once the change is whole (a notation change changes the task too), the new size shows.
  QTimer::singleShot(0, this, [this] {
    // A complete task whose own cards forbid every result says so at once.
    if (HopelessTask(editor_.Task(), session_.Tables())) {
      setWindowTitle(PlainTitle() + FromUtf8(std::string(" \u2014 ") + kHopelessTitle));
      return;
    }
    try {
      if (!session_.Full() && session_.PlanFull()) setWindowTitle(FullTitle(*session_.Full()));
    } catch (const std::exception&) {
      // A task no chain fits: the step tells why.
    }
  });
}

QString TForm1::PlainTitle() const {
  return QStringLiteral("Velkor calculator v") + QLatin1String(kVersion);
}

QString TForm1::FullTitle(const FullProgress& full) const {
  const double dealt = static_cast<double>(full.dealt);
  const double all = full.chains.approx;
  // Until the window has shown its own pace, the trial's rate leaves out what a step costs it
  // beyond its chains: the time can only be longer.
  const std::string time =
      full.paceKnown ? AboutTime(full.secondsLeft) : AtLeastTime(full.secondsLeft);
  if (full.dealt == 0)
    return PlainTitle() + FromUtf8(" \u2014 Full: " + ChainsText(full.chains) + ", " + time);
  return PlainTitle() +
         QStringLiteral(" \u2014 Full %1 %, ").arg(100.0 * dealt / std::max(1.0, all), 0, 'f', 1) +
         FromUtf8(time + " left");
}

QString TForm1::SearchOneStep() {
  session_.Step(Running_);
  const std::optional<FullProgress> full = session_.Full();
  if (!full) return {};
  if (!full->done) {
    setWindowTitle(FullTitle(*full));
    return {};
  }
  setWindowTitle(PlainTitle());
  const double rate = full->dealt > 0 ? 100.0 * static_cast<double>(full->results) /
                                            static_cast<double>(full->dealt)
                                      : 0;
  return QStringLiteral(
             "All %1 chains of the task were dealt: %2 fold down to two cards (%3 %), %4 pass "
             "the filters.\n\nThe share is over distinct chains; \"Random\" draws a layout "
             "first, so that chains fitting several layouts weigh more there and its rate can "
             "differ.")
      .arg(full->dealt)
      .arg(full->results)
      .arg(rate, 0, 'f', 4)
      .arg(full->passed);
}

}  // namespace velkor
