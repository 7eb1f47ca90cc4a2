// The main window at start-up and while a task is composed with the palette and the task box.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QtTest>

#include "engine/version.h"
#include "tests/ui/window_fixture.h"
#include "ui/about_window.h"
#include "ui/controls.h"
#include "ui/progress_window.h"
#include "ui/scale.h"

using namespace velkor;
using namespace velkor::testing;

// Qt Test calls a slot's _data partner first and then runs the slot once for each row. Each run
// builds its own Window, so no row depends on what an earlier one clicked.
class MainWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void startUpControls_data();
  void startUpControls();
  void startUpWindow();
  void paletteGeometry_data();
  void paletteGeometry();
  void paletteClicks_data();
  void paletteClicks();
  void deleteSelected_data();
  void deleteSelected();
  void deleteSelectedButtonFollowsTheMouseSelection();
  void clearTask();
  void focusKeepsTheSelection();
};

namespace {

// Joins the entries with '|' so that a single QString in a row can describe a whole combo box. A
// box without entries gives an empty string, which is what the ComboBox6 row expects.
QString Items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out.join(QLatin1Char('|'));
}

// Both ends are included: Range(2, 36) gives "2|3|...|36", 35 entries in the same form as Items.
QString Range(int from, int to) {
  QStringList out;
  for (int n = from; n <= to; ++n) out << QString::number(n);
  return out.join(QLatin1Char('|'));
}

}  // namespace

void MainWindowTest::startUpControls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("property");  // a Qt property, or "items" of a combo box
  QTest::addColumn<QVariant>("expected");
  // The tag is built from both names, such as "Edit1.readOnly", so a failing row tells which
  // control and property differ.
  auto row = [](const char* name, const char* property, const QVariant& v) {
    QTest::addRow("%s.%s", name, property)
        << QString::fromLatin1(name) << QString::fromLatin1(property) << v;
  };
  row("Form1", "windowTitle", QStringLiteral("Velkor calculator v") + QLatin1String(kVersion));
  row("GroupBox1", "title", QStringLiteral("Cards"));
  row("GroupBox2", "title", QStringLiteral("Task (L=0/36)"));
  row("Edit1", "text", QString());
  row("Edit1", "readOnly", true);
  row("Button1", "text", QStringLiteral("delete selected"));
  row("Button1", "enabled", false);
  row("Button4", "text", QStringLiteral("Save"));
  row("Button4", "enabled", true);
  row("Button3", "text", QStringLiteral("Open"));
  row("Button3", "enabled", true);
  row("Button2", "text", QStringLiteral("step"));
  row("Button2", "enabled", false);
  row("Button5", "text", QStringLiteral("Run"));
  row("Button5", "enabled", false);
  row("Button7", "text", QStringLiteral("Clear Task"));
  row("Button7", "enabled", true);
  // Qt reads a single '&' in a title as a shortcut mark and draws "&&" as one ampersand. The
  // property returns the raw text, hence both characters here.
  row("GroupBox6", "title", QStringLiteral("Settings && Controls"));
  row("Label7", "text", QStringLiteral("GM:"));
  row("ComboBox7", "items", QStringLiteral("Random|Full"));
  row("ComboBox7", "currentText", QStringLiteral("Random"));
  row("ComboBox7", "enabled", true);
  row("Label8", "text", QStringLiteral("RV:"));
  row("ComboBox8", "items", QStringLiteral("One|Many"));
  row("ComboBox8", "currentText", QStringLiteral("One"));
  row("Label5", "text", QStringLiteral("Defs:"));
  row("ComboBox9", "items", QStringLiteral("Ru|En"));
  row("ComboBox9", "currentText", QStringLiteral("Ru"));
  row("Button8", "text", QStringLiteral("Help"));
  row("GroupBox9", "title", QStringLiteral("Filtering threshold "));
  row("Label1", "text", QStringLiteral("L(F) <="));
  row("ComboBox1", "items", Range(2, 36));
  row("ComboBox1", "currentText", QStringLiteral("8"));
  row("Label4", "text", QStringLiteral("EFL>="));
  row("ComboBox4", "items", Range(1, 35));
  row("ComboBox4", "currentText", QStringLiteral("1"));
  row("Label2", "text", QStringLiteral("CSI >="));
  row("ComboBox3", "items", QStringLiteral("3n|1Y 2n|2Y 1n|3Y"));
  row("ComboBox3", "currentText", QStringLiteral("3n"));
  row("GroupBox7", "title", QStringLiteral("Power transit is"));
  row("ComboBox5", "items", QStringLiteral("undefined|a card|at position"));
  row("ComboBox5", "currentText", QStringLiteral("undefined"));
  row("ComboBox6", "items", QString());
  // The box has no entries, yet it shows a text. That works because it is editable, which
  // startUpControls also checks for each "items" row.
  row("ComboBox6", "currentText", QStringLiteral("N/A"));
  row("ComboBox6", "enabled", false);
  row("GroupBox3", "title", QStringLiteral("Results / CN : 0 / 0"));
  row("ListBox1", "count", 0);
  row("CheckBox3", "text", QStringLiteral("Clear at CN >"));
  row("CheckBox3", "checked", true);
  row("ComboBox2", "items", QStringLiteral("50000|100000|250000|500000"));
  row("ComboBox2", "currentText", QStringLiteral("250000"));
  row("Label3", "text", QStringLiteral("Autosave:"));
  row("CheckBox1", "text", QStringLiteral("all"));
  row("CheckBox1", "checked", false);
  row("CheckBox2", "text", QStringLiteral("filtered"));
  row("CheckBox2", "checked", true);
  row("Button6", "text", QStringLiteral("Clear Results"));
  row("Button6", "enabled", true);
  row("GroupBox4", "title", QStringLiteral("RFs : 0"));
  row("ListBox2", "count", 0);
  row("GroupBox5", "title", QStringLiteral("filtered RFs : 0"));
  row("ListBox3", "count", 0);
  row("Timer1", "interval", 0);    // back to back
  row("Timer1", "active", false);  // ticks only in Run mode
  // The expected value is the name used for the lookup, so these rows check only that the four
  // controls exist.
  for (const char* name : {"Panel1", "Panel2", "Splitter1", "Splitter2"})
    row(name, "objectName", QString::fromLatin1(name));
}

