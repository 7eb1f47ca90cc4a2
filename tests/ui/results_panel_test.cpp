// The result lists: what a seeded step puts into them and into the logs, the click that brings
// one result to the top, and the clearing.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <map>

#include "engine/engine.h"
#include "search/plain_front_end.h"
#include "search/search_step.h"
#include "tests/ui/window_fixture.h"
#include "ui/controls.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// Drives the search window with simulated mouse clicks, then checks its three result lists,
// captions and log files. The seeded test repeats the window's clicks as steps of a windowless
// search and expects equal lines. A result is tied together across the lists by the number before
// the first full stop, so the click tests compare those numbers instead of whole lines. The search
// puts its newest line at the top, whereas a log grows at the end, so lists are reversed before
// they are compared with files.
QStringList Lines(const ResultListBox* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->text(i);
  return out;
}

// A log holds the lines oldest first, as Windows-1251 bytes ended by CR LF.
QByteArray LogOf(const QStringList& newestFirst) {
  QByteArray out;
  // Walking backwards turns top-first into oldest-first: "2. b", "1. a" becomes "1. a", CR LF, "2.
  // b", CR LF. An empty list gives no bytes at all.
  for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
    out += Cp1251Bytes(*it) + "\r\n";
  return out;
}

// Cuts each line at its first full stop and keeps the number as text, so "12. 8h-Xs" gives "12".
// List order is kept.
QStringList Numbers(const ResultListBox* list) {
  QStringList out;
  for (const QString& line : Lines(list)) out << line.section(QLatin1Char('.'), 0, 0);
  return out;
}

// The row is an index into the whole list, not into the lines in view. The click goes to the
// viewport because that is the widget whose coordinates the line's rectangle uses.
void ClickLine(ResultListBox* list, int row, Qt::MouseButton button = Qt::LeftButton) {
  const QPoint at = list->LineRect(row).center();
  QTest::mouseClick(list->viewport(), button, {}, at);
}

}  // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data supplies the rows
// for its namesake. Each test builds its own window, so no lists or logs carry over.
class ResultsPanelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void seededStepsFillListsAndLogs();
  void clickBringsAResultToTheTop_data();
  void clickBringsAResultToTheTop();
  void clearResultsKeepsTheLogs();
  void scrolledListsFindTheLineUnderTheMouse();
};

void ResultsPanelTest::seededStepsFillListsAndLogs() {
  constexpr std::uint64_t kSeed = 20240611;
  Window w(kSeed);
  ClickPalette(*w.form, {U("Тб"), U("**")});
  Control<QComboBox>(w, "ComboBox1")
      ->setEditText(QStringLiteral("8"));  // some results pass, some do not
  QTest::mouseClick(Control<QCheckBox>(w, "CheckBox1"), Qt::LeftButton);  // "all" ticked as well
  // Counts the clicks so that the replay below can take exactly as many steps.
  int steps = 0;
  // Goes on until at least two results have passed the filter and at least one has not. With 2
  // filtered of 2 found it continues, with 2 of 3 it stops; otherwise the filtered log could not
  // be told from the full one.
  while (Control<ResultListBox>(w, "ListBox3")->count() < 2 ||
         Control<ResultListBox>(w, "ListBox3")->count() ==
             Control<ResultListBox>(w, "ListBox1")->count()) {
    QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
    QVERIFY(++steps < 2000);
  }

  // The same steps under the same seed, without the window.
  ScratchWorkingDir elsewhere;
  // Both sides need the same seed, notation and settings, or their random choices and texts could
  // differ.
  Engine engine(kSeed);
  engine.SetNotation(Notation::Ru);
  PlainFrontEnd plain;
  // The windowless front end takes Windows-1251 bytes, so the card name is spelled as byte
  // escapes. Edit1 and ComboBox1 repeat what was entered above; the other values have to match
  // what the window already holds.
  plain.texts = {{Setting::Edit1, "\xD2\xE1 ** "},  // Тб **
                 {Setting::ComboBox1, "8"},         {Setting::ComboBox2, "250000"},
                 {Setting::ComboBox3, "3n"},        {Setting::ComboBox4, "1"},
                 {Setting::ComboBox5, "undefined"}, {Setting::ComboBox6, "N/A"},
                 {Setting::ComboBox8, "One"}};
  plain.ticks = {{Check::CheckBox1, true}, {Check::CheckBox2, true}, {Check::CheckBox3, true}};
  Search search(engine, plain);
  for (int i = 0; i < steps; ++i) search.SearchStep();

  // The order matters: position k here is compared with list k of the windowless front end.
  const QList<ResultListBox*> lists{Control<ResultListBox>(w, "ListBox1"),
                                    Control<ResultListBox>(w, "ListBox2"),
                                    Control<ResultListBox>(w, "ListBox3")};
  for (int k = 0; k < 3; ++k) {
    QStringList expected;
    for (const std::string& line : plain.lists[static_cast<std::size_t>(k)])
      expected << FromCp1251Bytes(line);
    QCOMPARE(Lines(lists[k]), expected);
  }
  // Windows-1251 shown as Cyrillic.
  QVERIFY(Control<ResultListBox>(w, "ListBox1")->text(0).contains(U("Тб")));
  QCOMPARE(w->Session().TriedCount(), search.TriedCount());
  QCOMPARE(ResultCaptions(w), CountedCaptions(w));

  // The logs are compared byte for byte while the lists are still in search order; a click on a
  // result beforehand would reorder the lines.
  QCOMPARE(ReadBytes(w.dir.file(QStringLiteral("vkrs_a.log"))),
           LogOf(Lines(Control<ResultListBox>(w, "ListBox1"))));
  QCOMPARE(ReadBytes(w.dir.file(QStringLiteral("vkrf_a.log"))),
           LogOf(Lines(Control<ResultListBox>(w, "ListBox2"))));
  QCOMPARE(ReadBytes(w.dir.file(QStringLiteral("vkrf_f.log"))),
           LogOf(Lines(Control<ResultListBox>(w, "ListBox3"))));
  // The filtered chain lines are those whose fold line passed.
  QStringList passedChains;
  // No list shows the filtered chains, so they are rebuilt by number. If ListBox1 has 3, 2, 1 and
  // ListBox3 has 3, 1, chains 3 and 1 are kept, still newest first.
  for (const QString& chain : Lines(Control<ResultListBox>(w, "ListBox1")))
    if (Numbers(Control<ResultListBox>(w, "ListBox3"))
            .contains(chain.section(QLatin1Char('.'), 0, 0)))
      passedChains << chain;
  QCOMPARE(ReadBytes(w.dir.file(QStringLiteral("vkrs_f.log"))), LogOf(passedChains));
}

