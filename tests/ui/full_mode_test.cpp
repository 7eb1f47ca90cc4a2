// "GM: Full" in the window: the title shows the size and the time before the first chain, steps
// and Run mode deal the enumeration to its end, the title shows the share done and the time left,
// the end message gives the exact figures, and a change starts it again.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "engine/chain.h"
#include "engine/deal.h"
#include "engine/early_reject.h"
#include "engine/enumeration.h"
#include "tests/ui/window_fixture.h"
#include "ui/controls.h"
#include "ui/statistics_window.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// 28 cards of a seeded shuffle, then "??" and "**" from the palette.
void ClickSmallTask(Window& w, const QString& tail) {
  CardChain chain;
  InitChain(chain);
  Random random(44);
  ShuffleChain(chain, random);
  for (int p = 1; p <= 28; ++p) QTest::mouseClick(PaletteAt(w, chain[p] + 1), Qt::LeftButton);
  for (const QString& slot : tail.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    QTest::mouseClick(PaletteAt(w, slot == QLatin1String("**") ? kGapButton : kAnyCardButton),
                      Qt::LeftButton);
}

// The same 28 cards, then eight "??": 8! chains.
void UseSmallTask(Window& w) {
  ClickSmallTask(w, QStringLiteral("?? ?? ?? ?? ?? ?? ?? ??"));
}

// The chains of the window's task, dealt one by one by the engine alone.
std::int64_t EnumeratedChains(const Window& w, Notation notation) {
  const std::string task = Cp1251(Control<TaskEdit>(w, "Edit1")->text().toStdString());
  const FitPattern pattern(AnalyseTask(task), TablesFor(notation));
  ChainEnumerator e(pattern);
  std::int64_t chains = 0;
  while (e.Next()) ++chains;
  return chains;
}

// CN, as the caption "Results / CN : R / CN" shows it.
std::int64_t ShownCn(const Window& w) {
  const QString caption = Control<QGroupBox>(w, "GroupBox3")->title();
  return caption.section(QLatin1Char('/'), -1).trimmed().toLongLong();
}

const QString kTime = QStringLiteral("(about|at least) \\d+ (s|min|h|days|years)");

// The title before the first chain: "… — Full: 40320 chains, about 1 s" ("at most" for a bound).
QRegularExpressionMatch SizeTitle(const Window& w, const QString& plain) {
  return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(plain) +
                            QStringLiteral(" \u2014 Full: (at most )?(\\d+) chains, ") + kTime +
                            QStringLiteral("$"))
      .match(w->windowTitle());
}

// The message the window should give: every chain folded whole, by the engine alone.
QString EndMessage(const TForm1& form) {
  const std::string task = Cp1251(Control<TaskEdit>(form, "Edit1")->text().toStdString());
  const FitPattern pattern(AnalyseTask(task), form.Session().Tables());
  ChainEnumerator e(pattern);
  std::int64_t chains = 0, twos = 0;
  while (e.Next()) {
    ++chains;
    CardChain c;
    for (int p = 1; p <= kDeckSize; ++p) c[p] = e.Cards()[static_cast<std::size_t>(p - 1)];
    const CardChain before = c;
    FoldTables fold;
    FoldChain(c, before, fold);
    twos += RemainingCards(c) == 2;
  }
  return QStringLiteral(
             "Every chain of the task was dealt once. Chains: %1; fold down to two cards: %2 (%3 "
             "%)")
      .arg(chains)
      .arg(twos)
      .arg(100.0 * static_cast<double>(twos) / static_cast<double>(chains), 0, 'f', 4);
}

}  // namespace

class FullModeTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void stepsDealToTheEndAndShowTheShare();
  void runModeEndsWithTheSameFigures();
  void changesStartAgain();
  void tooManyChainsAreRefused();
  void sizeShowsBeforeTheFirstChain_data();
  void sizeShowsBeforeTheFirstChain();
  void sizeFollowsTheNotationAndGoesWithRandom();
  void hopelessTaskSaysSoInTheTitle();
  void oneChainEndsInPlainWords();
};