void MainWindowTest::startUpControls() {
  QFETCH(QString, name);
  QFETCH(QString, property);
  QFETCH(QVariant, expected);
  Window w;
  // Form1 is the window itself and not one of its own children, so it comes from the fixture
  // instead of the lookup by name.
  QObject* control =
      name == QLatin1String("Form1") ? w.form.get() : Control<QObject>(*w.form, name);
  // "items" is not a Qt property, so it is handled apart. The cast gives null for a control that
  // is not a combo box, and the row then fails instead of crashing.
  if (property == QLatin1String("items")) {
    auto* box = qobject_cast<QComboBox*>(control);
    QVERIFY(box != nullptr);
    QVERIFY(box->isEditable());
    QCOMPARE(Items(box), expected.toString());
  } else {
    // property() returns an invalid QVariant for a property the object lacks, so a misspelt
    // property name fails the comparison and does not slip through.
    QCOMPARE(control->property(qPrintable(property)), expected);
  }
}

namespace {

// The designed rectangle at the window's scale, give or take the pixel that rounding moves an edge.
bool Near(const QRect& actual, const QRect& designed, double f) {
  // Edges are compared, not sizes, so the width may be off by two when both sides move. With a
  // wanted rectangle of QRect(1, 1, 288, 135) the right edge is 288, and an actual left of 2 with
  // a right of 287 passes although its width is 286.
  const QRect want = Scaled(designed, f);
  return std::abs(actual.left() - want.left()) <= 1 && std::abs(actual.top() - want.top()) <= 1 &&
         std::abs(actual.right() - want.right()) <= 1 &&
         std::abs(actual.bottom() - want.bottom()) <= 1;
}

// It has to be a macro: QVERIFY2 returns from the function it stands in and reports that line,
// which must be the test slot. The widget argument is repeated in the body, so pass only
// expressions that are harmless to evaluate again, such as a Control lookup.
#define QVERIFY_NEAR(widget, designed, f)                                                          \
  QVERIFY2(Near((widget)->geometry(), designed, f), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5") \
                                                                   .arg((widget)->objectName())    \
                                                                   .arg((widget)->x())             \
                                                                   .arg((widget)->y())             \
                                                                   .arg((widget)->width())         \
                                                                   .arg((widget)->height())))

}  // namespace

// Works through one window in stages: the state at start-up, the designed layout, a larger window,
// and a moved splitter. The order matters, because each later stage measures against the size that
// the one before it left.
void MainWindowTest::startUpWindow() {
  Window w;
  auto* button6 = Control<QPushButton>(w, "Button6");
  auto* button7 = Control<QPushButton>(w, "Button7");
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  auto* form2 = Control<TForm2>(w, "Form2");
  auto* form3 = Control<TForm3>(w, "Form3");
  auto* groupBox5 = Control<QGroupBox>(w, "GroupBox5");
  auto* listBox1 = Control<ResultListBox>(w, "ListBox1");
  auto* panel1 = Control<QFrame>(w, "Panel1");
  auto* groupBox3 = Control<QGroupBox>(w, "GroupBox3");
  auto* splitter1 = Control<QSplitter>(w, "Splitter1");
  const double f = w->Scale();
  QVERIFY(f >= 1.0);
  // The designed size at the window's scale, as far as the screen has room for it.
  const QSize designed = Scaled(QSize(619, 381), f);
  // boundedTo takes the smaller width and the smaller height separately. At scale 2 the design is
  // 1238x762; where only 1024x700 is available, the window must be 1024x700.
  QCOMPARE(w->size(), designed.boundedTo(w->screen()->availableGeometry().size()));
  QCOMPARE(w->PaletteCount(), 51);
  QVERIFY(DisabledCaptions(*w.form).isEmpty());
  QVERIFY(!w->Running());
  QCOMPARE(w->Session().FoundCount(), 0);
  QCOMPARE(w->Session().TriedCount(), 0);
  QVERIFY(!w->Session().LayoutsReady());
  // Both secondary windows can be looked up from the start, so their existence says nothing about
  // being shown; visibility has to be checked separately.
  QVERIFY(!form2->isVisible());
  QVERIFY(!form3->isVisible());
  // Designed places inside the resizable window.
  w->resize(designed);
  // The resize above is needed because the start-up size may have been cut to fit the screen.
  // geometry() is relative to the parent widget, so each rectangle is in its own parent's
  // coordinates.
  QVERIFY_NEAR(panel1, QRect(0, 0, 619, 193), f);
  QVERIFY_NEAR(Control<QGroupBox>(w, "GroupBox1"), QRect(1, 1, 288, 135), f);
  QVERIFY_NEAR(Control<QGroupBox>(w, "GroupBox2"), QRect(1, 136, 617, 56), f);
  QVERIFY_NEAR(edit1, QRect(7, 13, 602, 21), f);
  QVERIFY_NEAR(button7, QRect(538, 39, 72, 14), f);
  QVERIFY(std::abs(groupBox3->height() - Scaled(84, f)) <= 1);
  QVERIFY(std::abs(groupBox5->width() - Scaled(290, f)) <= 1);
  // A larger window: anchored controls follow their sides, the results get the room.
  const QSize more(381, 219);
  // The extra size is in plain pixels, not scaled, so the differences below hold at any scale. At
  // scale 1 the window becomes 1000x600.
  w->resize(designed + more);
  QVERIFY(std::abs(panel1->height() - Scaled(193, f)) <= 1);
  // Edit1 stretches with the window while Button7 keeps its size and moves. Taking the extra width
  // off the right edge of one, and off the position of the other, must give back the designed
  // rectangles. At scale 1 Edit1 is 983 wide, and 983 - 381 = 602.
  QVERIFY(Near(edit1->geometry().adjusted(0, 0, -more.width(), 0), QRect(7, 13, 602, 21), f));
  QVERIFY(Near(button7->geometry().translated(-more.width(), 0), QRect(538, 39, 72, 14), f));
  QVERIFY(std::abs(Control<QPushButton>(w, "Button8")->x() - more.width() - Scaled(272, f)) <= 1);
  QVERIFY(std::abs(groupBox3->height() - Scaled(84, f)) <= 1);
  QVERIFY(std::abs(groupBox5->width() - Scaled(290, f)) <= 1);
  // GroupBox4 gets whatever GroupBox3 and the handle leave. All terms are live sizes from the same
  // layout, so no rounding tolerance is needed.
  QCOMPARE(Control<QGroupBox>(w, "GroupBox4")->height(),
           splitter1->height() - groupBox3->height() - splitter1->handleWidth());
  // Splitter1 gives GroupBox3 more height; its list and bottom row follow.
  const int listHeight = listBox1->height();
  const int buttonTop = button6->y();
  const int taller = groupBox3->height() + 50;
  // The two sizes add up to the splitter's height less its handle. With any other sum QSplitter
  // would share out the difference, and GroupBox3 would not get exactly the 50 extra pixels
  // checked below.
  splitter1->setSizes({taller, splitter1->height() - taller - splitter1->handleWidth()});
  QCOMPARE(groupBox3->height(), taller);
  QCOMPARE(listBox1->height(), listHeight + 50);
  QCOMPARE(button6->y(), buttonTop + 50);
}

// Indexes start at 1. Cards fill four rows of nine, 24 pixels apart across and 20 down: index 23
// is the fifth in the third row, so x = 8 + 4 * 24 = 104 and y = 16 + 2 * 20 = 56. Then come the
// rank wildcards 37 to 45, the suit wildcards 46 to 49, the any-card button 50 and the gap 51.
void MainWindowTest::paletteGeometry_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QPoint>("topLeft");
  QTest::addColumn<bool>("bold");
  QTest::newRow("first card") << 1 << U("6п") << QPoint(8, 16) << true;
  QTest::newRow("ace of spades") << 9 << U("Тп") << QPoint(200, 16) << true;
  QTest::newRow("six of diamonds") << 10 << U("6б") << QPoint(8, 36) << true;
  QTest::newRow("ten of clubs") << 23 << U("Xк") << QPoint(104, 56) << true;
  QTest::newRow("ace of hearts") << 36 << U("Тч") << QPoint(200, 76) << true;
  QTest::newRow("rank six") << 37 << U("6?") << QPoint(8, 112) << false;
  QTest::newRow("rank ace") << 45 << U("Т?") << QPoint(200, 112) << false;
  QTest::newRow("suit spades") << 46 << U("?п") << QPoint(252, 16) << false;
  QTest::newRow("suit hearts") << 49 << U("?ч") << QPoint(252, 76) << false;
  QTest::newRow("any card") << 50 << U("??") << QPoint(232, 104) << false;
  QTest::newRow("gap") << 51 << U("**") << QPoint(256, 104) << false;
}

