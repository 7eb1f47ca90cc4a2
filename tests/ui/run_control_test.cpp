// "step", "Run" / "Stop" and the locking of the window; errors that end a step.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <thread>

#include "tests/ui/window_fixture.h"
#include "ui/controls.h"
#include "ui/progress_window.h"
#include "ui/scale.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// What the window looked like while the build's progress window was up (inside the step).
struct DuringStep : QObject {
  explicit DuringStep(TForm1& form) : form_(form) {
    Control<TForm2>(form, "Form2")->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      seen = true;
      states = StatesOf(form_);
      windowCursor = form_.cursor().shape();
      buttonCursor = Control<QPushButton>(form_, "Button2")->cursor().shape();
    }
    return false;
  }
  TForm1& form_;
  bool seen = false;
  EnabledStates states;
  Qt::CursorShape windowCursor = Qt::ArrowCursor, buttonCursor = Qt::ArrowCursor;
};

// Every palette button and locked control disabled, but for the one called `except`.
bool AllDisabled(const EnabledStates& s, const QString& except = {}) {
  for (std::size_t i = 1; i < s.palette.size(); ++i)
    if (s.palette[i]) return false;
  if (s.controls.size() != static_cast<std::size_t>(LockedNames().size())) return false;
  for (const auto& [name, enabled] : s.controls)
    if (enabled != (name == except)) return false;
  return true;
}

// A window's default is the arrow; a control's is its parent's.
bool DefaultCursor(const QWidget* w) {
  return w->isWindow() ? w->cursor().shape() == Qt::ArrowCursor
                       : !w->testAttribute(Qt::WA_SetCursor);
}

// Puts the window into one of the states the round trips start from.
void Prepare(Window& w, const QString& setup) {
  ClickPalette(*w.form, {U("6п"), U("**")});
  if (setup.contains(QLatin1String("card"))) Control<QComboBox>(w, "ComboBox5")->setCurrentIndex(1);
  if (setup.contains(QLatin1String("selection"))) DragSelect(Control<TaskEdit>(w, "Edit1"), 0, 2);
}

// Whether the three result captions count what the lists hold and CN, as the user must see them.
bool CaptionsExact(const Window& w) {
  const auto count = [&](const char* list) { return Control<ResultListBox>(w, list)->count(); };
  return Control<QGroupBox>(w, "GroupBox3")->title() == QStringLiteral("Results / CN : %1 / %2")
                                                            .arg(count("ListBox1"))
                                                            .arg(w->Session().TriedCount()) &&
         Control<QGroupBox>(w, "GroupBox4")->title() ==
             QStringLiteral("RFs : %1").arg(count("ListBox2")) &&
         Control<QGroupBox>(w, "GroupBox5")->title() ==
             QStringLiteral("filtered RFs : %1").arg(count("ListBox3"));
}

// Counts the paintings of the result boxes, and those that showed captions behind the lists.
struct CaptionsAtPaint : QObject {
  explicit CaptionsAtPaint(const Window& w) : w_(w) {
    for (const char* box : {"GroupBox3", "GroupBox4", "GroupBox5"})
      Control<QGroupBox>(w, box)->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      if (!CaptionsExact(w_)) ++behind;
    }
    return false;
  }
  const Window& w_;
  int paints = 0, behind = 0;
};

// Makes every painting of a widget take at least `delay`.
struct SlowPaint : QObject {
  SlowPaint(QWidget* widget, std::chrono::milliseconds delay) : delay_(delay) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      std::this_thread::sleep_for(delay_);
    }
    return false;
  }
  std::chrono::milliseconds delay_;
  int paints = 0;
};

// Whether a list's vertical scroll bar reaches its last line, as it must whenever it is seen.
bool ScrollRangeExact(const ResultListBox& list) {
  const int visible = std::max(1, list.viewport()->height() / list.lineHeight());
  return list.verticalScrollBar()->maximum() == std::max(0, list.count() - visible);
}