void FullModeTest::stepsDealToTheEndAndShowTheShare() {
  Window w;
  auto* button2 = Control<QPushButton>(w, "Button2");
  auto* comboBox7 = Control<QComboBox>(w, "ComboBox7");
  auto* form4 = Control<TForm4>(w, "Form4");
  UseSmallTask(w);
  QVERIFY(comboBox7->isEnabled());
  comboBox7->setEditText(QStringLiteral("Full"));
  const QString plain = w->windowTitle();
  button2->click();
  QVERIFY2(w->windowTitle().startsWith(plain + QStringLiteral(" \u2014 Full ")),
           qPrintable(w->windowTitle()));
  QVERIFY2(QRegularExpression(QStringLiteral(" %, ") + kTime + QStringLiteral(" left$"))
               .match(w->windowTitle())
               .hasMatch(),
           qPrintable(w->windowTitle()));
  QVERIFY(!w->Session().LayoutsReady());  // no layouts file for a full search
  int steps = 1;
  while (w.dialogs.errors.isEmpty() && steps < 100000) {
    button2->click();
    ++steps;
  }
  QCOMPARE(w.dialogs.errors.size(), 1);
  QVERIFY2(w.dialogs.errors[0].startsWith(EndMessage(*w.form)), qPrintable(w.dialogs.errors[0]));
  QVERIFY(w.dialogs.errors[0].contains(QStringLiteral("distinct chains")));
  // The title tells it too, for a window behind others.
  QCOMPARE(w->windowTitle(),
           plain + QStringLiteral(" \u2014 Full: done, chains dealt: %1").arg(ShownCn(w)));
  // The statistics window shows the rate as exact, over every chain once.
  QTest::keyClick(w.form.get(), Qt::Key_F2);
  const StatSnapshot& s = form4->Shown().snapshot;
  QVERIFY(s.exact);
  QVERIFY2(w.dialogs.errors[0].contains(QStringLiteral("Chains: %1;").arg(s.counts.deals)),
           qPrintable(w.dialogs.errors[0]));
  QVERIFY2(Control<QLabel>(*form4, "Label1")->text().contains(QStringLiteral("(exact)")),
           qPrintable(Control<QLabel>(*form4, "Label1")->text()));
  QVERIFY(Control<QLabel>(*form4, "Label3")->text().contains(QStringLiteral("GM: Full")));
}

void FullModeTest::runModeEndsWithTheSameFigures() {
  Window w;
  auto* comboBox7 = Control<QComboBox>(w, "ComboBox7");
  UseSmallTask(w);
  comboBox7->setEditText(QStringLiteral("Full"));
  Control<QPushButton>(w, "Button2")->click();  // a step first: Run mode goes on from there
  QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
  QVERIFY(w->Running());
  QVERIFY(!comboBox7->isEnabled());  // locked like the other settings
  QTRY_VERIFY_WITH_TIMEOUT(!w->Running(), 20000);
  QCOMPARE(w.dialogs.errors.size(), 1);
  QVERIFY2(w.dialogs.errors[0].startsWith(EndMessage(*w.form)), qPrintable(w.dialogs.errors[0]));
  QVERIFY(comboBox7->isEnabled());
}

void FullModeTest::changesStartAgain() {
  Window w;
  auto* button2 = Control<QPushButton>(w, "Button2");
  auto* comboBox7 = Control<QComboBox>(w, "ComboBox7");
  UseSmallTask(w);
  comboBox7->setEditText(QStringLiteral("Full"));
  for (int k = 0; k < 5; ++k) button2->click();
  const QString midway = w->windowTitle();
  QVERIFY(midway.contains(QStringLiteral("Full")));
  // Back to "Random" and to "Full": the enumeration begins anew, so it ends with every chain.
  comboBox7->setEditText(QStringLiteral("Random"));
  QVERIFY(!w->windowTitle().contains(QStringLiteral("Full")));
  button2->click();
  QVERIFY(w->Session().LayoutsReady());  // a random step as before
  comboBox7->setEditText(QStringLiteral("Full"));
  QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!w->Running(), 20000);
  QCOMPARE(w.dialogs.errors.size(), 1);
  QVERIFY2(w.dialogs.errors[0].startsWith(EndMessage(*w.form)), qPrintable(w.dialogs.errors[0]));
}

