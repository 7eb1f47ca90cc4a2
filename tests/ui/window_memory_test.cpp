// A task file from outside the window (the command line, a drop, the recent tasks) and what the
// window keeps from one run to the next, in a scratch settings file.
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "ui/command_line.h"
#include "ui/controls.h"
#include "ui/statistics_window.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// QVERIFY and QCOMPARE return from the function they stand in, so this helper must return void,
// and a failure here marks the test as failed while its caller goes on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// The text is compared with its trailing blank: after each card the box holds a space, as in "Kh
// Qh ".
QString TaskText(const Window& w) {
  return Control<TaskEdit>(w, "Edit1")->text();
}

// The entries of the Open button's menu, as shown.
QStringList RecentEntries(const Window& w, QMenu** shown = nullptr) {
  // A menu shown before is closed and gone first.
  for (QMenu* old : w.form->findChildren<QMenu*>(QStringLiteral("RecentTasks"))) old->close();
  // A deferred delete otherwise waits for the event loop, and the findChild below could then
  // return the old menu instead of the new one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* button3 = Control<QPushButton>(w, "Button3");
  // Emitting the signal stands for the right click. The lookup follows at once, so the window has
  // to build its menu inside the connected slot.
  Q_EMIT button3->customContextMenuRequested(QPoint(2, 2));
  auto* menu = w.form->findChild<QMenu*>(QStringLiteral("RecentTasks"));
  QStringList entries;
  if (menu == nullptr) return {QStringLiteral("no menu")};
  // Separators are left out of the returned texts but still count in menu->actions(), which
  // matters to a caller that picks an action by index.
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) entries << a->text() + (a->isEnabled() ? "" : " (disabled)");
  // A caller that asks for the menu gets it still open and can trigger its actions. The pointer
  // holds until the next call, which closes that menu.
  if (shown != nullptr)
    *shown = menu;
  else
    menu->close();
  return entries;
}

// A drag of `urls` let go over the task box.
bool Drop(const Window& w, const QList<QUrl>& urls) {
  // The events keep just a pointer to the data. It may live on the stack because sendEvent returns
  // after the handler has run.
  QMimeData data;
  data.setUrls(urls);
  QWidget* target = Control<TaskEdit>(w, "Edit1");
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // As in a real drag, a target that refuses the enter event gets no drop, so a refusal at either
  // stage returns false.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

// QtTest runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name. The tests that need a window build their own,
// so none depends on what another left behind.
class WindowMemoryTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void commandLineNamesATaskFile_data();
  void commandLineNamesATaskFile();
  void taskFileFromOutside_data();
  void taskFileFromOutside();
  void dropOfATaskFile();
  void recentTasks();
  void rememberedAcrossTwoStarts();
};

void WindowMemoryTest::commandLineNamesATaskFile_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("file");   // empty: none
  QTest::addColumn<QString>("error");  // empty: the window starts
  QTest::newRow("file") << QStringList{"task.vkt"} << "task.vkt" << QString();
  // The 3 belongs to --seed and is not taken as a file, and the blank inside the path does not
  // split it, since each list entry is one argument.
  QTest::newRow("after a seed") << QStringList{"--seed", "3", "/tmp/a b.vkt"} << "/tmp/a b.vkt"
                                << QString();
  QTest::newRow("before Qt's own")
      << QStringList{"t.vkt", "-platform", "offscreen"} << "t.vkt" << QString();
  // After "--" a leading dash no longer marks an option. The last row gives a similar name without
  // "--" and expects a refusal.
  QTest::newRow("after --") << QStringList{"--", "-odd.vkt"} << "-odd.vkt" << QString();
  QTest::newRow("two files") << QStringList{"a.vkt", "b.vkt"} << QString() << "one task file";
  QTest::newRow("unknown option still refused")
      << QStringList{"-x.vkt"} << QString() << "unknown argument";
}

void WindowMemoryTest::commandLineNamesATaskFile() {
  QFETCH(QStringList, args);
  QFETCH(QString, file);
  QFETCH(QString, error);
  // The parser gets the arguments without the program name in front.
  std::vector<std::string> argv;
  for (const QString& a : args) argv.push_back(a.toStdString());
  const CommandLine c = ParseCommandLine(argv);
  // An exit status has to be present exactly in the rows that expect an error, so a message
  // without a status fails, and so does a status in a row that should start the window.
  QCOMPARE(c.exitStatus.has_value(), !error.isEmpty());
  QVERIFY2(QString::fromStdString(c.error).contains(error), c.error.c_str());
  // The file is compared in the rows without an error. A missing taskFile becomes an empty text
  // and fails the comparison instead of throwing.
  if (error.isEmpty()) QCOMPARE(QString::fromStdString(c.options.taskFile.value_or("")), file);
}

