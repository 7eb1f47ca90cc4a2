// The task as text: paste and copy, typing codes, undo and redo, each compared with the same task
// clicked in on the palette.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "ui/controls.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// What a window shows of its task: the text, the notation and every enabled flag.
struct TaskView {
  QString text, notation, caption;
  EnabledStates states;
  bool operator==(const TaskView&) const = default;
};

TaskView ViewOf(const Window& w) {
  return {Control<TaskEdit>(w, "Edit1")->text(), Control<QComboBox>(w, "ComboBox9")->currentText(),
          Control<QGroupBox>(w, "GroupBox2")->title(), StatesOf(*w.form)};
}

// The same codes clicked on the palette of a fresh window in `notation`.
TaskView Clicked(const QString& notation, const QStringList& codes) {
  Window w;
  if (notation != QLatin1String("Ru")) Control<QComboBox>(w, "ComboBox9")->setEditText(notation);
  ClickPalette(*w.form, codes);
  return ViewOf(w);
}

void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(widget, key, modifiers);
}

// Characters as a keyboard of any layout types them.
void Type(QWidget* widget, const QString& text) {
  for (const QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A text of Ru codes as the En notation writes it.
QString InEn(const QString& text) {
  const QString ru = U("ВДКТпбкч"), en = QStringLiteral("JQKAsdch");
  QString out = text;
  for (QChar& ch : out)
    if (const qsizetype i = ru.indexOf(ch); i >= 0) ch = en[i];
  return out;
}

QAction* MenuAction(TaskEdit* edit, const QString& name) {
  static std::unique_ptr<QMenu> menu;
  menu.reset(edit->MakeMenu(nullptr));
  for (QAction* a : menu->actions())
    if (a->objectName() == name) return a;
  return nullptr;
}

QStringList Deck(const char* notation) {
  const bool ru = QLatin1String(notation) == QLatin1String("Ru");
  const QString ranks = ru ? U("6789XВДКТ") : QStringLiteral("6789XJQKA");
  const QString suits = ru ? U("пбкч") : QStringLiteral("sdch");
  QStringList deck;
  for (const QChar s : suits)
    for (const QChar r : ranks) deck << QString(r) + s;
  return deck;
}

}  // namespace

class TaskTextTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void paste_data();
  void paste();
  void pasteOfNoTaskChangesNothing_data();
  void pasteOfNoTaskChangesNothing();
  void pasteWhereverTheFocusIs();
  void copy();
  void typeToAdd();
  void undoAndRedoEveryKindOfEdit();
  void undoCarriesATaskAcrossANotationSwitch();
  void undoIsLockedInRunMode();
};

void TaskTextTest::paste_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("notation");
  QTest::addColumn<QStringList>("codes");  // as clicked
  QTest::addColumn<QString>("message");    // part of the one message; empty: none
  QTest::addColumn<bool>("byMenu");        // "Paste task" in the box's menu, not Ctrl+V
  QTest::newRow("Ru slots") << U("Тб 6? ?п ** ") << "Ru"
                            << QStringList{U("Тб"), U("6?"), U("?п"), "**"} << QString() << false;
  QTest::newRow("En without trailing space, by the menu")
      << "Ad Kc ??"
      << "En" << QStringList{"Ad", "Kc", "??"} << QString() << true;
  QTest::newRow("extra and missing spaces, a Cyrillic X")
      << U("  Тб   6п7п\t8к Хч") << "Ru" << QStringList{U("Тб"), U("6п"), U("7п"), U("8к"), U("Xч")}
      << QString() << false;
  QTest::newRow("chain line of a log")
      << "3. <" + Deck("En").mid(0, 20).join("") + "><" + Deck("En").mid(20).join("") + ">"
      << "En" << Deck("En") << QString() << false;
  QTest::newRow("codes of the other notation named")
      << U("Тб Ad 6п 10п") << "Ru" << QStringList{U("Тб"), U("6п")} << U("notation: Ad, 10п")
      << false;
  QTest::newRow("only the first line")
      << U("\n6п 7п\n1. 8к-9к  //  EFL=1\n") << "Ru" << QStringList{U("6п"), U("7п")}
      << QStringLiteral("1 more line") << false;
  QTest::newRow("a card twice, as a file replays it")
      << U("Тб Тб") << "Ru" << QStringList{U("Тб")} << QString() << false;
}

