// The window as a desktop program: command line, icon and desktop id, group names for screen
// readers, and closing by signal.
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>
#include <csignal>

#include "tests/ui/window_fixture.h"
#include "ui/about_window.h"
#include "ui/application.h"
#include "ui/close_on_signal.h"
#include "ui/command_line.h"

using namespace velkor;
using namespace velkor::testing;

class DesktopTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void commandLine_data();
  void commandLine();
  void iconAndDesktopId();
  void groupBoxesNameThemselves();
  void qtTextsInTheUsersLanguage();
  void signalClosesTheWindow_data();
  void signalClosesTheWindow();
};

void DesktopTest::commandLine_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("exit");  // -1: the window starts
  QTest::addColumn<QString>("shown");
  QTest::addColumn<qlonglong>("seed");  // -1: none
  QTest::newRow("nothing") << QStringList{} << -1 << QString() << -1LL;
  QTest::newRow("help") << QStringList{"--help"} << 0 << "--seed S" << -1LL;
  // Help wins over a valid option before it: the program prints the usage and exits with 0 instead
  // of starting.
  QTest::newRow("short help after a seed")
      << QStringList{"--seed", "3", "-h"} << 0 << "Usage" << -1LL;
  QTest::newRow("version") << QStringList{"--version"} << 0 << "velkor 2" << -1LL;
  QTest::newRow("seed") << QStringList{"--seed", "42"} << -1 << QString() << 42LL;
  QTest::newRow("seed with =") << QStringList{"--seed=7"} << -1 << QString() << 7LL;
  QTest::newRow("seed not a number") << QStringList{"--seed", "4x"} << 2 << "4x" << -1LL;
  QTest::newRow("seed negative") << QStringList{"--seed", "-1"} << 2 << "whole number" << -1LL;
  QTest::newRow("seed missing") << QStringList{"--seed"} << 2 << "needs a value" << -1LL;
  QTest::newRow("unknown") << QStringList{"--colour"} << 2 << "--colour" << -1LL;
  // Options meant for Qt must pass through without an error, unlike the unknown --colour above.
  QTest::newRow("Qt's own options")
      << QStringList{"-platform", "offscreen", "-reverse"} << -1 << QString() << -1LL;
}

void DesktopTest::commandLine() {
  QFETCH(QStringList, args);
  QFETCH(int, exit);
  QFETCH(QString, shown);
  QFETCH(qlonglong, seed);
  std::vector<std::string> argv;
  for (const QString& a : args) argv.push_back(a.toStdString());
  const CommandLine c = ParseCommandLine(argv);
  // An empty exitStatus means that the window starts; -1 stands for it in the table.
  QCOMPARE(c.exitStatus.value_or(-1), exit);
  // Errors, with status 2, are expected in c.error and the help and version texts in c.output. For
  // the rows that start the window, c.output must be empty.
  const QString text = QString::fromStdString(exit == 2 ? c.error : c.output);
  QVERIFY2(shown.isEmpty() ? text.isEmpty() : text.contains(shown), qPrintable(text));
  // The seed matters only when the window starts, so the -1 in the row with --seed 3 -h is not
  // compared.
  if (exit < 0) QCOMPARE(c.options.seed ? qlonglong(*c.options.seed) : -1LL, seed);
}

void DesktopTest::iconAndDesktopId() {
  Window w;
  // Asked before this test calls SetUpApplication, because a widget without an icon of its own
  // answers with the application's.
  QVERIFY(!w->windowIcon().isNull());
  QVERIFY(!ProgramIcon().pixmap(32, 32).isNull());
  SetUpApplication(*qApp);
  QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.velkor.calculator"));
  QVERIFY(!QApplication::windowIcon().isNull());
}

void DesktopTest::groupBoxesNameThemselves() {
  Window w;
  ClickPalette(*w.form, {U("**")});
  // Captions change with the counts.
  QTest::mouseClick(Control<QPushButton>(w, "Button2"), Qt::LeftButton);
  for (QGroupBox* box : w->findChildren<QGroupBox*>()) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    QVERIFY(a != nullptr);
    // In a title && stands for one visible ampersand, so "A && B" must be read out as "A & B".
    // title() returns a copy, so the box itself keeps its caption.
    QCOMPARE(a->text(QAccessible::Name),
             box->title().replace(QLatin1String("&&"), QLatin1String("&")));
  }
}

void DesktopTest::qtTextsInTheUsersLanguage() {
  const QLocale before;
  // The locale is changed before SetUpApplication, which is expected to choose Qt's translation by
  // it.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  SetUpApplication(*qApp);
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  // Put back before the comparison, since a failing QCOMPARE returns at once and would leave
  // German as the default for later tests.
  QLocale::setDefault(before);
  QCOMPARE(cancel, QStringLiteral("Abbrechen"));
}

void DesktopTest::signalClosesTheWindow_data() {
  QTest::addColumn<int>("signal");
  QTest::newRow("SIGTERM") << SIGTERM;
  QTest::newRow("SIGHUP") << SIGHUP;
  QTest::newRow("SIGINT") << SIGINT;
}

void DesktopTest::signalClosesTheWindow() {
  QFETCH(int, signal);
  Window w;
  // Needed before the raise below: by default each of these signals ends the process, and the test
  // program with it. Declared after the window, it is also destroyed before it.
  CloseOnSignal closer(w.form.get());
  ClickPalette(*w.form, {U("**")});
  QTest::mouseClick(Control<QPushButton>(w, "Button5"), Qt::LeftButton);
  // Waits until Run mode has tried something, so that the signal arrives with the work begun and
  // the variants file on disk.
  QTRY_VERIFY(w->Session().TriedCount() > 0);
  const QString variants = w.dir.file(QStringLiteral("variants"));
  QVERIFY(QFile::exists(variants));
  QVERIFY(::raise(signal) == 0);
  // QTRY_VERIFY keeps the event loop running while it waits, so the window may close after raise
  // has returned.
  QTRY_VERIFY(!w->isVisible());
  QVERIFY(!w->Running());
  QVERIFY(!Control<QTimer>(w, "Timer1")->isActive());
  // Closing by signal has to clean up as well: Run mode off, the timer stopped and the variants
  // file removed.
  QVERIFY(!QFile::exists(variants));
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