void ResultsPanelTest::clickBringsAResultToTheTop_data() {
  QTest::addColumn<QStringList>("numbers1");  // results in ListBox1 and ListBox2, top first
  QTest::addColumn<QStringList>("numbers3");
  QTest::addColumn<QString>("clicks");  // "list:row:button" separated by spaces
  QTest::addColumn<QStringList>("after1");
  QTest::addColumn<QStringList>("after2");
  QTest::addColumn<QStringList>("after3");
  // Result 2 stands for one that failed the filter: it is in the first two lists but not in
  // ListBox3.
  const QStringList three{"3", "2", "1"}, passed{"3", "1"};
  // Row 2 of ListBox2 is result 1. It goes to the top wherever it is listed and the others keep
  // their order: 3, 2, 1 becomes 1, 3, 2, and 3, 1 becomes 1, 3.
  QTest::newRow("fold line of result 1") << three << passed << "2:2:L" << QStringList{"1", "3", "2"}
                                         << QStringList{"1", "3", "2"} << QStringList{"1", "3"};
  // Rows refer to the order left by the click before. After the first click ListBox1 reads 1, 3,
  // 2, so row 2 is result 2; ListBox3 lacks it and stays 1, 3.
  QTest::newRow("then chain line of result 2")
      << three << passed << "2:2:L 1:2:L" << QStringList{"2", "1", "3"}
      << QStringList{"2", "1", "3"} << QStringList{"1", "3"};
  QTest::newRow("filtered line") << three << passed << "3:1:L" << QStringList{"1", "3", "2"}
                                 << QStringList{"1", "3", "2"} << QStringList{"1", "3"};
  QTest::newRow("top line still moves the others")
      << QStringList{"2", "3", "1"} << passed << "1:0:L" << QStringList{"2", "3", "1"}
      << QStringList{"2", "3", "1"} << passed;
  QTest::newRow("right button") << three << passed << "2:2:R" << three << three << passed;
  QTest::newRow("middle button") << three << passed << "1:1:M" << three << three << passed;
  QTest::newRow("below the last line") << three << passed << "1:-1:L" << three << three << passed;
  // Result 12 is clicked while result 1 stands above it. Matching on the first digit alone would
  // find result 1 and leave the order at 1, 12, 2.
  QTest::newRow("1. is not 12.") << QStringList{"1", "12", "2"} << QStringList{"12", "1"} << "1:1:L"
                                 << QStringList{"12", "1", "2"} << QStringList{"12", "1", "2"}
                                 << QStringList{"12", "1"};
}

