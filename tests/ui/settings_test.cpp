// The power-transit boxes, the notation switch, task files and the About window as the main
// window wires them.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "ui/about_window.h"
#include "ui/controls.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// The file is opened without QIODevice::Text, so CR LF and Windows-1251 bytes reach the disk
// unchanged. It is closed when f goes out of scope, and so is complete before a window opens it. A
// failing QVERIFY returns from this helper only, not from the test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Copies the entries in list order, so tests can compare positions and slices.
QStringList Items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

}  // namespace

// QtTest pairs each _data slot with the test of the same name and runs that test once per row.
// Every test builds its own Window, whose dialogs object supplies the file names set beforehand
// and records messages, modal windows and links instead of waiting for a user.
class SettingsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void powerTransitKinds_data();
  void powerTransitKinds();
  void notationSwitchCarriesTheTaskOver();
  void notationSwitchCarriesThePowerTransitValue_data();
  void notationSwitchCarriesThePowerTransitValue();
  void notationSwitchesAtEveryKeystroke();
  void openReplaysAFile_data();
  void openReplaysAFile();
  void openCancelledChangesNothing();
  void openShowsALongTaskWhole();
  void saveWritesTheTask();
  void saveFailureKeepsTheTask();
  void openFailureKeepsTheTask();
  void helpAndLink();
};

void SettingsTest::powerTransitKinds_data() {
  QTest::addColumn<QStringList>("kinds");  // chosen in turn; a leading "type:" types the text
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("items");
  // The 49 entries are 36 cards (9 ranks in 4 suits), 9 rank wildcards such as "6?" and 4 suit
  // wildcards such as "?п".
  QTest::newRow("a card") << QStringList{"a card"} << true << U("6п") << 49;
  // The 34 entries fit the positions 3 to 36, the last of which is preselected.
  QTest::newRow("at position") << QStringList{"at position"} << true << "36" << 34;
  // Going back to "undefined" disables the box and shows "N/A", but the 49 entries of the kind
  // chosen before stay in it.
  QTest::newRow("back to undefined keeps the list")
      << QStringList{"a card", "undefined"} << false << "N/A" << 49;
  // An unfinished kind counts as none: the box stays disabled and its list empty.
  QTest::newRow("partly typed kind") << QStringList{"type:a ca"} << false << "N/A" << 0;
  QTest::newRow("typed kind") << QStringList{"type:at position"} << true << "36" << 34;
}

void SettingsTest::powerTransitKinds() {
  QFETCH(QStringList, kinds);
  QFETCH(bool, enabled);
  QFETCH(QString, text);
  QFETCH(int, items);
  Window w;
  auto* comboBox5 = Control<QComboBox>(w, "ComboBox5");
  auto* comboBox6 = Control<QComboBox>(w, "ComboBox6");
  for (const QString& kind : kinds) {
    if (kind.startsWith(QLatin1String("type:"))) {
      // The old kind is cleared first, then the new one is typed key by key, so the window also
      // goes through every unfinished text on the way. mid(5) cuts off the "type:" mark.
      comboBox5->lineEdit()->clear();
      QTest::keyClicks(comboBox5->lineEdit(), kind.mid(5));
    } else {
      comboBox5->setCurrentIndex(comboBox5->findText(kind));
    }
  }
  QCOMPARE(comboBox6->isEnabled(), enabled);
  QCOMPARE(comboBox6->currentText(), text);
  QCOMPARE(comboBox6->count(), items);
  if (items == 49) {
    const QStringList list = Items(comboBox6);
    // Suits change fastest: four entries for rank 6, then rank 7. The last card is therefore at 8
    // * 4 + 3 = 35, the rank wildcards take 36 to 44 and the suit wildcards 45 to 48.
    QCOMPARE(list.mid(0, 5), (QStringList{U("6п"), U("6б"), U("6к"), U("6ч"), U("7п")}));
    QCOMPARE(list.at(35), U("Тч"));
    QCOMPARE(list.mid(36, 2), (QStringList{U("6?"), U("7?")}));
    QCOMPARE(list.mid(45), (QStringList{U("?п"), U("?б"), U("?к"), U("?ч")}));
  }
  if (items == 34) QCOMPARE(Items(comboBox6).constFirst(), QStringLiteral("3"));
}

