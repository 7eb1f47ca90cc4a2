// Input while the window is locked, focus around the locking, keys, Tab, tooltips and the mark
// on a threshold that is not a whole number.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "ui/about_window.h"
#include "ui/controls.h"
#include "ui/fold_window.h"
#include "ui/progress_window.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// A click as the window system hands it over: queued, delivered when the event loop runs.
void PostClick(QWidget* w) {
  const QPointF centre = QRectF(w->rect()).center();
  const QPointF global = w->mapToGlobal(centre);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(
        w, new QMouseEvent(type, centre, global, Qt::LeftButton,
                           type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {}));
}

// Runs `action` at the end of the build of the layouts, inside the step, after the build's last
// look at the event loop.
struct AtBuildEnd : QObject {
  AtBuildEnd(TForm1& form, std::function<void()> action) : action_(std::move(action)) {
    Control<TForm2>(form, "Form2")->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide && action_) {
      action_();
      ++builds;
    }
    return false;
  }
  std::function<void()> action_;
  int builds = 0;
};

// What had the focus while the build ran, if anything.
struct FocusDuringBuild : QObject {
  explicit FocusDuringBuild(TForm1& form) {
    Control<TForm2>(form, "Form2")->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      seen = true;
      focus = QApplication::focusWidget();
      focusEnabled = focus == nullptr || focus->isEnabled();
    }
    return false;
  }
  bool seen = false;
  QWidget* focus = nullptr;
  bool focusEnabled = true;
};

bool Designed(const QWidget* w) {
  static const QRegularExpression names(
      QStringLiteral("^(Button|CheckBox|ComboBox|ListBox|Edit|Palette)\\d+$"));
  return names.match(w->objectName()).hasMatch();
}

// The reading-order group of a control: palette, task, task buttons, settings, results.
int Group(const TForm1& form, const QWidget* w) {
  if (w->parentWidget() == Control<QGroupBox>(form, "GroupBox1")) return 0;
  if (w == Control<TaskEdit>(form, "Edit1")) return 1;
  if (w->parentWidget() == Control<QGroupBox>(form, "GroupBox2")) return 2;
  if (Control<QGroupBox>(form, "GroupBox6")->isAncestorOf(w)) return 3;
  return 4;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void clicksDuringABuild_data();
  void clicksDuringABuild();
  void focusAfterStepByKeyboard();
  void spaceInRunModeStops();
  void keysOfLockedControlsDoNothing();
  void keysWhenIdle();
  void f9TogglesRunEveryTime();
  void keysWhereverTheFocusIs();
  void tabFollowsTheReadingOrder();
  void tooltipsNameTheKeys();
  void thresholdNotAWholeNumberIsMarked();
};

void KeyboardTest::clicksDuringABuild_data() {
  QTest::addColumn<bool>("run");
  QTest::newRow("step") << false;
  QTest::newRow("Run mode, Stop clicked too") << true;
}

void KeyboardTest::clicksDuringABuild() {
  QFETCH(bool, run);
  Window w;
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  ClickPalette(*w.form, {U("**"), U("Тб"), U("**")});
  const QString task = edit1->text();
  const EnabledStates before = StatesOf(*w.form);
  AtBuildEnd clicks(*w.form, [&] {
    if (run) PostClick(Control<QPushButton>(w, "Button5"));  // "Stop" stays usable
    PostClick(Control<QPushButton>(w, "Button7"));           // "Clear Task", locked
    PostClick(PaletteButton(*w.form, U("6п")));
    PostClick(Control<QPushButton>(w, "Button3"));  // "Open", locked
  });
  QTest::mouseClick(Control<QPushButton>(w, run ? "Button5" : "Button2"), Qt::LeftButton);
  if (run) QTRY_VERIFY(!w->Running());
  QCoreApplication::processEvents();
  QCOMPARE(clicks.builds, 1);
  QVERIFY(w->Session().TriedCount() > 0);  // the step ran to its end
  QCOMPARE(edit1->text(), task);
  QCOMPARE(StatesOf(*w.form), before);
  QVERIFY(w.dialogs.fileDialogs.isEmpty());
}

void KeyboardTest::focusAfterStepByKeyboard() {
  Window w;
  auto* button2 = Control<QPushButton>(w, "Button2");
  QVERIFY(w.active);
  ClickPalette(*w.form, {U("**"), U("Тб"), U("**")});
  FocusDuringBuild during(*w.form);
  button2->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button2, Qt::Key_Space);
  QVERIFY(during.seen);
  QVERIFY(during.focusEnabled);
  QVERIFY(w->Session().TriedCount() > 0);
  // The window's own, whether or not it is active.
  QCOMPARE(w->focusWidget(), button2);
}

