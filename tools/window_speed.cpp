// How fast the window searches in Run mode on "** " with its initial settings, with the statistics
// window closed and open, against bare search steps on one thread in the same run; and how soon a
// click on "Stop" takes effect.
// Runs on the offscreen platform in a scratch working directory: velkor-window-speed [seconds]
#include <time.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "search/plain_front_end.h"
#include "search/search_step.h"
#include "tools/window_control.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/statistics_window.h"

namespace velkor {
namespace {

constexpr std::int64_t kClearThreshold = 250000;

// Deals made by one step, across an automatic clearing: CN went past the threshold, restarted
// at 0 with that deal, and went on.
std::int64_t DealsOf(std::int64_t before, std::int64_t after) {
  return after >= before ? after - before : (kClearThreshold + 1 - before) + after;
}

// Modal windows would stop the measurement: refuse them all.
class NoDialogs : public Dialogs {
 public:
  void ShowError(QWidget*, const QString& message) override {
    std::fprintf(stderr, "error: %s\n", message.toLocal8Bit().constData());
  }
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
  void ShowModal(QDialog&) override {}
  bool OpenUrl(const QUrl&) override { return true; }
};

// The process's processor time: on a machine that others load, the wall time of a slice also
// counts the time it waited for a core, the processor time only what the search and window did.
double CpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Deals and seconds (wall and processor) of one way of searching, summed over its slices.
struct Measured {
  std::int64_t deals = 0;
  double seconds = 0;
  double cpuSeconds = 0;
  double Rate() const { return seconds > 0 ? static_cast<double>(deals) / seconds : 0; }
  double CpuRate() const { return cpuSeconds > 0 ? static_cast<double>(deals) / cpuSeconds : 0; }
};

// Bare search steps on this thread for `seconds`.
void BareSlice(Search& search, double seconds, Measured& tally) {
  const double cpu = CpuSeconds();
  QElapsedTimer clock;
  clock.start();
  while (clock.nsecsElapsed() < static_cast<qint64>(seconds * 1e9)) {
    const std::int64_t before = search.TriedCount();
    search.SearchStep();
    tally.deals += DealsOf(before, search.TriedCount());
  }
  tally.seconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
  tally.cpuSeconds += CpuSeconds() - cpu;
}

// The window in Run mode for `seconds`, from the click on "Run" to the click on "Stop".
void WindowSlice(TForm1& form, double seconds, Measured& tally) {
  QPushButton* run = FindControl<QPushButton>(form, "Button5");
  std::int64_t before = form.Session().TriedCount();
  // Connected after the window's own handler, so it sees each tick's step done.
  const auto counting =
      QObject::connect(FindControl<QTimer>(form, "Timer1"), &QTimer::timeout, &form, [&] {
        tally.deals += DealsOf(before, form.Session().TriedCount());
        before = form.Session().TriedCount();
      });
  const double cpu = CpuSeconds();
  QElapsedTimer clock;
  clock.start();
  run->click();  // "Run"
  QTimer::singleShot(static_cast<int>(seconds * 1000), &form, [&] { run->click(); });
  while (form.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  tally.seconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
  tally.cpuSeconds += CpuSeconds() - cpu;
  QObject::disconnect(counting);
}

// "Stop" clicked from another thread at a random moment of Run mode, as the user's click
// arrives; the latency runs until Run mode is off.
double StopLatencyMs(TForm1& form, std::mt19937& rng) {
  QPushButton* run = FindControl<QPushButton>(form, "Button5");
  run->click();
  for (int warm = 0; warm < 5; ++warm) QCoreApplication::processEvents();
  std::atomic<qint64> clickedAt{0};
  const auto wait = std::chrono::milliseconds(50 + rng() % 150);
  QElapsedTimer shared;
  shared.start();
  std::thread user([&] {
    std::this_thread::sleep_for(wait);
    clickedAt = shared.nsecsElapsed();
    QMetaObject::invokeMethod(run, &QPushButton::click, Qt::QueuedConnection);
  });
  while (form.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const qint64 stoppedAt = shared.nsecsElapsed();
  user.join();
  return static_cast<double>(stoppedAt - clickedAt) / 1e6;
}

}  // namespace
}  // namespace velkor

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  QTemporaryDir scratch;
  QDir::setCurrent(scratch.path());

  // Slices of one second taken in turns, so that a change in the machine's load falls on both.
  velkor::Engine engine(1);
  velkor::PlainFrontEnd plain(false);
  plain.texts[velkor::Setting::Edit1] = "** ";
  velkor::Search bare(engine, plain);
  velkor::NoDialogs dialogs;
  velkor::TForm1 form(dialogs, 1);
  form.show();
  using velkor::FindControl;
  FindControl<QPushButton>(form, QStringLiteral("Palette%1").arg(velkor::kGapButton))->click();
  velkor::Measured bareTally, windowTally, statisticsTally;
  const int slices = std::max(1, static_cast<int>(seconds + 0.5));
  for (int i = 0; i < slices; ++i) {
    velkor::BareSlice(bare, seconds / slices, bareTally);
    velkor::WindowSlice(form, seconds / slices, windowTally);
    FindControl<QAction>(form, "Statistics")->trigger();  // F2
    // Its opening (layout, first painting) is over before Run mode is measured with it open.
    for (int settle = 0; settle < 3; ++settle) QCoreApplication::processEvents();
    velkor::WindowSlice(form, seconds / slices, statisticsTally);
    FindControl<velkor::TForm4>(form, "Form4")->hide();
  }
  std::mt19937 rng(7);
  std::vector<double> latencies;
  for (int i = 0; i < 20; ++i) latencies.push_back(velkor::StopLatencyMs(form, rng));
  std::sort(latencies.begin(), latencies.end());
  form.close();

  std::printf("bare SearchStep, one thread: %10.0f deals/s over %.1f s\n", bareTally.Rate(),
              bareTally.seconds);
  std::printf("window in Run mode:          %10.0f deals/s over %.1f s\n", windowTally.Rate(),
              windowTally.seconds);
  std::printf("ratio window / bare:         %10.2f\n", windowTally.Rate() / bareTally.Rate());
  std::printf("with the statistics window:  %10.0f deals/s over %.1f s\n", statisticsTally.Rate(),
              statisticsTally.seconds);
  std::printf("ratio with statistics / bare:%10.2f\n", statisticsTally.Rate() / bareTally.Rate());
  std::printf("by processor time: bare %.0f, window %.0f, with statistics %.0f deals/s\n",
              bareTally.CpuRate(), windowTally.CpuRate(), statisticsTally.CpuRate());
  std::printf("ratios by processor time:    %10.2f %10.2f\n",
              windowTally.CpuRate() / bareTally.CpuRate(),
              statisticsTally.CpuRate() / bareTally.CpuRate());
  std::printf("Stop click to idle, %zu clicks: median %.2f ms, max %.2f ms\n", latencies.size(),
              latencies[latencies.size() / 2], latencies.back());
  return 0;
}
