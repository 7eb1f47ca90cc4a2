// The window under a Russian locale (CTest runs this program with LANG=ru_RU.UTF-8): its own
// texts in Russian and whole in their boxes, while logs, task files and result lines stay as they
// are in every language.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "ui/about_window.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/fold_window.h"
#include "ui/guide_window.h"
#include "ui/progress_window.h"
#include "ui/scale.h"
#include "ui/statistics_window.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// English words left in a text: runs of two or more Latin letters, but for the names of the
// settings and their values, file names, keys and the program's own name, which every language
// shares.
QStringList EnglishWords(QString text) {
  // File names go first and whole: \S+ takes every non-blank character before the extension, so
  // "vkrs_a.log" leaves neither "vkrs" nor "log" behind to be counted as English.
  static const QRegularExpression files(QStringLiteral("\\S+\\.(log|vkt|png|csv)\\b"));
  text.remove(files);
  // The comparison is case-sensitive and for a whole run of letters: "EFL=7" yields "EFL" and
  // passes, while "full" would be reported although "Full" is shared.
  static const QSet<QString> shared{
      QStringLiteral("CN"),        QStringLiteral("EFL"),    QStringLiteral("CSI"),
      QStringLiteral("GM"),        QStringLiteral("RV"),     QStringLiteral("Full"),
      QStringLiteral("One"),       QStringLiteral("Random"), QStringLiteral("Many"),
      QStringLiteral("Ru"),        QStringLiteral("En"),     QStringLiteral("VKC"),
      QStringLiteral("Velkor"),    QStringLiteral("Ctrl"),   QStringLiteral("Esc"),
      QStringLiteral("Backspace"), QStringLiteral("PNG"),    QStringLiteral("CSV"),
      QStringLiteral("Shift")};
  QStringList left;
  // A single Latin letter is let through, so "3n" or "F(2)" in an otherwise Russian text counts as
  // no English word.
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  for (const auto& m : word.globalMatch(text))
    if (!shared.contains(m.captured(0))) left << m.captured(0);
  return left;
}

// One Cyrillic letter is enough, so a half translated text passes here; callers pair this with
// EnglishWords to catch the rest. An empty text gives false, which makes a missing caption or
// tooltip fail.
bool Cyrillic(const QString& text) {
  for (const QChar c : text)
    if (c.script() == QChar::Script_Cyrillic) return true;
  return false;
}

// The texts a control shows: its caption or title, and its tooltip.
QStringList TextsOf(const QWidget* w) {
  // The checks are independent, so one widget can add several texts. A caption or title is added
  // even when empty and then fails as not Cyrillic, but an empty tooltip is left out, since a
  // control with a caption may do without one. A combo box or slider therefore yields its tooltip
  // or nothing.
  QStringList texts;
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texts << b->text();
  if (const auto* l = qobject_cast<const QLabel*>(w)) texts << l->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) texts << g->title();
  if (w->isWindow()) texts << w->windowTitle();
  if (!w->toolTip().isEmpty()) texts << w->toolTip();
  return texts;
}

// Checks the named controls of a window; an empty name stands for the window itself and so for its
// title. A failing QVERIFY2 returns from this helper only: the test is marked failed, the names
// after the failing one are skipped, and the calling test goes on.
void ExpectRussian(const QWidget& window, const QStringList& names) {
  for (const QString& name : names) {
    const QWidget* w = name.isEmpty() ? &window : Control<QWidget>(window, name);
    // The palette's captions are card codes; their tooltips speak.
    const QStringList texts =
        name.startsWith(QLatin1String("Palette")) ? QStringList{w->toolTip()} : TextsOf(w);
    // Without this check a control that shows no text at all would pass, as the loop below would
    // have nothing to look at.
    QVERIFY2(!texts.isEmpty(), qPrintable(name));
    for (const QString& text : texts) {
      const QString where =
          window.objectName() + QLatin1Char('/') + name + QStringLiteral(": ") + text;
      QVERIFY2(Cyrillic(text), qPrintable(where));
      QVERIFY2(EnglishWords(text).isEmpty(),
               qPrintable(where + QStringLiteral(" (") + EnglishWords(text).join(QLatin1Char(' ')) +
                          QLatin1Char(')')));
    }
  }
}