void ResultsPanelTest::clickBringsAResultToTheTop() {
  QFETCH(QStringList, numbers1);
  QFETCH(QStringList, numbers3);
  QFETCH(QString, clicks);
  QFETCH(QStringList, after1);
  QFETCH(QStringList, after2);
  QFETCH(QStringList, after3);
  Window w;
  auto* listBox1 = Control<ResultListBox>(w, "ListBox1");
  auto* listBox2 = Control<ResultListBox>(w, "ListBox2");
  auto* listBox3 = Control<ResultListBox>(w, "ListBox3");
  // Lines as the search writes them: the number, ". ", then the line.
  for (const QString& n : numbers1) {
    // Inserting at the count appends, so the table's numbers end up top first as written.
    listBox1->InsertLine(listBox1->count(), n + QStringLiteral(". <6s7s><8s9s>"));
    listBox2->InsertLine(listBox2->count(), n + QStringLiteral(". 8h-Xs  //  EFL=1"));
  }
  for (const QString& n : numbers3)
    listBox3->InsertLine(listBox3->count(), n + QStringLiteral(". 8h-Xs  //  EFL=1"));
  const QList<ResultListBox*> lists{listBox1, listBox2, listBox3};
  for (const QString& click : clicks.split(QLatin1Char(' '))) {
    const QStringList part = click.split(QLatin1Char(':'));
    // Lists are numbered from 1 in the table but from 0 here.
    ResultListBox* list = lists[part[0].toInt() - 1];
    const Qt::MouseButton button = part[2] == QLatin1String("L")   ? Qt::LeftButton
                                   : part[2] == QLatin1String("R") ? Qt::RightButton
                                                                   : Qt::MiddleButton;
    // A negative row means a click 10 pixels under the last line, where the viewport is empty. It
    // must change nothing.
    if (part[1].toInt() < 0) {
      const QRect last = list->LineRect(list->count() - 1);
      QTest::mouseClick(list->viewport(), button, {},
                        QPoint(last.center().x(), last.bottom() + 10));
    } else {
      ClickLine(list, part[1].toInt(), button);
    }
  }
  QCOMPARE(Numbers(listBox1), after1);
  QCOMPARE(Numbers(listBox2), after2);
  QCOMPARE(Numbers(listBox3), after3);
}

void ResultsPanelTest::clearResultsKeepsTheLogs() {
  Window w(5);
  ClickPalette(*w.form, {U("**")});
  Control<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("36"));
  // Waits for a filtered result, not just any result, because the log read next receives lines
  // from ListBox3.
  while (Control<ResultListBox>(w, "ListBox3")->count() == 0)
    QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
  const QByteArray log = ReadBytes(w.dir.file(QStringLiteral("vkrf_f.log")));
  // Without this check, two empty logs would compare equal below and prove nothing.
  QVERIFY(!log.isEmpty());
  QTest::mouseClick(Control<QPushButton>(w, "Button6"), Qt::LeftButton);
  for (const ResultListBox* l :
       {Control<ResultListBox>(w, "ListBox1"), Control<ResultListBox>(w, "ListBox2"),
        Control<ResultListBox>(w, "ListBox3")})
    QCOMPARE(l->count(), 0);
  QCOMPARE(Control<QGroupBox>(w, "GroupBox3")->title(), QStringLiteral("Results / CN : 0 / 0"));
  QCOMPARE(Control<QGroupBox>(w, "GroupBox4")->title(), QStringLiteral("RFs : 0"));
  QCOMPARE(Control<QGroupBox>(w, "GroupBox5")->title(), QStringLiteral("filtered RFs : 0"));
  QCOMPARE(w->Session().TriedCount(), 0);
  QCOMPARE(ReadBytes(w.dir.file(QStringLiteral("vkrf_f.log"))), log);
  // Numbering starts again at 1.
  while (Control<ResultListBox>(w, "ListBox1")->count() == 0)
    QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
  // The loop stops at the first result listed since the clearing. The full stop and space in the
  // prefix keep "10. " or "12. " from matching.
  QVERIFY(Control<ResultListBox>(w, "ListBox1")->text(0).startsWith(QLatin1String("1. ")));
}

void ResultsPanelTest::scrolledListsFindTheLineUnderTheMouse() {
  Window w;
  auto* listBox1 = Control<ResultListBox>(w, "ListBox1");
  auto* listBox2 = Control<ResultListBox>(w, "ListBox2");
  // Inserting at row 0 leaves 40 at the top and 1 at the bottom, the order a search produces.
  for (int n = 1; n <= 40; ++n) {
    listBox1->InsertLine(0, QStringLiteral("%1. chain").arg(n));
    listBox2->InsertLine(0, QStringLiteral("%1. fold").arg(n));
  }
  ClickLine(listBox1, 0);
  QCOMPARE(listBox1->currentRow(), 0);
  listBox1->InsertLine(0, QStringLiteral("41. chain"));
  QCOMPARE(listBox1->currentRow(),
           1);  // the selection stays with its line
  // Scrolled to the end, the lines in view are the oldest.
  listBox2->verticalScrollBar()->setValue(listBox2->verticalScrollBar()->maximum());
  const int last = listBox2->count() - 1;
  // Row 39 is result 1. If the scroll offset were ignored when the click is resolved, a newer
  // result would come to the top instead.
  ClickLine(listBox2, last);
  QCOMPARE(listBox2->text(0), QStringLiteral("1. fold"));
  QCOMPARE(listBox1->text(0), QStringLiteral("1. chain"));
  QCOMPARE(listBox2->text(1), QStringLiteral("40. fold"));
  // A point left of the viewport belongs to no row, even at the height of a line.
  QCOMPARE(listBox2->RowAt(QPoint(-1, 0)), -1);
}

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(ResultsPanelTest)
#include "results_panel_test.moc"
