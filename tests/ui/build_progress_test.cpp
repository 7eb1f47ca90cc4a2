// A large build of the layouts: asked about first, cancelled from its progress window, its bar
// moving steadily.
#include <QDir>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "ui/progress_window.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// Four single cards between five gaps: 58,905 layouts, a file of 2,474,010 bytes at most.
void UseLargeTask(Window& w) {
  ClickPalette(*w.form,
               {U("**"), U("Тб"), U("**"), U("7п"), U("**"), U("Кк"), U("**"), U("Тч"), U("**")});
}

// A click as the window system hands it over: queued, delivered when the event loop runs.
void PostClick(QWidget* w) {
  const QPointF centre = QRectF(w->rect()).center();
  const QPointF global = w->mapToGlobal(centre);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(
        w, new QMouseEvent(type, centre, global, Qt::LeftButton,
                           type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {}));
}

// The layouts' files in the working directory, scratch files included.
QStringList Files(const Window& w) {
  return QDir(w.dir.path())
      .entryList({QStringLiteral("*variants*")}, QDir::Files | QDir::Hidden | QDir::System,
                 QDir::Name);
}

// What the user sees of the window that a declined or cancelled step must leave as it was.
struct Idle {
  EnabledStates states;
  QString task;
  std::int64_t tried = 0;
  QStringList files;
  bool operator==(const Idle&) const = default;
};

Idle IdleOf(const Window& w) {
  return {StatesOf(*w.form), Control<TaskEdit>(w, "Edit1")->text(), w->Session().TriedCount(),
          Files(w)};
}

bool DefaultCursors(const Window& w) {
  return w->cursor().shape() == Qt::ArrowCursor &&
         !Control<QPushButton>(w, "Button2")->testAttribute(Qt::WA_SetCursor);
}

// Starts a step ("step") or Run mode ("Run") and returns when the window is idle again.
void StartAndWait(Window& w, bool run) {
  QTest::mouseClick(Control<QPushButton>(w, run ? "Button5" : "Button2"), Qt::LeftButton);
  if (run) QTRY_VERIFY_WITH_TIMEOUT(!w->Running(), 10000);
}

}  // namespace

class BuildProgressTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void largeBuildIsAskedAbout_data();
  void largeBuildIsAskedAbout();
  void cancelLeavesTheWindowAsBefore_data();
  void cancelLeavesTheWindowAsBefore();
  void barMovesAtLeastEveryPercent();
};

void BuildProgressTest::largeBuildIsAskedAbout_data() {
  QTest::addColumn<bool>("run");
  QTest::newRow("step") << false;
  QTest::newRow("Run") << true;
}

// Above the size set, nothing is written until the user agrees; the question tells the size, the
// lines and the time. No leaves the window as it was, Run mode included.
void BuildProgressTest::largeBuildIsAskedAbout() {
  QFETCH(bool, run);
  Window w;
  auto* form2 = Control<TForm2>(w, "Form2");
  QCOMPARE(TForm2::kAskAbove, std::uint64_t{256} << 20);
  form2->SetAskAbove(1000000);
  UseLargeTask(w);
  const Idle before = IdleOf(w);
  for (int i = 0; i < 2; ++i) {
    StartAndWait(w, run);
    QCOMPARE(w.dialogs.questions.size(), i + 1);
    QVERIFY(!w->Running());
    QCOMPARE(IdleOf(w), before);
    QVERIFY(DefaultCursors(w));
    QVERIFY(!w->Session().LayoutsReady());
  }
  QVERIFY(w.dialogs.errors.isEmpty());
  const QString& question = w.dialogs.questions.first();
  for (const char* part : {"2.5 MB", "58,905 lines", "about 1 s", "Build it?"})
    QVERIFY2(question.contains(QLatin1String(part)), qPrintable(question));

  w.dialogs.answer = true;
  if (run) {
    QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
    QTRY_VERIFY(w->Session().TriedCount() > 0);
    QVERIFY(w->Running());
    QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);  // Stop
    QVERIFY(!w->Running());
  } else {
    StartAndWait(w, run);
  }
  QCOMPARE(w.dialogs.questions.size(), 3);
  QVERIFY(w->Session().LayoutsReady());
  QCOMPARE(w->Session().VariantCount(), 58905);
  QVERIFY(w->Session().TriedCount() > 0);
  // Built: the next step neither builds nor asks.
  QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
  QCOMPARE(w.dialogs.questions.size(), 3);
  // At the size the window asks about, a build this small is not asked about.
  form2->SetAskAbove(TForm2::kAskAbove);
  QTest::mouseClick(PaletteButton(*w.form, U("6п")), Qt::LeftButton);
  QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
  QCOMPARE(w.dialogs.questions.size(), 3);
  QVERIFY(w->Session().LayoutsReady());
}