// The controls whose text is not shown whole: one-line texts wider than their box, and lines that
// wrap into more lines than their label has room for.
QStringList NotWhole(const QWidget* window) {
  // Misfits judges a text as one line, so its verdict on a wrapping label is dropped here and the
  // second loop measures such labels by height instead. Names that belong to no label, buttons for
  // example, are kept as reported.
  QStringList names;
  for (const QString& name : Misfits(window)) {
    const auto* label = window->findChild<QLabel*>(name);
    if (label == nullptr || !label->wordWrap()) names << name;
  }
  // heightForWidth tells how high the wrapped text becomes at the label's present width; more than
  // the height it has means lines are cut off. Only visible labels are measured, so the window
  // must be shown and laid out before this is called.
  for (const QLabel* label : window->findChildren<QLabel*>())
    if (label->wordWrap() && label->isVisible() &&
        label->heightForWidth(label->contentsRect().width()) > label->contentsRect().height())
      names << label->objectName();
  return names;
}

// Brings the window to a first result and opens its fold window, for the tests that need either.
// It gives null if no such window appears, so callers check the pointer before using it.
FoldWindow* OpenFold(Window& w) {
  Control<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("36"));
  ClickPalette(*w.form, {U("**")});
  // One press of Button2 need not produce a line, hence the repeated presses; the limit of 100
  // ends the loop when no result comes at all.
  for (int k = 0; k < 100 && Control<ResultListBox>(w, "ListBox1")->count() == 0; ++k)
    QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
  auto* list = Control<ResultListBox>(w, "ListBox1");
  list->setFocus();
  list->setCurrentRow(0);
  QTest::keyClick(list, Qt::Key_Return);
  return w->findChild<FoldWindow*>(QStringLiteral("FoldWindow"));
}

}  // namespace

// QtTest runs initTestCase first and then the slots in the order declared. The tests that need a
// window build their own Window, so the task, the log folder and the recorded dialogs of one do
// not reach the next.
class RussianWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void noEnglishCaptionLeft();
  void everyTextFits();
  void guideAndFoldWindowInRussian();
  void taskTextInRussian();
  void logsTaskFilesAndResultLinesStayAsTheyAre();
  void fileDialogFiltersInRussian();
  void hopelessTaskInRussian();
};

void RussianWindowTest::initTestCase() {
  // Under another locale the texts below would differ for a reason that has nothing to do with the
  // translation. A failure in initTestCase keeps QtTest from running the tests at all, so the
  // cause is reported once.
  QCOMPARE(QLocale().language(), QLocale::Russian);
  SetUpApplication(*qApp);
}