void KeyboardTest::spaceInRunModeStops() {
  Window w;
  auto* button5 = Control<QPushButton>(w, "Button5");
  QVERIFY(w.active);
  ClickPalette(*w.form, {U("**")});
  button5->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button5, Qt::Key_Space);
  QVERIFY(w->Running());
  QTRY_VERIFY(w->Session().TriedCount() > 0);
  QCOMPARE(w->focusWidget(), button5);
  QTest::keyClick(w->focusWidget(), Qt::Key_Space);
  QVERIFY(!w->Running());
  QCOMPARE(w.dialogs.modals, 0);  // not the About window
  QCOMPARE(w->focusWidget(), button5);
}

void KeyboardTest::keysOfLockedControlsDoNothing() {
  Window w;
  QVERIFY(w.active);
  ClickPalette(*w.form, {U("6п"), U("**")});
  const EnabledStates before = StatesOf(*w.form);
  QTest::keyClick(w.form.get(), Qt::Key_F9);  // Run; a button's key clicks it a moment later
  QTRY_VERIFY(w->Running());
  QSignalSpy steps(Control<QPushButton>(w, "Button2"), &QPushButton::clicked);
  QTest::keyClick(w.form.get(), Qt::Key_F5);
  QTest::keyClick(w.form.get(), Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(w.form.get(), Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(300);
  QCOMPARE(steps.size(), 0);
  QVERIFY(w.dialogs.fileDialogs.isEmpty());
  QVERIFY(w->Running());
  QTest::keyClick(w.form.get(), Qt::Key_Escape);  // Stop
  QVERIFY(!w->Running());
  QCOMPARE(StatesOf(*w.form), before);
  // Esc does nothing outside Run mode, and F9 starts it again.
  QTest::keyClick(w.form.get(), Qt::Key_Escape);
  QVERIFY(!w->Running());
}

void KeyboardTest::keysWhenIdle() {
  Window w;
  QVERIFY(w.active);
  QTest::keyClick(w.form.get(), Qt::Key_F5);  // "step" is disabled without a task
  QTest::qWait(300);
  QCOMPARE(w->Session().TriedCount(), 0);
  ClickPalette(*w.form, {U("**")});
  QTest::keyClick(w.form.get(), Qt::Key_F5);
  QTRY_VERIFY(w->Session().TriedCount() > 0);
  QTest::keyClick(w.form.get(), Qt::Key_S, Qt::ControlModifier);
  QTRY_COMPARE(w.dialogs.fileDialogs.size(), 1);
  QTest::keyClick(w.form.get(), Qt::Key_O, Qt::ControlModifier);
  QTRY_COMPARE(w.dialogs.fileDialogs.size(), 2);
  QVERIFY(w.dialogs.fileDialogs[0].startsWith(QLatin1String("save|")));
  QVERIFY(w.dialogs.fileDialogs[1].startsWith(QLatin1String("open|")));
  QTest::keyClick(w.form.get(), Qt::Key_F1);
  QTRY_VERIFY(w->findChild<QWidget*>(QStringLiteral("Guide")) != nullptr &&
              w->findChild<QWidget*>(QStringLiteral("Guide"))->isVisible());
  w->activateWindow();
  QTRY_COMPARE(QApplication::activeWindow(), w.form.get());
  QTest::keyClick(w.form.get(), Qt::Key_Q, Qt::ControlModifier);
  QVERIFY(!w->isVisible());
}

// F9 is Run and Stop at every press, also after the caption changed, a stop by Esc, a step and a
// notation switch that re-captions the palette.
void KeyboardTest::f9TogglesRunEveryTime() {
  Window w;
  QVERIFY(w.active);
  auto* button5 = Control<QPushButton>(w, "Button5");
  ClickPalette(*w.form, {U("**")});
  auto press = [&](Qt::Key key, bool running) {
    QTest::keyClick(w.form.get(), key);
    QCOMPARE(w->Running(), running);
    QCOMPARE(button5->text(), running ? QStringLiteral("Stop") : QStringLiteral("Run"));
  };
  for (int i = 0; i < 4; ++i) {
    press(Qt::Key_F9, i % 2 == 0);
    if (QTest::currentTestFailed()) return;
    if (i == 0) QTRY_VERIFY(w->Session().TriedCount() > 0);  // steps ran in between
  }
  press(Qt::Key_F9, true);
  press(Qt::Key_Escape, false);
  press(Qt::Key_Escape, false);
  press(Qt::Key_F9, true);
  press(Qt::Key_F9, false);
  const auto tried = w->Session().TriedCount();
  QTest::keyClick(w.form.get(), Qt::Key_F5);  // a step
  QVERIFY(w->Session().TriedCount() > tried);
  press(Qt::Key_F9, true);
  press(Qt::Key_F9, false);
  Control<QComboBox>(w, "ComboBox9")->setCurrentText(QStringLiteral("En"));
  for (int i = 0; i < 4; ++i) press(Qt::Key_F9, i % 2 == 0);
  QVERIFY(w.dialogs.errors.isEmpty());
}

// The keys of the window sent where a user's keyboard sends them, to the widget with the focus,
// after each feature has taken the focus or changed the window: a paste, the result lists, the
// statistics window and the fold window.
void KeyboardTest::keysWhereverTheFocusIs() {
  Window w;
  QVERIFY(w.active);
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : QApplication::activeWindow(), key, modifiers);
  };
  auto runAndStop = [&] {
    for (int i = 0; i < 2; ++i) {
      press(Qt::Key_F9);
      QCOMPARE(w->Running(), i == 0);
    }
  };
  QGuiApplication::clipboard()->setText(QStringLiteral("** "));
  edit1->setFocus();
  press(Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(edit1->text(), QStringLiteral("** "));
  runAndStop();
  if (QTest::currentTestFailed()) return;
  press(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit1->text(), QString());
  press(Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(edit1->text(), QStringLiteral("** "));
  press(Qt::Key_Backspace);
  QCOMPARE(edit1->text(), QString());
  press(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit1->text(), QStringLiteral("** "));

  // Results to look at, the focus in a result list.
  Control<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("36"));
  auto* step = Control<QPushButton>(w, "Button2");
  auto* list = Control<ResultListBox>(w, "ListBox2");
  for (int k = 0; k < 200 && list->count() < 2; ++k) QTest::mouseClick(step, Qt::LeftButton);
  QVERIFY(list->count() >= 2);
  list->setFocus();
  list->setCurrentRow(0);
  runAndStop();
  if (QTest::currentTestFailed()) return;

  // The statistics window, opened and closed twice by F2 from where the focus is.
  QWidget* stats = nullptr;
  for (int i = 0; i < 2; ++i) {
    list->activateWindow();
    list->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    press(Qt::Key_F2);
    stats = w->findChild<QWidget*>(QStringLiteral("Form4"));
    QVERIFY(stats != nullptr && stats->isVisible());
    stats->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(stats));
    runAndStop();
    if (QTest::currentTestFailed()) return;
    press(Qt::Key_F2);
    QVERIFY(!stats->isVisible());
  }

  // Enter on a result opens its fold; F9 reaches Run from there, Esc closes it, twice.
  for (int i = 0; i < 2; ++i) {
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    list->setFocus();
    list->setCurrentRow(0);
    press(Qt::Key_Return);
    auto* fold = w->findChild<FoldWindow*>(QStringLiteral("FoldWindow"));
    QVERIFY(fold != nullptr && fold->isVisible());
    fold->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fold));
    runAndStop();
    if (QTest::currentTestFailed()) return;
    press(Qt::Key_Escape);
    QVERIFY(!fold->isVisible());
  }

  // And back in the main window the task keys still work.
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
  list->setFocus();
  QGuiApplication::clipboard()->setText(U("6\xd0\xbf ** "));
  press(Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(edit1->text(), U("6\xd0\xbf ** "));
  runAndStop();
  QVERIFY(w.dialogs.errors.isEmpty());
}