void TaskTextTest::paste() {
  QFETCH(QString, clipboard);
  QFETCH(QString, notation);
  QFETCH(QStringList, codes);
  QFETCH(QString, message);
  QFETCH(bool, byMenu);
  TaskView expected = Clicked(notation, codes);
  if (QTest::currentDataTag() == QLatin1String("a card twice, as a file replays it")) {
    // The replay appends a code whether or not its button is enabled.
    expected.text = U("Тб Тб ");
    expected.caption = QStringLiteral("Task (L=2/36)");
  }
  Window w;
  ClickPalette(*w.form, {U("9ч")});  // replaced by the paste
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  QGuiApplication::clipboard()->setText(clipboard);
  if (byMenu) {
    QAction* paste = MenuAction(edit1, QStringLiteral("PasteTask"));
    QVERIFY(paste != nullptr);
    QCOMPARE(paste->text(), QStringLiteral("Paste task"));
    paste->trigger();
  } else {
    edit1->setFocus();
    Press(edit1, Qt::Key_V, Qt::ControlModifier);
  }
  QCOMPARE(ViewOf(w), expected);
  if (message.isEmpty()) {
    QCOMPARE(w.dialogs.errors, QStringList{});
  } else {
    QCOMPARE(w.dialogs.errors.size(), 1);
    QVERIFY2(w.dialogs.errors.first().contains(message), qPrintable(w.dialogs.errors.first()));
  }
}

void TaskTextTest::pasteOfNoTaskChangesNothing_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("message");
  QTest::newRow("words") << "my shopping list"
                         << "holds no task";
  QTest::newRow("blanks") << " \n\t\n"
                          << "no text";
  QTest::newRow("nothing") << QString() << "no text";
  QTest::newRow("fold line") << "1. 8h-Xs  //  EFL=12  [YYY]"
                             << "holds no task";
}