// Counts the paintings of the result lists, and those with scroll bars behind their lines.
struct ScrollAtPaint : QObject {
  explicit ScrollAtPaint(const Window& w) {
    for (const char* name : {"ListBox1", "ListBox2", "ListBox3"}) {
      auto* list = Control<ResultListBox>(w, name);
      lists_.push_back(list);
      list->viewport()->installEventFilter(this);
    }
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      for (const ResultListBox* list : lists_)
        if (list->viewport() == watched) {
          ++paints;
          behind += !ScrollRangeExact(*list);
        }
    return false;
  }
  std::vector<const ResultListBox*> lists_;
  int paints = 0, behind = 0;
};

}  // namespace

class RunControlTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void stepRoundTrip_data();
  void stepRoundTrip();
  void runRoundTrip_data() { stepRoundTrip_data(); }
  void runRoundTrip();
  void runIgnoredForAnIncompleteTask();
  void captionsExactWheneverPainted();
  void slowPaintingPutsTheRefreshOff();
  void scrollBarsExactWheneverPainted();
  void errors_data();
  void errors();
  void closeRemovesOnlyTheScratchFileOfThisRun();
  void closeEndsRunMode();
  void progressWindowFillsDuringTheBuild();
};

void RunControlTest::stepRoundTrip_data() {
  QTest::addColumn<QString>("setup");
  QTest::newRow("no power transit") << QStringLiteral("plain");
  QTest::newRow("power transit a card, a selection") << QStringLiteral("card selection");
}

void RunControlTest::stepRoundTrip() {
  QFETCH(QString, setup);
  Window w;
  auto* button2 = Control<QPushButton>(w, "Button2");
  Prepare(w, setup);
  const EnabledStates before = StatesOf(*w.form);
  QCOMPARE(before.controls.at("ComboBox6"), setup.contains(QLatin1String("card")));
  QVERIFY(before.controls.at("ComboBox7"));
  QCOMPARE(before.controls.at("Button1"), setup.contains(QLatin1String("selection")));
  DuringStep during(*w.form);

  QTest::mouseClick(button2, Qt::LeftButton);

  QVERIFY(during.seen);  // the first step after a task change builds the layouts
  QVERIFY(AllDisabled(during.states));
  QCOMPARE(during.windowCursor, Qt::WaitCursor);
  QCOMPARE(during.buttonCursor, Qt::WaitCursor);
  QVERIFY(!Control<TForm2>(w, "Form2")->isVisible());
  QCOMPARE(StatesOf(*w.form), before);
  QCOMPARE(SavedOf(*w.form), before);
  QVERIFY(DefaultCursor(w.form.get()));
  QVERIFY(DefaultCursor(button2));
  QVERIFY(w->Session().TriedCount() > 0);
  QCOMPARE(ResultCaptions(w), CountedCaptions(w));
  QVERIFY(w.dialogs.errors.isEmpty());
}

void RunControlTest::runRoundTrip() {
  QFETCH(QString, setup);
  Window w;
  auto* button8 = Control<QPushButton>(w, "Button8");
  auto* timer1 = Control<QTimer>(w, "Timer1");
  auto* button5 = Control<QPushButton>(w, "Button5");
  Prepare(w, setup);
  const EnabledStates before = StatesOf(*w.form);

  QTest::mouseClick(button5, Qt::LeftButton);
  QVERIFY(w->Running());
  QCOMPARE(button5->text(), QStringLiteral("Stop"));
  QVERIFY(AllDisabled(StatesOf(*w.form), QStringLiteral("Button5")));
  QCOMPARE(SavedOf(*w.form), before);
  QCOMPARE(w->cursor().shape(), Qt::BusyCursor);
  QVERIFY(timer1->isActive());
  for (QWidget* free : std::initializer_list<QWidget*>{
           button8, Control<ResultListBox>(w, "ListBox1"), Control<ResultListBox>(w, "ListBox2"),
           Control<ResultListBox>(w, "ListBox3")})
    QVERIFY(free->isEnabled());

  // Steps follow one another on the timer; "Help" answers between them.
  QTRY_VERIFY(w->Session().TriedCount() >= 3000);
  QTest::mouseClick(button8, Qt::LeftButton);
  auto* guide = w->findChild<QWidget*>(QStringLiteral("Guide"));
  QVERIFY(guide != nullptr && guide->isVisible());
  QVERIFY(w->Running());
  guide->close();

  QTest::mouseClick(button5, Qt::LeftButton);
  QVERIFY(!w->Running());
  QCOMPARE(button5->text(), QStringLiteral("Run"));
  QCOMPARE(StatesOf(*w.form), before);
  QVERIFY(DefaultCursor(w.form.get()));
  QVERIFY(!timer1->isActive());
  const auto tried = w->Session().TriedCount();
  QCoreApplication::processEvents();
  QCOMPARE(w->Session().TriedCount(), tried);  // no step after "Stop"
}