void FullModeTest::tooManyChainsAreRefused() {
  Window w;
  QTest::mouseClick(PaletteAt(w, kGapButton), Qt::LeftButton);
  Control<QComboBox>(w, "ComboBox7")->setEditText(QStringLiteral("Full"));
  Control<QPushButton>(w, "Button2")->click();
  QCOMPARE(w.dialogs.errors.size(), 1);
  QVERIFY2(w.dialogs.errors[0].contains(QStringLiteral("about 4\u00B710^41 chains, about ")),
           qPrintable(w.dialogs.errors[0]));
  QVERIFY(w.dialogs.errors[0].contains(QStringLiteral(" years at this rate; fix more cards")));
  QVERIFY(!QFile::exists(w.dir.file(QStringLiteral("vkrs_a.log"))));
}

void FullModeTest::sizeShowsBeforeTheFirstChain_data() {
  QTest::addColumn<QString>("tail");
  QTest::addColumn<bool>("bound");
  QTest::newRow("eight any-card rows") << QStringLiteral("?? ?? ?? ?? ?? ?? ?? ??") << false;
  QTest::newRow("one gap") << QStringLiteral("?? ?? ** ?? ??") << false;
  // Two gaps: a chain that fits two layouts is counted for each.
  QTest::newRow("two gaps") << QStringLiteral("?? ** ?? ** ?? ??") << true;
}

void FullModeTest::sizeShowsBeforeTheFirstChain() {
  QFETCH(QString, tail);
  QFETCH(bool, bound);
  Window w;
  const QString plain = w->windowTitle();
  ClickSmallTask(w, tail);
  Control<QComboBox>(w, "ComboBox7")->setEditText(QStringLiteral("Full"));
  QTRY_VERIFY2(SizeTitle(w, plain).hasMatch(), qPrintable(w->windowTitle()));
  const QRegularExpressionMatch size = SizeTitle(w, plain);
  const std::int64_t chains = EnumeratedChains(w, Notation::Ru);
  const std::int64_t shown = size.captured(2).toLongLong();
  QCOMPARE(size.hasCaptured(1), bound);
  // A new window measures its own costs per step and per result for the figure.
  QCOMPARE(size.captured(3), QStringLiteral("about"));
  if (bound) {
    QVERIFY2(shown >= chains, qPrintable(w->windowTitle()));
  } else {
    QCOMPARE(shown, chains);
  }
  // Nothing was dealt or written for it.
  QCOMPARE(ShownCn(w), 0);
  QVERIFY(!QFile::exists(w.dir.file(QStringLiteral("vkrs_a.log"))));
  QVERIFY(!QFile::exists(w.dir.file(QStringLiteral("variants"))));

  // Under way: the share of that size, and the time left.
  QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
  const QRegularExpressionMatch share =
      QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(plain) +
                         QStringLiteral(" \u2014 Full (\\d+\\.\\d) %, ") + kTime +
                         QStringLiteral(" left$"))
          .match(w->windowTitle());
  QVERIFY2(share.hasMatch(), qPrintable(w->windowTitle()));
  QVERIFY(ShownCn(w) > 0);
  QCOMPARE(share.captured(1),
           QString::number(100.0 * static_cast<double>(ShownCn(w)) / static_cast<double>(shown),
                           'f', 1));
}