void MainWindowTest::paletteGeometry() {
  QFETCH(int, index);
  QFETCH(QString, caption);
  QFETCH(QPoint, topLeft);
  QFETCH(bool, bold);
  Window w;
  QPushButton* b = PaletteAt(w, index);
  QCOMPARE(b->text(), caption);
  // Inside "Cards", at the designed place of the window's client area.
  QCOMPARE(b->parentWidget(), Control<QGroupBox>(w, "GroupBox1"));
  // The button's own position is relative to GroupBox1, so its corner is mapped to the window
  // before comparing. Unlike QVERIFY_NEAR this allows no rounding difference.
  QCOMPARE(QRect(b->mapTo(w.form.get(), QPoint(0, 0)), b->size()),
           Scaled(QRect(topLeft, QSize(24, 16)), w->Scale()));
  QCOMPARE(b->font().bold(), bold);
  QVERIFY(b->isVisible());
}

void MainWindowTest::paletteClicks_data() {
  QTest::addColumn<QStringList>("clicks");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QStringList>("disabled");  // {"all"} for every button
  QTest::addColumn<bool>("stepAndRun");
  // The buttons expected to go off together once four sixes are used up, whether by named cards or
  // by wildcards: the four cards and the rank wildcard itself.
  const QStringList sixes{U("6п"), U("6б"), U("6к"), U("6ч"), U("6?")};
  QStringList spades;
  for (const char* r : {"6", "7", "8", "9", "X", "В", "Д", "К", "Т"}) spades << U(r) + U("п");
  QTest::newRow("one card") << QStringList{U("Тб")} << U("Тб ") << "Task (L=1/36)"
                            << QStringList{U("Тб")} << false;
  QTest::newRow("four sixes wildcards")
      << QStringList{U("Тб"), U("6?"), U("6?"), U("6?"), U("6?")} << U("Тб 6? 6? 6? 6? ")
      << "Task (L=5/36)" << (QStringList{U("Тб")} + sixes) << false;
  QTest::newRow("three wildcards after a six")
      << QStringList{U("6п"), U("6?"), U("6?"), U("6?")} << U("6п 6? 6? 6? ") << "Task (L=4/36)"
      << sixes << false;
  // One named six and two wildcards take three of the four sixes. One is still free, so only the
  // card that was named goes off.
  QTest::newRow("wildcard below free") << QStringList{U("6п"), U("6?"), U("6?")} << U("6п 6? 6? ")
                                       << "Task (L=3/36)" << QStringList{U("6п")} << false;
  QTest::newRow("all sixes") << QStringList{U("6п"), U("6б"), U("6к"), U("6ч")} << U("6п 6б 6к 6ч ")
                             << "Task (L=4/36)" << sixes << false;
  QStringList nineSpades;
  for (int i = 0; i < 9; ++i) nineSpades << U("?п");
  // join() puts spaces only between the codes, but each slot in the task text ends with one, hence
  // the extra space. Nine wildcards use up the suit, so all nine spades and the suit wildcard go
  // off.
  QTest::newRow("nine spade wildcards")
      << nineSpades << nineSpades.join(QLatin1Char(' ')) + " "
      << "Task (L=9/36)" << (spades + QStringList{U("?п")}) << false;
  // A gap brings the length to 36 at once, which enables step and Run even with a single card
  // named. The gap button goes off, so a second gap cannot directly follow.
  QTest::newRow("gap at the end") << QStringList{U("6п"), U("**")} << U("6п ** ")
                                  << "Task (L=36/36)" << QStringList{U("6п"), U("**")} << true;
  // With a card placed after it, the gap button is available again, so a task can hold more than
  // one gap.
  QTest::newRow("card after gap") << QStringList{U("6п"), U("**"), U("7б")} << U("6п ** 7б ")
                                  << "Task (L=36/36)" << QStringList{U("6п"), U("7б")} << true;
  QTest::newRow("gap alone") << QStringList{U("**")} << U("** ") << "Task (L=36/36)"
                             << QStringList{U("**")} << true;
  QStringList any35, any36;
  // The first 35 rounds fill any35 and the last one puts a single code into any36; the line below
  // then joins them into the full 36. The two rows sit on either side of the limit: at 35 nothing
  // is disabled and Run is off, at 36 it is the reverse.
  for (int i = 0; i < 36; ++i) (i < 35 ? any35 : any36) << U("??");
  any36 = any35 + any36;
  QTest::newRow("any card 35 times") << any35 << any35.join(QLatin1Char(' ')) + " "
                                     << "Task (L=35/36)" << QStringList{} << false;
  QTest::newRow("any card 36 times")
      << any36 << any36.join(QLatin1Char(' ')) + " "
      << "Task (L=36/36)" << QStringList{QStringLiteral("all")} << true;
}