void RussianWindowTest::noEnglishCaptionLeft() {
  Window w;
  ExpectRussian(
      *w.form,
      {QString(),   "GroupBox1", "GroupBox2", "GroupBox6", "GroupBox9", "GroupBox7", "GroupBox3",
       "GroupBox4", "GroupBox5", "Button1",   "Button2",   "Button3",   "Button4",   "Button5",
       "Button6",   "Button7",   "Button8",   "Label3",    "Label5",    "CheckBox1", "CheckBox2",
       "CheckBox3", "Palette1",  "Palette37", "Palette46", "Palette50", "Palette51"});
  // The tooltips of the boxes whose labels are the settings' own names.
  for (const char* box :
       {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6", "ComboBox7",
        "ComboBox8", "ComboBox9", "ListBox1", "ListBox2", "ListBox3", "Edit1"}) {
    // Only the tooltip is looked at here, and an empty one fails too, because Cyrillic finds no
    // letter in it.
    const QString tip = Control<QWidget>(w, box)->toolTip();
    QVERIFY2(Cyrillic(tip) && EnglishWords(tip).isEmpty(), qPrintable(QLatin1String(box) + tip));
  }
  // The settings' values stay as the filters read them; each says in Russian what it means.
  for (const char* name : {"ComboBox3", "ComboBox5", "ComboBox7", "ComboBox8", "ComboBox9"}) {
    const auto* box = Control<QComboBox>(w, name);
    // An empty box would make the loop below pass without checking a single value.
    QVERIFY(box->count() > 0);
    for (int i = 0; i < box->count(); ++i) {
      const QString hint = box->itemData(i, Qt::ToolTipRole).toString();
      QVERIFY2(Cyrillic(hint) && EnglishWords(hint).isEmpty(),
               qPrintable(QLatin1String(name) + QLatin1Char(' ') + box->itemText(i) + hint));
    }
  }
  QCOMPARE(Control<QComboBox>(w, "ComboBox8")->itemText(1), QStringLiteral("Many"));
  // Run mode's caption, and the result lists' menu.
  ClickPalette(*w.form, {U("**")});
  // Button5 is a toggle, so both captions are read from the same button; the second click also
  // leaves run mode before the test goes on to the other windows.
  auto* button5 = Control<QPushButton>(w, "Button5");
  QTest::mouseClick(button5, Qt::LeftButton);
  QCOMPARE(button5->text(), U("Стоп"));
  QTest::mouseClick(button5, Qt::LeftButton);
  QCOMPARE(button5->text(), U("Пуск"));
  // The pointer is declared after w and so is destroyed first: the menu is gone before the form
  // that was passed to MakeMenu.
  std::unique_ptr<QMenu> menu(Control<ResultListBox>(w, "ListBox2")->MakeMenu(-1, w.form.get()));
  for (QAction* a : menu->actions())
    if (!a->isSeparator())
      QVERIFY2(Cyrillic(a->text()) && EnglishWords(a->text()).isEmpty(), qPrintable(a->text()));

  ExpectRussian(*Control<TForm3>(w, "Form3"), {QString(), "Label1", "Label4", "Label5", "Button1"});
  ExpectRussian(*Control<TForm2>(w, "Form2"), {QString(), "Button1"});
  // Form4 is looked up only after F2 has asked for it, unlike Form3 and Form2 above. Refresh is
  // then called directly, so the labels are read up to date without waiting for the window's
  // timer.
  QTest::keyClick(w.form.get(), Qt::Key_F2);
  auto* form4 = w->findChild<TForm4*>(QStringLiteral("Form4"));
  QVERIFY(form4 != nullptr);
  form4->Refresh();
  ExpectRussian(*form4, {QString(), "Button1", "Button2", "Button3", "Label1", "Label2", "Label3"});
}

void RussianWindowTest::everyTextFits() {
  Window w;
  QVERIFY2(Misfits(w.form.get()).isEmpty(), qPrintable(Misfits(w.form.get()).join(' ')));
  // The fitting factor grows for the longer words, by no more than two steps of it.
  double english = 0;
  {
    // To get the English scale for comparison, the translators are taken out, a temporary window
    // is built and measured, and they are put back. removeTranslator does not delete them, so the
    // list stays good. Without putting them back, the tests that follow in this process would meet
    // English texts.
    const QList<QTranslator*> translators = qApp->findChildren<QTranslator*>();
    for (QTranslator* t : translators) QCoreApplication::removeTranslator(t);
    english = Window().form->Scale();
    for (QTranslator* t : translators) QCoreApplication::installTranslator(t);
  }
  // This is an upper bound only: a Russian window that needs no larger scale than the English one
  // passes as well.
  QVERIFY2(w->Scale() <= english + 2 * kScaleStep,
           qPrintable(QStringLiteral("%1 against %2").arg(w->Scale()).arg(english)));
  for (const char* name : {"Form3", "Form2"}) {
    const QWidget* window = Control<QWidget>(w, name);
    QVERIFY2(Misfits(window).isEmpty(), qPrintable(Misfits(window).join(' ')));
  }
  FoldWindow* fold = OpenFold(w);
  QVERIFY(fold != nullptr);
  QVERIFY2(Misfits(fold).isEmpty(), qPrintable(Misfits(fold).join(' ')));
  // Playing changes the button's caption, so the fold window is measured a second time with the
  // new text in place.
  QTest::mouseClick(Control<QPushButton>(*fold, "PlayButton"), Qt::LeftButton);
  QCOMPARE(Control<QPushButton>(*fold, "PlayButton")->text(), U("Пауза"));
  QVERIFY2(Misfits(fold).isEmpty(), qPrintable(Misfits(fold).join(' ')));
  QTest::keyClick(w.form.get(), Qt::Key_F2);
  auto* form4 = w->findChild<TForm4*>(QStringLiteral("Form4"));
  QVERIFY(form4 != nullptr);
  // NotWhole skips labels that are not visible, so measuring before the window is shown would find
  // nothing wrong whatever the texts.
  QTRY_VERIFY(form4->isVisible());
  QVERIFY(QTest::qWaitForWindowExposed(form4));
  form4->Refresh();
  // Refresh may change the label texts, and Qt recomputes layouts through posted events; these
  // have to run before the boxes are compared with their texts.
  QApplication::processEvents();
  QVERIFY2(NotWhole(form4).isEmpty(), qPrintable(NotWhole(form4).join(' ')));
}