void KeyboardTest::tabFollowsTheReadingOrder() {
  Window w;
  QVERIFY(w.active);
  ClickPalette(*w.form, {U("**")});  // "step" and "Run" enabled
  PaletteAt(w, 1)->setFocus(Qt::TabFocusReason);
  QList<QWidget*> visited;
  for (int i = 0; i < 200; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || (i > 0 && focus == PaletteAt(w, 1))) break;
    if (!visited.contains(focus)) visited << focus;
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  QCOMPARE(QApplication::focusWidget(), PaletteAt(w, 1));  // once round
  int group = 0;
  QStringList order;
  for (QWidget* v : visited) {
    order << v->objectName();
    QVERIFY2(Group(*w.form, v) >= group, qPrintable(order.join(QLatin1Char(' '))));
    group = Group(*w.form, v);
  }
  // Palette buttons left to right, row by row.
  for (int i = 2; i <= 50; ++i)
    if (PaletteAt(w, i)->isEnabled())
      QVERIFY(visited.indexOf(PaletteAt(w, i)) > visited.indexOf(PaletteAt(w, i - 1)));
  for (QWidget* must : std::initializer_list<QWidget*>{
           Control<TaskEdit>(w, "Edit1"), Control<QPushButton>(w, "Button2"),
           Control<QPushButton>(w, "Button5"), Control<QComboBox>(w, "ComboBox9"),
           Control<QComboBox>(w, "ComboBox1"), Control<ResultListBox>(w, "ListBox1"),
           Control<QPushButton>(w, "Button6"), Control<ResultListBox>(w, "ListBox3")})
    QVERIFY2(visited.contains(must), qPrintable(must->objectName()));
}

