// velkor-soak SECONDS: Run mode of the real window on the offscreen platform with the automatic
// clearing on; reports deals, results, memory over time and the longest gap between two steps.
// Exits 1 on an error message or when no result was found.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/window_control.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace {

// Resident and peak memory of this process, in KiB.
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == field) {
      status >> value;
      return value;
    }
    status.ignore(1 << 10, '\n');
  }
  return -1;
}

// Counts error messages instead of showing them.
class CountingDialogs : public velkor::QtDialogs {
 public:
  void ShowError(QWidget*, const QString& message) override {
    ++errors;
    std::fprintf(stderr, "error: %s\n", message.toUtf8().constData());
  }
  int errors = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 600;
  const std::int64_t clearAt = 250000;

  CountingDialogs dialogs;
  velkor::TForm1 window(dialogs, 1);
  window.show();
  using velkor::FindControl;
  FindControl<QPushButton>(window, QStringLiteral("Palette%1").arg(velkor::kGapButton))
      ->click();  // the task "** "
  FindControl<QCheckBox>(window, "CheckBox3")->setChecked(true);
  FindControl<QComboBox>(window, "ComboBox2")->setCurrentText(QString::number(clearAt));
  QPushButton* run = FindControl<QPushButton>(window, "Button5");

  // Every tick of Timer1 runs one step; a slot connected after the window's sees each step end.
  std::int64_t deals = 0, results = 0, lastTried = 0, lastFound = 0, longestGapUs = 0, steps = 0;
  QElapsedTimer clock, sinceStep;
  QObject::connect(FindControl<QTimer>(window, "Timer1"), &QTimer::timeout, &app, [&] {
    const std::int64_t tried = window.Session().TriedCount();
    const std::int64_t found = window.Session().FoundCount();
    // A clearing restarts both counts inside the step.
    deals += tried >= lastTried ? tried - lastTried : clearAt + 1 - lastTried + tried;
    results += found >= lastFound && tried >= lastTried ? found - lastFound : found;
    lastTried = tried;
    lastFound = found;
    if (steps++ > 0)
      longestGapUs = std::max<std::int64_t>(longestGapUs, sinceStep.nsecsElapsed() / 1000);
    sinceStep.start();
  });

  long rssAtMinute = -1;
  QTimer sample;
  QObject::connect(&sample, &QTimer::timeout, &app, [&] {
    const double t = static_cast<double>(clock.elapsed()) / 1000.0;
    const long rss = StatusKiB("VmRSS:");
    if (rssAtMinute < 0 && t >= 60) rssAtMinute = rss;
    std::printf("t %6.0f s  deals %12lld  results %8lld  rss %7ld KiB\n", t,
                static_cast<long long>(deals), static_cast<long long>(results), rss);
    std::fflush(stdout);
  });
  sample.start(10000);

  clock.start();
  run->click();
  QTimer::singleShot(static_cast<int>(seconds * 1000), &app, [&] {
    run->click();  // Stop
    app.quit();
  });
  app.exec();

  const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;
  std::printf(
      "soak: %.0f s, %lld steps, %lld deals (%.0f/s), %lld results, longest gap between "
      "steps %.1f ms, peak memory %ld KiB, memory at 1 min %ld KiB, at the end %ld KiB, "
      "%d errors\n",
      elapsed, static_cast<long long>(steps), static_cast<long long>(deals),
      static_cast<double>(deals) / elapsed, static_cast<long long>(results),
      static_cast<double>(longestGapUs) / 1000.0, StatusKiB("VmHWM:"), rssAtMinute,
      StatusKiB("VmRSS:"), dialogs.errors);
  window.close();
  return dialogs.errors == 0 && results > 0 ? 0 : 1;
}