void TaskTextTest::pasteOfNoTaskChangesNothing() {
  QFETCH(QString, clipboard);
  QFETCH(QString, message);
  Window w;
  Control<QComboBox>(w, "ComboBox9")->setEditText("En");
  ClickPalette(*w.form, {"6s", "7s", "**"});
  const TaskView before = ViewOf(w);
  QGuiApplication::clipboard()->setText(clipboard);
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  edit1->setFocus();
  Press(edit1, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(ViewOf(w), before);
  QCOMPARE(w.dialogs.errors.size(), 1);
  QVERIFY2(w.dialogs.errors.first().contains(message), qPrintable(w.dialogs.errors.first()));
}

void TaskTextTest::pasteWhereverTheFocusIs() {
  Window w;
  QVERIFY(w.active);
  QGuiApplication::clipboard()->setText(U("Тб 6?"));
  // On a palette button, as right after the start, Ctrl+V pastes the task; twice is the same.
  PaletteAt(w, 1)->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 2; ++i) {
    Press(w->focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ViewOf(w), Clicked("Ru", {U("Тб"), U("6?")}));
  }
  // In an editable box it pastes into the box.
  auto* threshold = Control<QComboBox>(w, "ComboBox1");
  threshold->lineEdit()->selectAll();
  threshold->setFocus(Qt::TabFocusReason);
  QGuiApplication::clipboard()->setText(QStringLiteral("12"));
  Press(w->focusWidget(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(threshold->currentText(), QStringLiteral("12"));
  QCOMPARE(ViewOf(w).text, U("Тб 6? "));
  QCOMPARE(w.dialogs.errors, QStringList{});
}

void TaskTextTest::copy() {
  Window w;
  ClickPalette(*w.form, {U("Тб"), U("6?"), "**"});
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  edit1->setFocus();
  QGuiApplication::clipboard()->clear();
  Press(edit1, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), U("Тб 6? ** "));
  DragSelect(edit1, 3, 2);
  Press(edit1, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), U("6?"));
  // What was copied pastes back as the same task, in a window of the other notation.
  QGuiApplication::clipboard()->setText(edit1->text());
  Window other;
  Control<QComboBox>(other, "ComboBox9")->setEditText("En");
  auto* otherEdit = Control<TaskEdit>(other, "Edit1");
  otherEdit->setFocus();
  Press(otherEdit, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(ViewOf(other), Clicked("Ru", {U("Тб"), U("6?"), "**"}));
}

void TaskTextTest::typeToAdd() {
  Window w;
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  edit1->setFocus();
  // Either case, with spaces or without; the disabled "Тб" is not added twice.
  Type(edit1, U("тБ 6??п**"));
  Type(edit1, U("Тб"));
  QCOMPARE(ViewOf(w), Clicked("Ru", {U("Тб"), U("6?"), U("?п"), "**"}));
  Press(edit1, Qt::Key_Backspace);
  Press(edit1, Qt::Key_Backspace);
  QCOMPARE(ViewOf(w).text, U("Тб 6? "));
  // A half-typed code is what Backspace takes back first; a letter that starts no code is dropped.
  Type(edit1, U("7"));
  Press(edit1, Qt::Key_Backspace);
  Type(edit1, U("zп"));
  QCOMPARE(ViewOf(w).text, U("Тб 6? "));
  Type(edit1, U("8кхп"));  // a Cyrillic x is the rank X
  QCOMPARE(ViewOf(w), Clicked("Ru", {U("Тб"), U("6?"), U("8к"), U("Xп")}));

  Control<QComboBox>(w, "ComboBox9")->setEditText("En");
  edit1->setFocus();
  Type(edit1, "xd");
  QCOMPARE(ViewOf(w).text, "Ad 6? 8c Xs Xd ");
  QVERIFY(!PaletteButton(*w.form, "Xd")->isEnabled());
  // Backspace down to nothing, and once more on the empty task.
  for (int i = 0; i < 6; ++i) Press(edit1, Qt::Key_Backspace);
  QCOMPARE(ViewOf(w), Clicked("En", {}));
}

void TaskTextTest::undoAndRedoEveryKindOfEdit() {
  Window w;
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  const QString file = w.dir.file("task.vkt");
  {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Ad ?s 9h\r\n");
  }
  std::vector<TaskView> seen{ViewOf(w)};
  auto step = [&](const std::function<void()>& edit) {
    edit();
    seen.push_back(ViewOf(w));
  };
  for (const QString& code : {U("6?"), U("6п"), U("?п"), U("6?"), U("6?")})  // all sixes taken
    step([&] { ClickPalette(*w.form, {code}); });
  step([&] {
    DragSelect(edit1, 3, 5);  // "6п ?п"
    QTest::mouseClick(Control<QPushButton>(w, "Button1"), Qt::LeftButton);
  });
  step([&] {
    QGuiApplication::clipboard()->setText(U("Тб ** 7?"));
    edit1->setFocus();
    Press(edit1, Qt::Key_V, Qt::ControlModifier);
  });
  step([&] {
    edit1->setFocus();
    Type(edit1, U("8ч"));
  });
  step([&] { Press(edit1, Qt::Key_Backspace); });
  step([&] { QTest::mouseClick(Control<QPushButton>(w, "Button7"), Qt::LeftButton); });
  step([&] {
    w.dialogs.openName = file;
    QTest::mouseClick(Control<QPushButton>(w, "Button3"), Qt::LeftButton);
  });
  QCOMPARE(seen.back().text, QStringLiteral("Ad ?s 9h "));
  for (std::size_t i = 1; i < seen.size(); ++i)
    QVERIFY2(seen[i] != seen[i - 1], qPrintable(seen[i].text));
  // The notation stays En, which the file brought; the tasks come back in it.
  auto inEn = [](TaskView v) {
    v.text = InEn(v.text);
    v.notation = QStringLiteral("En");
    return v;
  };

  // Ctrl+Z from the task box and from the window, one step each, and again past the first.
  QWidget* form = w.form.get();
  for (std::size_t i = seen.size() - 1; i-- > 0;) {
    Press(i % 2 ? form : static_cast<QWidget*>(edit1), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ViewOf(w), inEn(seen[i]));
  }
  Press(form, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(ViewOf(w), inEn(seen.front()));
  // Ctrl+Y and Ctrl+Shift+Z by turns, and again past the last.
  for (std::size_t i = 1; i < seen.size(); ++i) {
    if (i % 2)
      Press(form, Qt::Key_Y, Qt::ControlModifier);
    else
      Press(form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ViewOf(w), inEn(seen[i]));
  }
  Press(form, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(ViewOf(w), seen.back());
  // A new edit after an undo drops what could be redone.
  Press(form, Qt::Key_Z, Qt::ControlModifier);
  ClickPalette(*w.form, {"Kh"});
  const TaskView after = ViewOf(w);
  QCOMPARE(after.text, QStringLiteral("Kh "));
  Press(form, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(ViewOf(w), after);
}

void TaskTextTest::undoCarriesATaskAcrossANotationSwitch() {
  Window w;
  ClickPalette(*w.form, {U("Тб"), U("6?")});
  const EnabledStates two = StatesOf(*w.form);
  ClickPalette(*w.form, {U("?п")});
  Control<QComboBox>(w, "ComboBox9")->setEditText("En");  // every button enabled again
  QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Control<TaskEdit>(w, "Edit1")->text(), "Ad 6? ");
  QCOMPARE(StatesOf(*w.form), two);
  QCOMPARE(PaletteAt(w, 1)->text(), "6s");
  QTest::keyClick(w.form.get(), Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(Control<TaskEdit>(w, "Edit1")->text(), "Ad 6? ?s ");
}

void TaskTextTest::undoIsLockedInRunMode() {
  Window w;
  QVERIFY(w.active);
  ClickPalette(*w.form, {U("6п"), U("**")});
  QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
  QVERIFY(w->Running());
  const TaskView running = ViewOf(w);
  QGuiApplication::clipboard()->setText(U("Тб"));
  for (int i = 0; i < 2; ++i) {
    QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.form.get(), Qt::Key_V, Qt::ControlModifier);
  }
  QCOMPARE(ViewOf(w), running);
  QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
  QVERIFY(!w->Running());
  QCOMPARE(Control<TaskEdit>(w, "Edit1")->text(), U("6п ** "));
  QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Control<TaskEdit>(w, "Edit1")->text(), U("6п "));
}

QTEST_MAIN(TaskTextTest)
#include "task_text_test.moc"