void MainWindowTest::paletteClicks() {
  QFETCH(QStringList, clicks);
  QFETCH(QString, text);
  QFETCH(QString, caption);
  QFETCH(QStringList, disabled);
  QFETCH(bool, stepAndRun);
  Window w;
  ClickPalette(*w.form, clicks);
  QCOMPARE(Control<TaskEdit>(w, "Edit1")->text(), text);
  QCOMPARE(Control<QGroupBox>(w, "GroupBox2")->title(), caption);
  // QStringList comparison depends on order, so the expected captions are sorted and the rows may
  // list them in any order.
  disabled.sort();
  QCOMPARE(DisabledCaptions(*w.form),
           disabled == QStringList{QStringLiteral("all")} ? AllCaptions(*w.form) : disabled);
  QCOMPARE(Control<QPushButton>(w, "Button2")->isEnabled(), stepAndRun);
  QCOMPARE(Control<QPushButton>(w, "Button5")->isEnabled(), stepAndRun);
  // The box shows the Windows-1251 task that the search reads.
  QCOMPARE(QByteArray::fromStdString(w->Editor().Task()), Cp1251Bytes(text));
  // Even a complete task only makes step and Run available; composing it must not prepare any
  // layouts.
  QVERIFY(!w->Session().LayoutsReady());
}