void RunControlTest::runIgnoredForAnIncompleteTask() {
  Window w;
  ClickPalette(*w.form, {U("6п")});
  const EnabledStates before = StatesOf(*w.form);
  // Disabled for the user; the handler guards itself all the same.
  QVERIFY(!before.controls.at("Button5"));
  QVERIFY(QMetaObject::invokeMethod(w.form.get(), "Button5Click"));
  QVERIFY(!w->Running());
  QCOMPARE(Control<QPushButton>(w, "Button5")->text(), QStringLiteral("Run"));
  QCOMPARE(StatesOf(*w.form), before);
  QVERIFY(!Control<QTimer>(w, "Timer1")->isActive());
}

void RunControlTest::captionsExactWheneverPainted() {
  Window w;
  ClickPalette(*w.form, {U("**")});
  auto* run = Control<QPushButton>(w, "Button5");
  CaptionsAtPaint seen(w);
  QTest::mouseClick(run, Qt::LeftButton);
  QVERIFY(w->Running());
  // Each refresh paints the three boxes; steps run in between.
  QTRY_VERIFY(seen.paints >= 6 && w->Session().FoundCount() >= 20);
  QTest::mouseClick(run, Qt::LeftButton);
  QVERIFY(!w->Running());
  QCOMPARE(seen.behind, 0);
  QVERIFY(CaptionsExact(w));
  QVERIFY(w->Session().TriedCount() > 0);
}

void RunControlTest::slowPaintingPutsTheRefreshOff() {
  Window w;
  ClickPalette(*w.form, {U("**")});
  auto* run = Control<QPushButton>(w, "Button5");
  auto* refresh = Control<QTimer>(w, "ResultsRefresh");
  SlowPaint slow(Control<ResultListBox>(w, "ListBox1")->viewport(), std::chrono::milliseconds(15));
  for (int round = 0; round < 2; ++round) {
    QTest::mouseClick(run, Qt::LeftButton);
    QVERIFY(refresh->isActive());
    QCOMPARE(refresh->interval(), 50);  // each Run starts at the fastest pace
    const int before = slow.paints;
    // A repaint of 15 ms or more would take more than its share at 50 ms: the next waits longest.
    QTRY_VERIFY(slow.paints > before && refresh->interval() == 500);
    QTest::mouseClick(run, Qt::LeftButton);
    QVERIFY(!refresh->isActive());
  }
}

void RunControlTest::scrollBarsExactWheneverPainted() {
  Window w;
  ClickPalette(*w.form, {U("**")});
  Control<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("36"));  // every result passes
  auto* run = Control<QPushButton>(w, "Button5");
  ScrollAtPaint seen(w);
  QTest::mouseClick(run, Qt::LeftButton);
  QTRY_VERIFY(seen.paints >= 6 && Control<ResultListBox>(w, "ListBox3")->count() >= 40);
  QTest::mouseClick(run, Qt::LeftButton);
  QCOMPARE(seen.behind, 0);
  for (const char* name : {"ListBox1", "ListBox2", "ListBox3"})
    QVERIFY2(ScrollRangeExact(*Control<ResultListBox>(w, name)), name);
}