void WindowMemoryTest::taskFileFromOutside_data() {
  QTest::addColumn<QByteArray>("bytes");  // empty: no such file
  QTest::addColumn<QString>("task");
  QTest::addColumn<QString>("error");  // part of the one message; empty: none
  // The line end is dropped and a blank follows the last card: "Ad ** 6s\r\n" is shown as "Ad **
  // 6s ".
  QTest::newRow("good") << QByteArray("Ad ** 6s\r\n") << "Ad ** 6s " << QString();
  QTest::newRow("missing") << QByteArray() << QString() << "does not exist";
  QTest::newRow("no task") << QByteArray("my shopping list\r\n") << QString()
                           << "holds no task in either notation";
}

void WindowMemoryTest::taskFileFromOutside() {
  // As `velkor FILE.vkt` starts: the window first, then the file.
  QFETCH(QByteArray, bytes);
  QFETCH(QString, task);
  QFETCH(QString, error);
  // A new Window per row brings a new scratch folder, so the row "missing" cannot find the
  // task.vkt that the row "good" wrote.
  Window w;
  const QString path = w.dir.file(QStringLiteral("task.vkt"));
  if (!bytes.isEmpty()) WriteBytes(path, bytes);
  w->OpenTaskFile(path);
  QCOMPARE(TaskText(w), task);
  if (error.isEmpty()) {
    QCOMPARE(w.dialogs.errors, QStringList{});
  } else {
    // Exactly one message is expected, and it must name the full path as well as the reason.
    QCOMPARE(w.dialogs.errors.size(), 1);
    QVERIFY2(w.dialogs.errors.first().contains(error), qPrintable(w.dialogs.errors.first()));
    QVERIFY2(w.dialogs.errors.first().contains(path), qPrintable(w.dialogs.errors.first()));
    // The second window is a temporary that serves as the reference for an untouched start.
    // StatesOf copies the states out, and the temporary's destructor sets the working directory
    // back to that of w.
    QCOMPARE(StatesOf(*w.form), StatesOf(*Window().form));  // as it started
  }
  QVERIFY(Control<QPushButton>(w, "Button3")->isEnabled());
}