// Each slot takes three characters, a two-character code and a space, so with three cards the
// slots cover 1 to 3, 4 to 6 and 7 to 9. Selecting either character of a code removes the whole
// slot, while selecting only its space removes nothing.
void MainWindowTest::deleteSelected_data() {
  QTest::addColumn<QStringList>("clicks");
  QTest::addColumn<int>("start");  // 1-based
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QStringList>("disabled");
  QTest::addColumn<bool>("stepAndRun");
  const QStringList three{U("6п"), U("7б"), U("8к")};
  QTest::newRow("one suit character") << three << 5 << 1 << U("6п 8к ") << "Task (L=2/36)"
                                      << QStringList{U("6п"), U("8к")} << false;
  // Characters 2 to 4 are the suit of the first card, a space and the rank of the second, so both
  // slots go and only the third is left.
  QTest::newRow("across a space") << three << 2 << 3 << U("8к ") << "Task (L=1/36)"
                                  << QStringList{U("8к")} << false;
  // Characters 6 to 9 begin with the space of the second slot, which does not count as touching
  // it, so only the third is removed.
  QTest::newRow("last slot from its space") << three << 6 << 4 << U("6п 7б ") << "Task (L=2/36)"
                                            << QStringList{U("6п"), U("7б")} << false;
  QTest::newRow("half codes at both ends")
      << three << 4 << 4 << U("6п ") << "Task (L=1/36)" << QStringList{U("6п")} << false;
  QTest::newRow("only a space") << three << 3 << 1 << U("6п 7б 8к ") << "Task (L=3/36)"
                                << QStringList{U("6п"), U("7б"), U("8к")} << false;
  QTest::newRow("everything") << three << 1 << 9 << QString() << "Task (L=0/36)" << QStringList{}
                              << false;
  const QStringList gapped{U("6п"), U("**"), U("7б")};
  // Removing the gap takes the length from 36 back to the two named cards, so step and Run must go
  // off again.
  QTest::newRow("the gap") << gapped << 4 << 2 << U("6п 7б ") << "Task (L=2/36)"
                           << QStringList{U("6п"), U("7б")} << false;
  // The text ends up the same as in the clicked "gap at the end" row, but here the gap button is
  // expected to stay enabled.
  QTest::newRow("card after the gap")
      << gapped << 7 << 2 << U("6п ** ") << "Task (L=36/36)" << QStringList{U("6п")} << true;
}