void BuildProgressTest::cancelLeavesTheWindowAsBefore_data() {
  QTest::addColumn<bool>("run");
  QTest::addColumn<bool>("byEsc");
  QTest::newRow("step, Cancel clicked") << false << false;
  QTest::newRow("Run, Cancel clicked") << true << false;
  QTest::newRow("step, Esc") << false << true;
}

// Cancel, as soon as the bar first moves: the build stops at once, its file is removed, and the
// window is idle as before the step, Run mode off. The next step builds it whole.
void BuildProgressTest::cancelLeavesTheWindowAsBefore() {
  QFETCH(bool, run);
  QFETCH(bool, byEsc);
  Window w;
  auto* form2 = Control<TForm2>(w, "Form2");
  auto* cancel = Control<QPushButton>(*form2, "Button1");
  QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
  QProgressBar* bar = Control<QProgressBar>(*form2, "ProgressBar1");
  UseLargeTask(w);
  const Idle before = IdleOf(w);
  int askedAt = -1, last = 0;
  const auto spy = connect(bar, &QProgressBar::valueChanged, w.form.get(), [&](int v) {
    last = v;
    if (v == 0 || askedAt >= 0) return;
    askedAt = v;
    if (byEsc)
      QTest::keyClick(form2, Qt::Key_Escape);
    else
      PostClick(cancel);
  });
  StartAndWait(w, run);
  disconnect(spy);
  QVERIFY(askedAt > 0);
  // Seen within about a percent of the lines, far from the end.
  QVERIFY2(last <= askedAt + 3 * bar->maximum() / 100,
           qPrintable(QStringLiteral("%1 then %2").arg(askedAt).arg(last)));
  QVERIFY(!form2->isVisible());
  QVERIFY(!w->Running());
  QCOMPARE(IdleOf(w), before);
  QVERIFY(DefaultCursors(w));
  QVERIFY(!w->Session().LayoutsReady());
  QVERIFY(w.dialogs.errors.isEmpty());
  QVERIFY(w.dialogs.questions.isEmpty());

  QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
  QCOMPARE(w->Session().VariantCount(), 58905);
  QCOMPARE(bar->value(), bar->maximum());
  QVERIFY(w->Session().TriedCount() > 0);
  QCOMPARE(Files(w), QStringList({QStringLiteral("variants")}));
}

// The bar follows the lines written: it never jumps by more than a percent.
void BuildProgressTest::barMovesAtLeastEveryPercent() {
  Window w;
  QProgressBar* bar = Control<QProgressBar>(*Control<TForm2>(w, "Form2"), "ProgressBar1");
  UseLargeTask(w);
  QList<int> values;
  connect(bar, &QProgressBar::valueChanged, w.form.get(), [&](int v) { values << v; });
  QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
  QCOMPARE(values.first(), 0);
  QCOMPARE(values.last(), bar->maximum());
  for (qsizetype i = 1; i < values.size(); ++i)
    QVERIFY2(values[i] > values[i - 1] && values[i] - values[i - 1] <= bar->maximum() / 100,
             qPrintable(QStringLiteral("%1 after %2").arg(values[i]).arg(values[i - 1])));
}

QTEST_MAIN(BuildProgressTest)
#include "build_progress_test.moc"
