// The window in Run mode and velkor-cli appending to the same logs at once: every line whole,
// no empty line, and the two logs of each kind the same results in the same order.
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "editing/palette.h"
#include "tests/support/log_results.h"
#include "tests/ui/window_fixture.h"
#include "ui/controls.h"

namespace velkor {
namespace {

using testing::Control;

// A log that cannot be opened reads as an empty string, so a missing file is not reported here but
// left to the checks on the parsed results.
std::string LogText(const testing::Window& w, const char* name) {
  QFile f(w.dir.file(QString::fromLatin1(name)));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

class LogSharingTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void windowAndCommandLineAppendToOneFolder() {
    testing::Window w;
    QTest::mouseClick(testing::PaletteAt(w, kGapButton), Qt::LeftButton);  // "** "
    auto* all = Control<QCheckBox>(w, "CheckBox1");
    // "all" starts unchecked while "filtered" starts checked, so without this the window would not
    // autosave both kinds.
    all->setChecked(true);
    QProcess cli;
    cli.setWorkingDirectory(w.dir.path());
    cli.start(QStringLiteral(VELKOR_CLI),
              {QStringLiteral("search"), QStringLiteral("** "), QStringLiteral("--all"),
               QStringLiteral("--threads"), QStringLiteral("2"), QStringLiteral("--seconds"),
               QStringLiteral("2"), QStringLiteral("--print"), QStringLiteral("none"),
               QStringLiteral("--clear-at"), QStringLiteral("200")});
    // The child must be running before the window's search starts, or the two might not append at
    // the same time.
    QVERIFY(cli.waitForStarted());
    auto* run = Control<QPushButton>(w, "Button5");
    run->click();
    QVERIFY(w->Running());
    // The wait keeps the event loop turning, so the window's own search goes on meanwhile; a
    // blocking wait would stall it. 30 seconds is only a ceiling for a search asked to last 2.
    QTRY_VERIFY_WITH_TIMEOUT(cli.state() == QProcess::NotRunning, 30000);
    // The second click stops the run, so the window has finished appending before the logs are
    // read.
    run->click();
    QVERIFY(!w->Running());
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    QVERIFY(w.dialogs.errors.isEmpty());

    for (const auto& [chains, folds] :
         {std::pair{"vkrs_a.log", "vkrf_a.log"}, std::pair{"vkrs_f.log", "vkrf_f.log"}}) {
      const testing::LogResults s = testing::ResultsOf(LogText(w, chains));
      const testing::LogResults f = testing::ResultsOf(LogText(w, folds));
      QVERIFY2(s.fault.empty(), s.fault.c_str());
      QVERIFY2(f.fault.empty(), f.fault.c_str());
      // Two empty lists would compare equal, so without this check the comparison below could pass
      // having compared nothing.
      QVERIFY2(!s.results.empty(), chains);
      QVERIFY2(s.results == f.results, chains);
    }
  }
};

}  // namespace
}  // namespace velkor

QTEST_MAIN(velkor::LogSharingTest)
#include "log_sharing_test.moc"