void SettingsTest::notationSwitchCarriesTheTaskOver() {
  Window w;
  auto* comboBox9 = Control<QComboBox>(w, "ComboBox9");
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  // One slot of each sort: a card, a rank wildcard, a suit wildcard and a gap. Only the card and
  // the suit letter differ between the notations; "6?" and "**" must come through unchanged.
  ClickPalette(*w.form, {U("Тб"), U("6?"), U("?п"), U("**")});
  comboBox9->setCurrentIndex(1);  // En
  QCOMPARE(edit1->text(), QStringLiteral("Ad 6? ?s ** "));
  QCOMPARE(PaletteAt(w, 1)->text(), QStringLiteral("6s"));
  // The palette runs suit by suit, nine ranks to a suit, so button 18 = 2 * 9 is the last rank of
  // the second suit. The list of ComboBox6 runs rank by rank instead.
  QCOMPARE(PaletteAt(w, 18)->text(), QStringLiteral("Ad"));
  // The switch enables every button again, even that of the card already in the task; the second
  // click on "Тб" below relies on it.
  QVERIFY(DisabledCaptions(*w.form).isEmpty());
  QVERIFY(Control<QPushButton>(w, "Button2")->isEnabled());
  QCOMPARE(Control<QGroupBox>(w, "GroupBox2")->title(), QStringLiteral("Task (L=36/36)"));
  comboBox9->setCurrentIndex(0);  // Ru
  QCOMPARE(edit1->text(), U("Тб 6? ?п ** "));
  QCOMPARE(PaletteAt(w, 18)->text(), U("Тб"));
  // The switch hands the task to the search in the new notation.
  ClickPalette(*w.form, {U("Тб")});  // a card twice, since every button is enabled again
  // The editor keeps the task as bytes in Windows-1251, so the comparison is made in bytes and not
  // in the text the box shows.
  QCOMPARE(QByteArray::fromStdString(w->Editor().Task()), Cp1251Bytes(U("Тб 6? ?п ** Тб ")));
}

void SettingsTest::notationSwitchCarriesThePowerTransitValue_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("after");
  QTest::addColumn<QString>("firstItem");
  QTest::newRow("a card") << "a card" << U("Тб") << "Ad"
                          << "6s";
  QTest::newRow("a rank wildcard") << "a card" << U("К?") << "K?"
                                   << "6s";
  // A suit letter alone is carried over too, so a value the user has not finished typing survives
  // the switch.
  QTest::newRow("one character") << "a card" << U("п") << "s"
                                 << "6s";
  // An empty value stays empty, while the list behind it is still rebuilt in the new notation.
  QTest::newRow("empty") << "a card" << QString() << QString() << "6s";
  QTest::newRow("at position") << "at position"
                               << "36"
                               << "36"
                               << "3";
  // No kind was chosen, so there is no list to rebuild, and the missing first entry is expected as
  // an empty string.
  QTest::newRow("undefined") << "undefined"
                             << "N/A"
                             << "N/A" << QString();
}

void SettingsTest::notationSwitchCarriesThePowerTransitValue() {
  QFETCH(QString, kind);
  QFETCH(QString, value);
  QFETCH(QString, after);
  QFETCH(QString, firstItem);
  Window w;
  auto* comboBox5 = Control<QComboBox>(w, "ComboBox5");
  auto* comboBox6 = Control<QComboBox>(w, "ComboBox6");
  // The kind has to come first: choosing it fills ComboBox6 and sets its text, which would
  // overwrite a value entered earlier.
  comboBox5->setCurrentIndex(comboBox5->findText(kind));
  comboBox6->setEditText(value);
  Control<QComboBox>(w, "ComboBox9")->setCurrentIndex(1);
  QCOMPARE(comboBox6->currentText(), after);
  QCOMPARE(comboBox6->count() > 0 ? comboBox6->itemText(0) : QString(), firstItem);
}