void RunControlTest::errors_data() {
  QTest::addColumn<QString>("cause");
  QTest::addColumn<bool>("run");
  QTest::addColumn<QString>("named");  // what the message names
  for (const bool run : {false, true}) {
    const char* mode = run ? "Run" : "step";
    QTest::addRow("%s: threshold not a whole number", mode) << "threshold" << run << "25O000";
    QTest::addRow("%s: filter threshold, after a result is listed", mode)
        << "filter" << run << "8x";
    QTest::addRow("%s: log cannot be opened", mode) << "log" << run << "vkrs_a.log";
    QTest::addRow("%s: layouts cannot be written", mode) << "variants" << run << "variants";
    QTest::addRow("%s: task refused", mode) << "refused" << run << "";
  }
}

void RunControlTest::errors() {
  QFETCH(QString, cause);
  QFETCH(bool, run);
  QFETCH(QString, named);
  Window w;
  auto* button5 = Control<QPushButton>(w, "Button5");
  auto* comboBox9 = Control<QComboBox>(w, "ComboBox9");
  auto* button2 = Control<QPushButton>(w, "Button2");
  if (cause == QLatin1String("refused")) {
    // A switch re-enables every button, so a card can go in twice.
    ClickPalette(*w.form, {U("6п")});
    comboBox9->setCurrentIndex(1);
    comboBox9->setCurrentIndex(0);
    ClickPalette(*w.form, {U("6п"), U("**")});
  } else {
    ClickPalette(*w.form, {U("**")});
  }
  if (cause == QLatin1String("threshold"))
    Control<QComboBox>(w, "ComboBox2")->setEditText(QStringLiteral("25O000"));
  if (cause == QLatin1String("filter"))
    Control<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("8x"));
  if (cause == QLatin1String("log"))
    QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("vkrs_a.log")));
  if (cause == QLatin1String("variants"))
    QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("variants")));
  const EnabledStates before = StatesOf(*w.form);

  // The message box comes up only once the window is usable again.
  bool restoredFirst = false;
  w.dialogs.onError = [&] {
    restoredFirst = !w->Running() && !Control<QTimer>(w, "Timer1")->isActive() &&
                    StatesOf(*w.form) == before && DefaultCursor(w.form.get()) &&
                    DefaultCursor(button2) && button5->text() == QLatin1String("Run") &&
                    !w->Session().StepBusy();
  };
  QTest::mouseClick(run ? button5 : button2, Qt::LeftButton);
  // The filter is read only for a result: steps until one is found.
  for (int i = 0;
       !run && cause == QLatin1String("filter") && w.dialogs.errors.isEmpty() && i < 2000; ++i)
    QTest::mouseClick(button2, Qt::LeftButton);
  if (run) QTRY_COMPARE(w.dialogs.errors.size(), 1);
  QCOMPARE(w.dialogs.errors.size(), 1);
  QVERIFY(restoredFirst);
  QVERIFY2(w.dialogs.errors.first().contains(named), qPrintable(w.dialogs.errors.first()));
  QCoreApplication::processEvents();
  QCOMPARE(w.dialogs.errors.size(), 1);  // no failing step repeats
  // The captions count what the lists hold, the lines of the failed step included.
  if (cause == QLatin1String("filter")) QVERIFY(Control<ResultListBox>(w, "ListBox1")->count() > 0);
  QCOMPARE(ResultCaptions(w), CountedCaptions(w));
}