void KeyboardTest::tooltipsNameTheKeys() {
  Window w;
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (!Designed(c) || c->window() != w.form.get()) continue;
    QVERIFY2(!c->toolTip().isEmpty(), qPrintable(c->objectName()));
  }
  // Every button's key is the window's shortcut named after the button.
  QStringList keyed;
  for (auto* key : w->findChildren<QShortcut*>(QRegularExpression(QStringLiteral("Key$")))) {
    QString name = key->objectName();
    name.chop(3);
    auto* b = Control<QPushButton>(w, name);
    keyed << name;
    QVERIFY2(b->toolTip().contains(key->key().toString(QKeySequence::NativeText)),
             qPrintable(name + QLatin1String(": ") + b->toolTip()));
  }
  keyed.sort();
  QCOMPARE(keyed, QStringList({"Button2", "Button3", "Button4", "Button5", "Button8"}));
  // "GM:" tells the mode that a step will use: "Full" exactly, else at random.
  auto* gm = Control<QComboBox>(w, "ComboBox7");
  const std::pair<const char*, bool> modes[] = {
      {"Full", true}, {"Random", false}, {"Full", true}, {"full", false}, {"Full", true}};
  for (const auto& [mode, full] : modes) {
    gm->setEditText(QString::fromLatin1(mode));
    QVERIFY2(gm->toolTip().contains(QStringLiteral("at random")) != full, mode);
    QVERIFY2(gm->toolTip().contains(QStringLiteral("every chain")) == full, mode);
  }
}

void KeyboardTest::thresholdNotAWholeNumberIsMarked() {
  Window w;
  auto* comboBox5 = Control<QComboBox>(w, "ComboBox5");
  auto* comboBox1 = Control<QComboBox>(w, "ComboBox1");
  auto* comboBox6 = Control<QComboBox>(w, "ComboBox6");
  const QColor plain = comboBox1->lineEdit()->palette().color(QPalette::Base);
  auto marked = [](QComboBox* box) {
    return box->property("notWholeNumber").toBool() &&
           box->lineEdit()->palette().color(QPalette::Base) !=
               QApplication::palette().color(QPalette::Base);
  };
  for (QComboBox* box :
       {comboBox1, Control<QComboBox>(w, "ComboBox2"), Control<QComboBox>(w, "ComboBox4")}) {
    QVERIFY(!marked(box));
    box->lineEdit()->setFocus();
    box->lineEdit()->end(false);
    QTest::keyClick(box->lineEdit(), Qt::Key_X);
    QVERIFY2(marked(box), qPrintable(box->objectName()));
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    QVERIFY2(!marked(box), qPrintable(box->objectName()));
    QCOMPARE(box->lineEdit()->palette().color(QPalette::Base), plain);
  }
  // The power-transit value is a number only for "at position".
  comboBox5->setCurrentIndex(2);
  comboBox6->setEditText(QStringLiteral("3a"));
  QVERIFY(marked(comboBox6));
  comboBox5->setCurrentIndex(1);
  QVERIFY(!marked(comboBox6));
  // The text is still read only when a step uses it.
  ClickPalette(*w.form, {U("**")});
  comboBox1->setEditText(QStringLiteral("8x"));
  QVERIFY(w.dialogs.errors.isEmpty());
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