void SettingsTest::notationSwitchesAtEveryKeystroke() {
  Window w;
  auto* comboBox9 = Control<QComboBox>(w, "ComboBox9");
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  ClickPalette(*w.form, {U("Тб")});
  QLineEdit* edit = comboBox9->lineEdit();
  edit->setFocus();
  // Moves the cursor to the end and drops any selection, so that Backspace removes only the "u"
  // and not the whole text.
  edit->end(false);
  QTest::keyClick(edit, Qt::Key_Backspace);  // "R" selects En
  QCOMPARE(edit1->text(), QStringLiteral("Ad "));
  QCOMPARE(PaletteAt(w, 1)->text(), QStringLiteral("6s"));
  // The task and the palette must come back exactly, which shows that the short detour through En
  // loses nothing.
  QTest::keyClick(edit, Qt::Key_U);  // "Ru" again
  QCOMPARE(comboBox9->currentText(), QStringLiteral("Ru"));
  QCOMPARE(edit1->text(), U("Тб "));
  QCOMPARE(PaletteAt(w, 1)->text(), U("6п"));
}

void SettingsTest::openReplaysAFile_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("notation");
  QTest::addColumn<QString>("task");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("leftOut");  // named in one message; empty: no message
  // "Ah" is no Ru code: it is left out of the task and named in the message, while the three slots
  // before it are kept. The missing space at the end is added on reading.
  QTest::newRow("Ru file without trailing space")
      << Cp1251Bytes(U("6? Тб ** Ah")) << "Ru" << U("6? Тб ** ") << "Task (L=36/36)"
      << "Ah";
  // "Ad" and "6s" are En codes, so the notation box follows the file. The second line is not read,
  // and no message is expected for it.
  QTest::newRow("En file switches") << QByteArray("Ad ** 6s\r\nignored\r\n") << "En"
                                    << "Ad ** 6s "
                                    << "Task (L=36/36)" << QString();
  // All three slots read the same in both notations, so the window keeps the Ru it started with.
  QTest::newRow("no telling slot") << QByteArray("?? ** 6? \r\n") << "Ru"
                                   << "?? ** 6? "
                                   << "Task (L=36/36)" << QString();
  QTest::newRow("two gaps") << QByteArray("** ** \r\n") << "Ru"
                            << "** ** "
                            << "Task (L=36/36)" << QString();
  // An empty file is a valid empty task: it replaces the old one and brings no message.
  QTest::newRow("empty file") << QByteArray() << "Ru" << QString() << "Task (L=0/36)" << QString();
  // The same letters as UTF-8 bytes must give the same task as a Windows-1251 file would.
  QTest::newRow("UTF-8 file") << U("Тб 6п ").toUtf8() << "Ru" << U("Тб 6п ") << "Task (L=2/36)"
                              << QString();
  // Shifted by a space and with a double space: read at the blanks, nothing lost.
  QTest::newRow("shifted and double spaced")
      << Cp1251Bytes(U(" Тб  7б 8к")) << "Ru" << U("Тб 7б 8к ") << "Task (L=3/36)" << QString();
  // "10s" is three characters long; cutting at blanks and not at fixed widths keeps "Kc" after it
  // readable.
  QTest::newRow("odd piece named") << QByteArray("Ad 10s Kc\r\n") << "En"
                                   << "Ad Kc "
                                   << "Task (L=2/36)"
                                   << "10s";
}