void RussianWindowTest::guideAndFoldWindowInRussian() {
  Window w;
  QTest::mouseClick(Control<QPushButton>(w, "Button8"), Qt::LeftButton);
  auto* guide = w->findChild<GuideWindow*>(QStringLiteral("Guide"));
  QVERIFY(guide != nullptr);
  ExpectRussian(*guide, {QString(), "AboutButton", "CloseButton"});
  auto* text = Control<QTextBrowser>(*guide, "GuideText");
  // The page is chosen by its file name, so this tells the Russian guide from another language's
  // even before its text is searched.
  QCOMPARE(text->source().fileName(), QStringLiteral("guide.ru.html"));
  QVERIFY(text->toPlainText().contains(U("Словарь строки результата")));
  guide->close();

  FoldWindow* fold = OpenFold(w);
  QVERIFY(fold != nullptr);
  // StepSlider has no caption, so for it this demands a Russian tooltip.
  ExpectRussian(*fold, {QString(), "PreviousButton", "NextButton", "PlayButton", "SaveButton",
                        "CloseButton", "StepSlider"});
  // Only the start is compared, because the total number of steps depends on which result the
  // search found first; the next check covers the words after it.
  fold->SetStep(1);
  QVERIFY2(fold->StepText().startsWith(U("Шаг 1 из ")), qPrintable(fold->StepText()));
  QVERIFY2(EnglishWords(fold->StepText()).isEmpty(), qPrintable(fold->StepText()));
}

void RussianWindowTest::logsTaskFilesAndResultLinesStayAsTheyAre() {
  Window w;
  Control<QCheckBox>(w, "CheckBox1")->setChecked(true);  // every result to the "all" logs
  // OpenFold is used for the result it produces, which fills both lists and logs; the window
  // itself only has to exist.
  FoldWindow* fold = OpenFold(w);
  QVERIFY(fold != nullptr);
  auto* list1 = Control<ResultListBox>(w, "ListBox1");
  auto* list2 = Control<ResultListBox>(w, "ListBox2");
  const QList<QByteArray> chains = ReadBytes(w.dir.file(QStringLiteral("vkrs_a.log"))).split('\n');
  const QList<QByteArray> folds = ReadBytes(w.dir.file(QStringLiteral("vkrf_a.log"))).split('\n');
  // Each file ends in a line feed, so split leaves an empty last element and the newest line is at
  // size() - 2. With "a\r\nb\r\n" the parts are "a\r", "b\r" and "", and index 1 holds "b\r". At
  // least two parts keep that index from going below zero.
  QVERIFY(chains.size() >= 2 && folds.size() >= 2);
  // The newest line of each log, CR LF ended, is the newest line of its list in Windows-1251.
  QCOMPARE(chains[chains.size() - 2], Cp1251Bytes(list1->text(0)) + '\r');
  QCOMPARE(folds[folds.size() - 2], Cp1251Bytes(list2->text(0)) + '\r');
  // The pattern is anchored at both ends, so a translated word anywhere but in the two card parts
  // breaks it. A line such as "12. ab-cd  //  EFL=7  [YnY]  F(3): 6:5:4  //  (1,2)" matches.
  static const QRegularExpression foldLine(
      QStringLiteral("^\\d+\\. \\S+-\\S+  //  EFL=\\d+  \\[[Yn]{3}\\]  F\\(\\d+\\): [\\d:]+  //  "
                     "\\([\\d,]+\\)$"));
  QVERIFY2(foldLine.match(list2->text(0)).hasMatch(), qPrintable(list2->text(0)));
  // A task file holds the task and nothing of the language.
  w.dialogs.saveName = w.dir.file(QStringLiteral("task.vkt"));
  QTest::mouseClick(Control<QPushButton>(w, "Button4"), Qt::LeftButton);
  // The task is the single "**" clicked in OpenFold: the code, the space that follows every slot,
  // then CR LF.
  QCOMPARE(ReadBytes(w.dialogs.saveName), QByteArray("** \r\n"));
}