void RunControlTest::closeRemovesOnlyTheScratchFileOfThisRun() {
  {
    Window w;
    ClickPalette(*w.form, {U("**")});
    QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
    QVERIFY(QFile::exists(w.dir.file(QStringLiteral("variants"))));
    w->close();
    QVERIFY(!QFile::exists(w.dir.file(QStringLiteral("variants"))));
    QCOMPARE(w->PaletteCount(), 0);
  }
  {
    ScratchWorkingDir dir;
    QFile own(dir.file(QStringLiteral("variants")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("my own notes\r\n");
    own.close();
    FakeDialogs dialogs;
    TForm1 form(dialogs, 3);
    form.show();
    form.close();
    QCOMPARE(ReadBytes(dir.file(QStringLiteral("variants"))), QByteArray("my own notes\r\n"));
  }
}

void RunControlTest::closeEndsRunMode() {
  Window w;
  ClickPalette(*w.form, {U("**")});
  QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
  QTRY_VERIFY(w->Session().TriedCount() > 0);
  w->close();
  QVERIFY(!w->Running());
  QVERIFY(!Control<QTimer>(w, "Timer1")->isActive());
  QVERIFY(!QFile::exists(w.dir.file(QStringLiteral("variants"))));
}

void RunControlTest::progressWindowFillsDuringTheBuild() {
  Window w;
  auto* button2 = Control<QPushButton>(w, "Button2");
  auto* form2 = Control<TForm2>(w, "Form2");
  QCOMPARE(form2->windowTitle(), QStringLiteral("Calculating variants. Please, stand by..."));
  QVERIFY(form2->windowFlags() & Qt::WindowStaysOnTopHint);
  // The bar as designed, and a row below it for "Cancel".
  QCOMPARE(form2->size(), Scaled(QSize(288, 50), w->Scale()));
  ClickPalette(*w.form, {U("**"), U("Тб"), U("**")});  // 36 layouts
  DuringStep during(*w.form);
  QProgressBar* bar = Control<QProgressBar>(*form2, "ProgressBar1");
  QList<int> values;
  const auto spy =
      connect(bar, &QProgressBar::valueChanged, w.form.get(), [&](int v) { values << v; });
  QTest::mouseClick(button2, Qt::LeftButton);
  disconnect(spy);
  QVERIFY(during.seen);
  QVERIFY(!form2->isVisible());
  // The share of the lines written, line by line here, full with the last one.
  QCOMPARE(values.size(), 1 + 36);  // the start, then each line
  QCOMPARE(values.first(), 0);
  for (qsizetype k = 1; k <= 36; ++k) QCOMPARE(values[k], int(double(k) / 36 * bar->maximum()));
  QCOMPARE(bar->text(), QStringLiteral("100%"));
  QVERIFY(w->Session().LayoutsReady());
  QCOMPARE(w->Session().VariantCount(), 36);
  // A change of the task makes the layouts stale; the next step builds again.
  ClickPalette(*w.form, {U("7п")});
  QVERIFY(!w->Session().LayoutsReady());
  during.seen = false;
  QTest::mouseClick(button2, Qt::LeftButton);
  QVERIFY(during.seen);
  during.seen = false;
  QTest::mouseClick(button2,
                    Qt::LeftButton);  // nothing changed: no build
  QVERIFY(!during.seen);
  // Three movable gaps: 561 layouts, the bar moves with each.
  QTest::mouseClick(Control<QPushButton>(w, "Button7"), Qt::LeftButton);
  ClickPalette(*w.form, {U("Тб"), U("**"), U("7п"), U("**"), U("Кк"), U("**"), U("Тч")});
  values.clear();
  connect(bar, &QProgressBar::valueChanged, w.form.get(), [&](int v) { values << v; });
  QTest::mouseClick(button2, Qt::LeftButton);
  QCOMPARE(w->Session().VariantCount(), 561);
  QCOMPARE(values.size(), 1 + 561);
  QCOMPARE(values[33], int(33.0 / 561 * bar->maximum()));
  QVERIFY(std::is_sorted(values.begin(), values.end()));
  QCOMPARE(values.last(), bar->maximum());
  QVERIFY(w.dialogs.questions.isEmpty());  // far below the size that is asked about
}

QTEST_MAIN(RunControlTest)
#include "run_control_test.moc"