void SettingsTest::openReplaysAFile() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, notation);
  QFETCH(QString, task);
  QFETCH(QString, caption);
  QFETCH(QString, leftOut);
  Window w;
  auto* button3 = Control<QPushButton>(w, "Button3");
  // A task is already there, so each row also shows that opening replaces it and does not append;
  // "7п" must be gone afterwards.
  ClickPalette(*w.form, {U("7п")});
  WriteBytes(w.dir.file(QStringLiteral("task.vkt")), bytes);
  w.dialogs.openName = w.dir.file(QStringLiteral("task.vkt"));
  QTest::mouseClick(button3, Qt::LeftButton);
  QCOMPARE(w.dialogs.fileDialogs, QStringList{QStringLiteral("open|*.vkt|vkt")});
  QCOMPARE(Control<QComboBox>(w, "ComboBox9")->currentText(), notation);
  QCOMPARE(Control<TaskEdit>(w, "Edit1")->text(), task);
  QCOMPARE(Control<QGroupBox>(w, "GroupBox2")->title(), caption);
  // Button2 is expected to be enabled exactly when the length has reached 36, so the short and
  // empty files must leave it disabled.
  QCOMPARE(Control<QPushButton>(w, "Button2")->isEnabled(),
           caption == QLatin1String("Task (L=36/36)"));
  QVERIFY(button3->isEnabled());
  QVERIFY(Control<QPushButton>(w, "Button4")->isEnabled());
  if (leftOut.isEmpty()) {
    QCOMPARE(w.dialogs.errors, QStringList{});
  } else {
    QCOMPARE(w.dialogs.errors.size(), 1);
    // endsWith makes sure that nothing but the expected piece is listed after the colon.
    QVERIFY2(w.dialogs.errors.first().endsWith(QStringLiteral("notation: ") + leftOut),
             qPrintable(w.dialogs.errors.first()));
  }
  // The replay disables what the palette clicks would have.
  if (task.contains(U("Тб"))) QVERIFY(!PaletteButton(*w.form, U("Тб"))->isEnabled());
}

void SettingsTest::openCancelledChangesNothing() {
  Window w;
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  auto* button3 = Control<QPushButton>(w, "Button3");
  ClickPalette(*w.form, {U("7п")});
  // An empty name is what the file dialog gives when it is cancelled. A name with no file behind
  // it, tried next, is expected to be just as quiet, unlike the folder in openFailureKeepsTheTask,
  // which does bring a message.
  w.dialogs.openName.clear();
  QTest::mouseClick(button3, Qt::LeftButton);
  QCOMPARE(edit1->text(), U("7п "));
  w.dialogs.openName = w.dir.file(QStringLiteral("missing.vkt"));
  QTest::mouseClick(button3, Qt::LeftButton);
  QCOMPARE(edit1->text(), U("7п "));
  QVERIFY(w.dialogs.errors.isEmpty());
  QVERIFY(button3->isEnabled() && Control<QPushButton>(w, "Button4")->isEnabled());
}

void SettingsTest::openShowsALongTaskWhole() {
  Window w;
  // 20000 slots of 3 characters make 60000, well over the 32767 a QLineEdit holds by default, so a
  // box left at that limit would show the task cut short. A variable named slots needs Qt's
  // keyword macros off, which is also why the class says Q_SLOTS.
  const QByteArray slots = QByteArray("?? ").repeated(20000);
  WriteBytes(w.dir.file(QStringLiteral("long.vkt")), slots);
  w.dialogs.openName = w.dir.file(QStringLiteral("long.vkt"));
  QTest::mouseClick(Control<QPushButton>(w, "Button3"), Qt::LeftButton);
  QCOMPARE(QByteArray::fromStdString(w->Editor().Task()), slots);
  QCOMPARE(Control<TaskEdit>(w, "Edit1")->text().toLatin1(), slots);  // the box shows all of it
  // With so long a task nothing more can be added, so every palette button must be disabled.
  QCOMPARE(DisabledCaptions(*w.form), AllCaptions(*w.form));
}

void SettingsTest::saveWritesTheTask() {
  Window w;
  ClickPalette(*w.form, {U("Тб"), U("**"), U("6?")});
  w.dialogs.saveName = w.dir.file(QStringLiteral("saved.vkt"));
  QTest::mouseClick(Control<QPushButton>(w, "Button4"), Qt::LeftButton);
  QCOMPARE(w.dialogs.fileDialogs, QStringList{QStringLiteral("save|*.vkt|vkt")});
  // D2 E1 is "Тб" in Windows-1251; the file gets the task with its trailing space, then CR LF.
  QCOMPARE(ReadBytes(w.dialogs.saveName), QByteArray("\xD2\xE1 ** 6? \r\n"));
  // And back, after the task was cleared.
  QTest::mouseClick(Control<QPushButton>(w, "Button7"), Qt::LeftButton);
  w.dialogs.openName = w.dialogs.saveName;
  QTest::mouseClick(Control<QPushButton>(w, "Button3"), Qt::LeftButton);
  QCOMPARE(Control<TaskEdit>(w, "Edit1")->text(), U("Тб ** 6? "));
}