void RussianWindowTest::taskTextInRussian() {
  Window w;
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  // No parent is passed, so this pointer is the menu's only owner.
  std::unique_ptr<QMenu> menu(edit1->MakeMenu(nullptr));
  QStringList entries;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) entries << a->text();
  QCOMPARE(entries, (QStringList{U("Копировать задачу"), U("Вставить задачу"), U("Отменить"),
                                 U("Повторить")}));
  // The messages in Russian, the codes they name as they stood.
  QGuiApplication::clipboard()->setText(U("Тб zz\n6п\n7п"));
  edit1->setFocus();
  QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(edit1->text(), U("Тб "));
  // The whole list is compared, so both complaints must come in one message. EnglishWords would
  // not do here, since the quoted "zz" is Latin by intent.
  QCOMPARE(w.dialogs.errors,
           QStringList{U("Не вошло в задачу из вставленного текста, так как это не карты и не "
                         "подстановки нотации Ru: zz\nПрочитана только первая строка; ещё 2 "
                         "строки пропущены.")});
}

void RussianWindowTest::fileDialogFiltersInRussian() {
  // FileDialogFilters is called directly, without a window. The patterns in brackets must stay as
  // they are, because the file dialog reads them to select files.
  QCOMPARE(FileDialogFilters(QStringLiteral("png")),
           (QStringList{U("Изображения PNG (*.png)"), U("Все файлы (*)")}));
  QCOMPARE(FileDialogFilters(QStringLiteral("csv")),
           (QStringList{U("Файлы CSV (*.csv)"), U("Все файлы (*)")}));
  QCOMPARE(FileDialogFilters(QStringLiteral("vkt")),
           (QStringList{U("Файлы задач (*.vkt)"), U("Все файлы (*)")}));
}

// A task that can give no result: the title and the message of "step" and "Run" in Russian.
void RussianWindowTest::hopelessTaskInRussian() {
  Window w;
  ClickPalette(*w.form, {U("**"), U("Вб"), U("Дп"), U("9ч")});
  // The verdict may reach the title some time after the last click, so it is waited for rather
  // than read at once.
  QTRY_VERIFY2(w->windowTitle().endsWith(U("не свернётся до двух карт")),
               qPrintable(w->windowTitle()));
  ExpectRussian(*w.form, {QString()});
  QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
  QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
  // One message for each of the two buttons: the step and the run are both refused, and the
  // refused run must not leave the window in run mode.
  QCOMPARE(w.dialogs.errors.size(), 2);
  QVERIFY(!w->Running());
  for (const QString& message : w.dialogs.errors) {
    QVERIFY2(message.startsWith(U("Ни одна цепочка")), qPrintable(message));
    QVERIFY2(EnglishWords(message).isEmpty(), qPrintable(message));
  }
}

// The test class is declared in this source file, so its moc output has to be included below for
// Q_OBJECT to link.
QTEST_MAIN(RussianWindowTest)
#include "russian_window_test.moc"