void WindowMemoryTest::dropOfATaskFile() {
  Window w;
  const QString path = w.dir.file(QStringLiteral("dropped.vkt"));
  WriteBytes(path, QByteArray("Kh Qh\r\n"));
  // Two files at once, or an address of the web, are not taken.
  QVERIFY(!Drop(w, {QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
  QVERIFY(!Drop(w, {QUrl(QStringLiteral("https://example.org/t.vkt"))}));
  QCOMPARE(TaskText(w), QString());
  QVERIFY(Drop(w, {QUrl::fromLocalFile(path)}));
  QCOMPARE(TaskText(w), QStringLiteral("Kh Qh "));
  QCOMPARE(Control<QComboBox>(w, "ComboBox9")->currentText(), QStringLiteral("En"));
  // A card that the dropped task uses is disabled in the palette, just as if it had been clicked
  // there.
  QVERIFY(!PaletteButton(*w.form, "Kh")->isEnabled());
  // Not while a search runs.
  ClickPalette(*w.form, {"**"});
  QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
  QVERIFY(w->Running());
  // The file holds just "Kh Qh", so a drop taken during the search would lose the "**" that the
  // last comparison expects.
  QVERIFY(!Drop(w, {QUrl::fromLocalFile(path)}));
  QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
  QCOMPARE(TaskText(w), QStringLiteral("Kh Qh ** "));
}

void WindowMemoryTest::recentTasks() {
  Window w;
  QCOMPARE(RecentEntries(w),
           (QStringList{"No recent tasks (disabled)", "Clear recent tasks (disabled)"}));
  QStringList paths;
  for (int i = 1; i <= 6; ++i) {
    paths << w.dir.file(QStringLiteral("t%1.vkt").arg(i));
    // Each file holds one card of its own, which later tells which file was loaded: i = 1 writes
    // "6s" and i = 4 writes "9s".
    WriteBytes(paths.back(), QByteArray(1, "6789XJ"[i - 1]) + "s\r\n");
    w.dialogs.openName = paths.back();
    QTest::mouseClick(Control<QPushButton>(w, "Button3"), Qt::LeftButton);
  }
  // Saved files count too, and the one used again moves to the top.
  w.dialogs.saveName = paths[2];
  QTest::mouseClick(Control<QPushButton>(w, "Button4"), Qt::LeftButton);
  // The list keeps five entries. Opening t1 to t6 leaves t6, t5, t4, t3, t2, and saving to t3
  // moves it up: t3, t6, t5, t4, t2.
  const QStringList expected{"&1  " + paths[2], "&2  " + paths[5], "&3  " + paths[4],
                             "&4  " + paths[3], "&5  " + paths[1], "Clear recent tasks"};
  QCOMPARE(RecentEntries(w), expected);

  QMenu* menu = nullptr;
  RecentEntries(w, &menu);
  // Index 3 is the fourth entry. Opening t4 moves it to the top, giving t4, t3, t6, t5, t2, so the
  // same index means t5 in the next menu.
  menu->actions()[3]->trigger();  // t4
  QCOMPARE(TaskText(w), QStringLiteral("9s "));
  QVERIFY(QFile::remove(paths[4]));
  RecentEntries(w, &menu);
  menu->actions()[3]->trigger();  // t5, gone
  QCOMPARE(w.dialogs.errors.size(), 1);
  QVERIFY2(w.dialogs.errors.first().contains("does not exist"),
           qPrintable(w.dialogs.errors.first()));
  QCOMPARE(TaskText(w), QStringLiteral("9s "));
  // The file that could not be opened has left the list, and the failed attempt changed neither
  // the task nor the order of the others.
  QCOMPARE(RecentEntries(w), (QStringList{"&1  " + paths[3], "&2  " + paths[2], "&3  " + paths[5],
                                          "&4  " + paths[1], "Clear recent tasks"}));
  RecentEntries(w, &menu);
  menu->actions().back()->trigger();
  QCOMPARE(RecentEntries(w).first(), QStringLiteral("No recent tasks (disabled)"));
}

void WindowMemoryTest::rememberedAcrossTwoStarts() {
  // This folder is separate from the window's own scratch directory, which is deleted with the
  // first window, while the settings and the files must last into the second start.
  QTemporaryDir scratch;
  const QString file = scratch.filePath(QStringLiteral("velkor.conf"));
  const QString tasks = scratch.filePath(QStringLiteral("tasks"));
  QVERIFY(QDir().mkpath(tasks));
  WriteBytes(tasks + "/t.vkt", QByteArray("6s\r\n"));
  QRect place;
  QList<int> sizes1, sizes2;
  {
    // The store is declared before the window and so is destroyed after it. Its destructor writes
    // pending changes to the file, which the second QSettings then reads.
    QSettings store(file, QSettings::IniFormat);
    Window w;
    w->Remember(&store);
    QCOMPARE(w->size(), w->minimumSize());  // nothing kept yet: as designed
    w->resize(w->size() + QSize(120, 90));
    w->move(w->pos() + QPoint(30, 20));
    auto* splitter1 = Control<QSplitter>(w, "Splitter1");
    auto* splitter2 = Control<QSplitter>(w, "Splitter2");
    splitter1->setSizes({splitter1->sizes()[0] + 40, splitter1->sizes()[1] - 40});
    splitter2->setSizes({splitter2->sizes()[0] - 50, splitter2->sizes()[1] + 50});
    // The sizes are read back rather than computed, because QSplitter may adjust what setSizes
    // asks for to the space and the minimum sizes of its parts.
    sizes1 = splitter1->sizes();
    sizes2 = splitter2->sizes();
    place = w->geometry();
    Control<QComboBox>(w, "ComboBox1")->setEditText("5");  // changes results: not kept
    w.dialogs.openName = tasks + "/t.vkt";
    QTest::mouseClick(Control<QPushButton>(w, "Button3"), Qt::LeftButton);
    w.dialogs.saveName = scratch.filePath(QStringLiteral("counts.csv"));
    // click() works whether or not the statistics window is shown, which a simulated mouse click
    // does not promise.
    Control<QPushButton>(*Control<TForm4>(w, "Form4"), "Button2")->click();
    QVERIFY(QFile::exists(w.dialogs.saveName));
    QVERIFY(w->close());
  }
  QSettings store(file, QSettings::IniFormat);
  Window w;
  w->Remember(&store);
  // The platform may apply a new geometry only after some events, so this comparison is retried.
  // It comes first because the splitter sizes depend on the window's size.
  QTRY_COMPARE(w->geometry(), place);
  QCOMPARE(Control<QSplitter>(w, "Splitter1")->sizes(), sizes1);
  QCOMPARE(Control<QSplitter>(w, "Splitter2")->sizes(), sizes2);
  QCOMPARE(Control<QComboBox>(w, "ComboBox1")->currentText(), QStringLiteral("8"));
  QCOMPARE(RecentEntries(w).first(), "&1  " + tasks + "/t.vkt");
  // Both dialogs start in the folder used last.
  QTest::mouseClick(Control<QPushButton>(w, "Button3"), Qt::LeftButton);
  QTest::mouseClick(Control<QPushButton>(w, "Button4"), Qt::LeftButton);
  // The statistics window's dialogs in the folder of its file saved last.
  Control<QPushButton>(*Control<TForm4>(w, "Form4"), "Button1")->click();
  // The second window has its own FakeDialogs, so the list holds just these three requests. The
  // CSV file saved in the first run sets the folder for the PNG dialog too.
  QCOMPARE(w.dialogs.fileDialogs,
           (QStringList{"open|" + tasks + "/*.vkt|vkt", "save|" + tasks + "/*.vkt|vkt",
                        "save|" + scratch.path() + "/*.png|png"}));
}

// A class with Q_OBJECT in a .cpp file needs its moc output included after the class definition,
// or the program does not link.
QTEST_MAIN(WindowMemoryTest)
#include "window_memory_test.moc"
