// The time that "GM: Full" shows against the run it then takes: on a new window before the first
// chain, and as time left while Run mode deals, for a task with few results and one with many.
// The figures are compared with the measured run, as a share: no speed is asked for.
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

#include "engine/deal.h"
#include "tests/ui/window_fixture.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// The shown time may be this many times off the run's, either way.
constexpr double kWithin = 1.5;

// The `nth` shuffle of a seeded source, its first cards fixed and the last `open` left "??".
void ClickTask(Window& w, std::uint64_t seed, int nth, int open) {
  CardChain chain;
  Random random(seed);
  for (int i = 0; i < nth; ++i) {
    InitChain(chain);
    ShuffleChain(chain, random);
  }
  for (int p = 1; p <= kDeckSize - open; ++p)
    QTest::mouseClick(PaletteAt(w, chain[p] + 1), Qt::LeftButton);
  for (int p = 0; p < open; ++p) QTest::mouseClick(PaletteAt(w, kAnyCardButton), Qt::LeftButton);
}

bool Near(double shown, double real) {
  return shown <= kWithin * real && real <= kWithin * shown;
}

}  // namespace

class FullTimeTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void shownTimeMatchesTheRun_data();
  void shownTimeMatchesTheRun();
};

void FullTimeTest::shownTimeMatchesTheRun_data() {
  QTest::addColumn<int>("seed");
  QTest::addColumn<int>("nth");
  QTest::addColumn<int>("open");
  QTest::addColumn<double>("fewestShare");
  QTest::addColumn<double>("mostShare");
  // 10! chains, about one in a thousand a result: the steps are the chains' own.
  QTest::newRow("few results") << 7 << 1 << 10 << 0.0 << 0.01;
  // 8! chains of a chain that folds, four in ten a result: a step for every result.
  QTest::newRow("many results") << 99 << 60 << 8 << 0.3 << 0.6;
}

// One run on a new window: what was wrong with the times shown, or nothing.
QString TimesOff(std::uint64_t seed, int nth, int open, double fewestShare, double mostShare) {
  Window w;
  Control<QComboBox>(w, "ComboBox7")->setEditText(QStringLiteral("Full"));
  ClickTask(w, seed, nth, open);
  if (!QTest::qWaitFor([&] { return w->Session().Full().has_value(); }))
    return QStringLiteral("no size shown");
  const FullProgress before = *w->Session().Full();
  if (!w->windowTitle().contains(QStringLiteral(", about ")))
    return QStringLiteral("title ") + w->windowTitle();

  // Run mode to the end, the time left read when a third and two thirds are dealt.
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
  struct Sample {
    double at, left;
  };
  std::vector<Sample> samples;
  while (w->Running()) {
    QTest::qWait(5);
    const auto now = w->Session().Full();
    if (!now || now->done) continue;
    const double share = static_cast<double>(now->dealt) / before.chains.approx;
    if (share >= static_cast<double>(samples.size() + 1) / 3)
      samples.push_back({static_cast<double>(clock.nsecsElapsed()) / 1e9, now->secondsLeft});
  }
  const double real = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  const FullProgress after = *w->Session().Full();
  if (!after.done) return QStringLiteral("not every chain dealt");
  const double share = static_cast<double>(after.results) / static_cast<double>(after.dealt);
  if (share < fewestShare || share > mostShare)
    return QStringLiteral("a share of results of %1").arg(share);
  if (!Near(before.secondsLeft, real))
    return QStringLiteral("shown %1 s, took %2 s").arg(before.secondsLeft).arg(real);
  for (const Sample& s : samples) {
    const double left = real - s.at;
    if (left < 0.3) continue;  // the last moments are the timer's and the event loop's
    if (!Near(s.left, left))
      return QStringLiteral("at %1 s: %2 s left shown, %3 s left").arg(s.at).arg(s.left).arg(left);
  }
  return {};
}

// On a machine that other work keeps busy now and then, one of three runs is to match.
void FullTimeTest::shownTimeMatchesTheRun() {
  QFETCH(int, seed);
  QFETCH(int, nth);
  QFETCH(int, open);
  QFETCH(double, fewestShare);
  QFETCH(double, mostShare);
  QStringList off;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QString wrong =
        TimesOff(static_cast<std::uint64_t>(seed), nth, open, fewestShare, mostShare);
    if (wrong.isEmpty()) return;
    off << wrong;
  }
  QFAIL(qPrintable(off.join(QStringLiteral("; "))));
}

QTEST_MAIN(FullTimeTest)
#include "full_time_test.moc"