void FullModeTest::sizeFollowsTheNotationAndGoesWithRandom() {
  Window w;
  auto* gm = Control<QComboBox>(w, "ComboBox7");
  const QString plain = w->windowTitle();
  ClickSmallTask(w, QStringLiteral("?? ?? ?? ?? ?? ?? ?? ??"));
  QCoreApplication::processEvents();
  QCOMPARE(w->windowTitle(), plain);  // "Random" has no size to show
  gm->setEditText(QStringLiteral("Full"));
  QTRY_VERIFY2(SizeTitle(w, plain).hasMatch(), qPrintable(w->windowTitle()));
  // The task translated to the other notation: the same chains.
  Control<QComboBox>(w, "ComboBox9")->setEditText(QStringLiteral("En"));
  QCOMPARE(w->windowTitle(), plain);
  QTRY_VERIFY2(SizeTitle(w, plain).hasMatch(), qPrintable(w->windowTitle()));
  QCOMPARE(SizeTitle(w, plain).captured(2).toLongLong(), EnumeratedChains(w, Notation::En));
  // An incomplete task has no size; "Random" shows none.
  QTest::mouseClick(Control<QPushButton>(w, "Button7"), Qt::LeftButton);
  QCoreApplication::processEvents();
  QCOMPARE(w->windowTitle(), plain);
  ClickSmallTask(w, QStringLiteral("?? ?? ?? ?? ?? ?? ?? ??"));
  QTRY_VERIFY2(SizeTitle(w, plain).hasMatch(), qPrintable(w->windowTitle()));
  gm->setEditText(QStringLiteral("Random"));
  QCoreApplication::processEvents();
  QCOMPARE(w->windowTitle(), plain);
}

// "** Jd Qs 9h": card 34 (Jd) and card 36 (9h) share nothing, so no chain can be a result; the
// title says so as soon as the task is complete, in either mode, and no longer once it changes.
void FullModeTest::hopelessTaskSaysSoInTheTitle() {
  Window w;
  const QString plain = w->windowTitle();
  const QString hopeless =
      plain + QStringLiteral(" \u2014 no chain of this task can fold down to two cards");
  QTest::mouseClick(PaletteAt(w, kGapButton), Qt::LeftButton);
  for (const int card : {14, 6, 30}) {  // Jd, Qs, 9h as deck indices
    QCoreApplication::processEvents();
    QCOMPARE(w->windowTitle(), plain);
    QTest::mouseClick(PaletteAt(w, card + 1), Qt::LeftButton);
  }
  QTRY_COMPARE(w->windowTitle(), hopeless);
  Control<QComboBox>(w, "ComboBox7")->setEditText(QStringLiteral("Full"));
  QTRY_COMPARE(w->windowTitle(), hopeless);
  Control<QComboBox>(w, "ComboBox7")->setEditText(QStringLiteral("Random"));
  QTRY_COMPARE(w->windowTitle(), hopeless);
  // A task that can give results: the plain title again.
  QTest::mouseClick(Control<QPushButton>(w, "Button7"), Qt::LeftButton);
  QTest::mouseClick(PaletteAt(w, kGapButton), Qt::LeftButton);
  QTRY_COMPARE(w->windowTitle(), plain);
}

// A task of 36 fixed cards has one chain: the end message and the title give the figure after a
// label, so that no "1 chains" shows.
void FullModeTest::oneChainEndsInPlainWords() {
  Window w;
  const QString plain = w->windowTitle();
  // A seeded chain that passes the early test, else the task would be hopeless; it folds down
  // to two cards or not, either way.
  CardChain chain;
  Random random(44);
  do {
    InitChain(chain);
    ShuffleChain(chain, random);
  } while (!MayFoldDownToTwo(chain));
  for (int p = 1; p <= kDeckSize; ++p)
    QTest::mouseClick(PaletteAt(w, chain[p] + 1), Qt::LeftButton);
  Control<QComboBox>(w, "ComboBox7")->setEditText(QStringLiteral("Full"));
  for (int k = 0; k < 10 && w.dialogs.errors.isEmpty(); ++k)
    Control<QPushButton>(w, "Button2")->click();
  QCOMPARE(w.dialogs.errors.size(), 1);
  const QString& said = w.dialogs.errors[0];
  QVERIFY2(said.startsWith(EndMessage(*w.form)), qPrintable(said));
  QVERIFY2(said.contains(QStringLiteral("Chains: 1;")), qPrintable(said));
  QVERIFY2(!said.contains(QStringLiteral("1 chains")), qPrintable(said));
  QCOMPARE(w->windowTitle(), plain + QStringLiteral(" \u2014 Full: done, chains dealt: 1"));
}

QTEST_MAIN(FullModeTest)
#include "full_mode_test.moc"