void SettingsTest::saveFailureKeepsTheTask() {
  Window w;
  auto* button4 = Control<QPushButton>(w, "Button4");
  ClickPalette(*w.form, {U("Тб")});
  // A folder with the file's name makes the write fail on any platform and for any user, which
  // file permissions would not.
  QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("taken.vkt")));
  w.dialogs.saveName = w.dir.file(QStringLiteral("taken.vkt"));
  QTest::mouseClick(button4, Qt::LeftButton);
  QCOMPARE(w.dialogs.errors.size(), 1);
  // The wording is left open, but the message must name the file that could not be written.
  QVERIFY2(w.dialogs.errors.first().contains(QLatin1String("taken.vkt")),
           qPrintable(w.dialogs.errors.first()));
  QCOMPARE(Control<TaskEdit>(w, "Edit1")->text(), U("Тб "));
  QVERIFY(Control<QPushButton>(w, "Button3")->isEnabled() && button4->isEnabled());
}

void SettingsTest::openFailureKeepsTheTask() {
  Window w;
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  auto* button3 = Control<QPushButton>(w, "Button3");
  ClickPalette(*w.form, {U("Тб"), U("**")});
  QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("folder.vkt")));
  w.dialogs.openName = w.dir.file(QStringLiteral("folder.vkt"));
  QTest::mouseClick(button3, Qt::LeftButton);
  QCOMPARE(w.dialogs.errors.size(), 1);
  QVERIFY2(w.dialogs.errors.first().contains(QLatin1String("folder.vkt")),
           qPrintable(w.dialogs.errors.first()));
  QCOMPARE(edit1->text(), U("Тб ** "));
  // The palette has to agree with the kept task: the card still in it stays disabled, as it was
  // before the failed opening.
  QVERIFY(!PaletteButton(*w.form, U("Тб"))->isEnabled());
  QVERIFY(button3->isEnabled() && Control<QPushButton>(w, "Button4")->isEnabled());
  // Once the cause is gone the next opening works.
  QVERIFY(QDir(w.dir.path()).rmdir(QStringLiteral("folder.vkt")));
  // The dialog still answers with the same name, now an ordinary file. The result must be "6? "
  // alone, with nothing of the earlier task left.
  WriteBytes(w.dir.file(QStringLiteral("folder.vkt")), "6? \r\n");
  QTest::mouseClick(button3, Qt::LeftButton);
  QCOMPARE(edit1->text(), U("6? "));
}

void SettingsTest::helpAndLink() {
  Window w;
  QTest::mouseClick(Control<QPushButton>(w, "Button8"), Qt::LeftButton);
  auto* guide = w->findChild<QWidget*>(QStringLiteral("Guide"));
  QVERIFY(guide != nullptr && guide->isVisible());
  // The guide opens as an ordinary window, so no modal is counted yet; the About window opened
  // from it is the first.
  QCOMPARE(w.dialogs.modals, 0);
  QTest::mouseClick(Control<QPushButton>(*guide, "AboutButton"), Qt::LeftButton);
  QCOMPARE(w.dialogs.modals, 1);
  // The click is answered by the recorder, not by a browser, and the address is compared with the
  // constant the window itself uses.
  QTest::mouseClick(Control<QLabel>(*Control<TForm3>(w, "Form3"), "Label3"), Qt::LeftButton);
  QCOMPARE(w.dialogs.urls, QList<QUrl>{QUrl(QString::fromLatin1(kAboutLinkAddress))});
}

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