void MainWindowTest::deleteSelected() {
  QFETCH(QStringList, clicks);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(QString, text);
  QFETCH(QString, caption);
  QFETCH(QStringList, disabled);
  QFETCH(bool, stepAndRun);
  Window w;
  auto* button1 = Control<QPushButton>(w, "Button1");
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  ClickPalette(*w.form, clicks);
  DragSelect(edit1, start - 1, length);
  // The selection is made by dragging over pixels, so it is checked first; a drag that landed one
  // character off would otherwise look like a fault in the deletion. Rows count from 1, the edit
  // box from 0.
  QCOMPARE(edit1->selectionStart(), start - 1);
  QCOMPARE(edit1->selectedText().size(), length);
  QVERIFY(button1->isEnabled());
  QTest::mouseClick(button1, Qt::LeftButton);
  QCOMPARE(edit1->text(), text);
  QCOMPARE(Control<QGroupBox>(w, "GroupBox2")->title(), caption);
  disabled.sort();
  QCOMPARE(DisabledCaptions(*w.form), disabled);
  QCOMPARE(Control<QPushButton>(w, "Button2")->isEnabled(), stepAndRun);
  QCOMPARE(Control<QPushButton>(w, "Button5")->isEnabled(), stepAndRun);
  // The button goes off after any click, including the "only a space" row where nothing was
  // removed.
  QVERIFY(!button1->isEnabled());
}

void MainWindowTest::deleteSelectedButtonFollowsTheMouseSelection() {
  Window w;
  auto* button1 = Control<QPushButton>(w, "Button1");
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  ClickPalette(*w.form, {U("6п"), U("7б")});
  DragSelect(edit1, 0, 2);
  QVERIFY(button1->isEnabled());
  // A click without dragging leaves no selection.
  const int y = edit1->height() / 2;
  QTest::mouseClick(edit1, Qt::LeftButton, {}, QPoint(BoundaryX(edit1, 1), y));
  QVERIFY(!edit1->hasSelectedText());
  QVERIFY(!button1->isEnabled());
  // The keyboard selects, but leaves the button alone.
  edit1->setFocus();
  // Shift+End selects from the cursor, which the click above has just placed, to the end of the
  // text.
  QTest::keyClick(edit1, Qt::Key_End, Qt::ShiftModifier);
  QVERIFY(edit1->hasSelectedText());
  QVERIFY(!button1->isEnabled());
  // The task box takes no typing.
  QTest::keyClicks(edit1, QStringLiteral("ab"));
  // Part of the text is still selected while the keys arrive, so a writable box would have
  // replaced it with "ab".
  QCOMPARE(edit1->text(), U("6п 7б "));
}

void MainWindowTest::clearTask() {
  Window w;
  auto* button1 = Control<QPushButton>(w, "Button1");
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  ClickPalette(*w.form, {U("6п"), U("**")});
  // Selecting one character enables "delete selected" before the task is cleared, which sets up
  // the check at the end.
  DragSelect(edit1, 0, 1);
  QTest::mouseClick(Control<QPushButton>(w, "Button7"), Qt::LeftButton);
  QCOMPARE(edit1->text(), QString());
  QCOMPARE(Control<QGroupBox>(w, "GroupBox2")->title(), QStringLiteral("Task (L=0/36)"));
  QVERIFY(DisabledCaptions(*w.form).isEmpty());
  QVERIFY(!Control<QPushButton>(w, "Button2")->isEnabled());
  QVERIFY(!Control<QPushButton>(w, "Button5")->isEnabled());
  // "delete selected" kept its state and now finds nothing to remove.
  QVERIFY(button1->isEnabled());
  QTest::mouseClick(button1, Qt::LeftButton);
  QVERIFY(!button1->isEnabled());
  QCOMPARE(edit1->text(), QString());
}

void MainWindowTest::focusKeepsTheSelection() {
  Window w;
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  // Focus changes reach a widget only in an active window, so without this the checks below could
  // pass without testing anything.
  QVERIFY(w.active);
  ClickPalette(*w.form, {U("6п"), U("7б"), U("8к")});
  edit1->setFocus();
  DragSelect(edit1, 3, 2);
  Control<QPushButton>(w, "Button3")
      ->setFocus();  // focus elsewhere, as a click on a button takes it
  QCOMPARE(edit1->selectedText(), U("7б"));
  // QLineEdit by default selects its whole text when focus arrives by Tab, so this reason is the
  // one that would lose the selection.
  edit1->setFocus(Qt::TabFocusReason);  // no select-all on focus
  QCOMPARE(edit1->selectedText(), U("7б"));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
