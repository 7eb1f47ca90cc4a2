// Task files under faults: a save whose last write fails, FIFOs, links that lead nowhere, and
// files in which nothing is a task. The old file and the task stay as they were, with a message.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <string>

#include "tests/support/device_node.h"
#include "tests/support/file_size_limit.h"
#include "tests/ui/window_fixture.h"
#include "ui/controls.h"
#include "ui/task_file.h"

using velkor::TaskEdit;
using velkor::TaskFileError;
using velkor::testing::Control;
using velkor::testing::U;

namespace {

// Hidden entries are listed so that a temporary with a leading dot shows up. QDir sorts by name,
// which lets two listings be compared directly. Without QDir::System, FIFOs, devices and broken
// links are left out.
QStringList Listing(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Returns void because QVERIFY and QCOMPARE leave a function by a plain return. The file is closed
// at the end, so the bytes are on disk before the caller fills that disk or opens the file.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// What stands at the name that is opened or saved.
enum class Kind { Bytes, Fifo, DanglingLink, LoopingLink };

// Puts one of these at path, which must not exist yet for mkfifo() and symlink() to succeed. bytes
// matters only for Kind::Bytes.
void Make(const QString& path, Kind kind, const QByteArray& bytes = {}) {
  const QByteArray p = QFile::encodeName(path);
  switch (kind) {
    case Kind::Bytes:
      WriteBytes(path, bytes);
      break;
    case Kind::Fifo:
      QCOMPARE(::mkfifo(p.constData(), 0600), 0);
      break;
    case Kind::DanglingLink:
      // A relative target is looked up in the link's own folder, where no file of this name is
      // made.
      QCOMPARE(::symlink("nowhere.vkt", p.constData()), 0);
      break;
    case Kind::LoopingLink:
      // The link's target is its own name, so following it comes back to the link until the system
      // gives up.
      QCOMPARE(::symlink(QFile::encodeName(QFileInfo(path).fileName()).constData(), p.constData()),
               0);
      break;
  }
}

using velkor::testing::FileSizeLimit;

// A 64 KiB file system of its own; Fill() leaves no free byte.
class SmallTmpfs {
 public:
  // Mounting needs privileges that a test run may lack. A failure is only noted in ok_, and the
  // caller decides whether to skip.
  SmallTmpfs() {
    ok_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=64k") == 0;
  }
  // The body of a destructor runs before the members are destroyed, so the file system is gone
  // from the folder by the time QTemporaryDir removes it.
  ~SmallTmpfs() {
    if (ok_) ::umount(QFile::encodeName(dir_.path()).constData());
  }
  // A copy would unmount the same folder a second time.
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  bool ok() const { return ok_; }
  QString path() const { return dir_.path(); }
  // Call it after writing whatever the disk has to hold, since nothing more fits afterwards.
  void Fill() const {
    QFile filler(dir_.filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly)) return;
    const QByteArray block(512, 'x');
    // QFile buffers its writes, so write() alone can succeed on a full disk. The flush passes each
    // block on to the system, and its failure ends the loop.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }

 private:
  QTemporaryDir dir_;
  bool ok_ = false;
};

}  // namespace

// Lets the enum be a column of test data, for addColumn<Kind>() and QFETCH. The macro belongs
// outside any namespace and before those uses.
Q_DECLARE_METATYPE(Kind)

class TaskFileFaultsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void failedLastWriteKeepsTheOldFile_data();
  void failedLastWriteKeepsTheOldFile();
  void nameThatIsNoFile_data();
  void nameThatIsNoFile();
  void openingWhatHoldsNoTask_data();
  void openingWhatHoldsNoTask();
  void saveOntoADeviceOrALinkKeepsIt();
};

void TaskFileFaultsTest::failedLastWriteKeepsTheOldFile_data() {
  QTest::addColumn<bool>("fullDisk");  // else the file-size limit falls on the final CR LF
  QTest::newRow("file-size limit at the CR LF") << false;
  QTest::newRow("full disk") << true;
}

void TaskFileFaultsTest::failedLastWriteKeepsTheOldFile() {
  QFETCH(bool, fullDisk);
  // The task is 12 bytes and the file adds CR LF, 14 in all. A limit of task.size() lets the 12
  // through and stops the last two, so the fault falls on the very end of the save.
  const std::string task = "Ad Kh ** 6s ";
  const QByteArray kept("Qs Js ?? ** 7h 8h \r\n");
  QTemporaryDir scratch;
  SmallTmpfs disk;
  if (fullDisk && !disk.ok())
    QSKIP("no tmpfs can be mounted here (not root, or no right to mount)");
  const QString dir = fullDisk ? disk.path() : scratch.path();
  const QString path = dir + QStringLiteral("/task.vkt");
  // The order counts: the old file first, while there is room, then the filling, then the listing,
  // so that the filler is already in "before".
  WriteBytes(path, kept);
  if (fullDisk) disk.Fill();
  const QStringList before = Listing(dir);
  try {
    if (fullDisk) {
      velkor::WriteTaskFile(path, task);
    } else {
      // The limit ends with this block, also when the save throws, so it is lifted before the
      // handler and the checks after it run.
      const FileSizeLimit limit(task.size());
      QVERIFY(limit.Ok());
      velkor::WriteTaskFile(path, task);
    }
    // Reached only if nothing was thrown. QFAIL records the failure and returns; it does not
    // throw, so the handler below cannot swallow it.
    QFAIL("the save reported success");
  } catch (const TaskFileError& e) {
    QCOMPARE(e.Path(), path);
    QVERIFY2(e.Message().contains(QDir::toNativeSeparators(path)), qPrintable(e.Message()));
    QVERIFY2(e.Reason().contains(fullDisk ? QLatin1String("No space left")
                                          : QLatin1String("File too large")),
             qPrintable(e.Reason()));
  }
  QFile back(path);
  QVERIFY(back.open(QIODevice::ReadOnly));
  QCOMPARE(back.readAll(), kept);
  QCOMPARE(Listing(dir), before);  // no temporary file left behind
}

void TaskFileFaultsTest::nameThatIsNoFile_data() {
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<bool>("save");
  QTest::addColumn<QString>("reason");
  QTest::newRow("FIFO, open") << Kind::Fifo << false << "is not a regular file";
  // A FIFO is written for its reader; a window never waits for one that is not there.
  QTest::newRow("FIFO, save") << Kind::Fifo << true
                              << "cannot be written: it is a FIFO that no program reads";
  QTest::newRow("dangling link, open")
      << Kind::DanglingLink << false << "is a link to a file that does not exist";
  QTest::newRow("looping link, open")
      << Kind::LoopingLink << false << "is a link that leads round in a loop";
}

void TaskFileFaultsTest::nameThatIsNoFile() {
  QFETCH(Kind, kind);
  QFETCH(bool, save);
  QFETCH(QString, reason);
  QTemporaryDir scratch;
  const QString path = scratch.filePath(QStringLiteral("task.vkt"));
  // Nothing but the FIFO or link is in the folder, so whatever a failed save or open leaves behind
  // shows in the second listing.
  Make(path, kind);
  const QStringList before = Listing(scratch.path());
  try {
    if (save) {
      velkor::WriteTaskFile(path, "Ad ");
    } else {
      (void)velkor::ReadTaskFileLine(path);
    }
    QFAIL("no error");
  } catch (const TaskFileError& e) {
    QCOMPARE(e.Path(), path);
    // The whole reason is compared, since these texts are the program's own and not the system's.
    QCOMPARE(e.Reason(), reason);
  }
  QCOMPARE(Listing(scratch.path()), before);
  QFileInfo info(path);
  // isSymLink() looks at the name itself without following it, so it still finds a broken link and
  // shows that the link was not replaced.
  QCOMPARE(info.isSymLink(), kind == Kind::DanglingLink || kind == Kind::LoopingLink);
}

void TaskFileFaultsTest::openingWhatHoldsNoTask_data() {
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("error");  // part of the message; empty: none
  QTest::addColumn<QString>("task");   // the task box afterwards
  const QString none = QStringLiteral("holds no task in either notation");
  // «Тб ** » in UTF-16 with its byte-order mark, and the start of a program file.
  static const char utf16[] = "\xFF\xFE\x22\x04\x31\x04 \0*\0*\0 \0\r\0\n\0";
  static const char binary[] =
      "\x7F"
      "ELF\x02\x01\x01\0\0\0";
  // The length is given because the bytes contain NULs, at which a plain string would end. The - 1
  // drops the one the compiler adds.
  QTest::newRow("UTF-16") << Kind::Bytes << QByteArray(utf16, sizeof utf16 - 1) << none << U("7п ");
  QTest::newRow("binary") << Kind::Bytes << QByteArray(binary, sizeof binary - 1) << none
                          << U("7п ");
  QTest::newRow("words") << Kind::Bytes << QByteArray("my shopping list\r\n") << none << U("7п ");
  QTest::newRow("dangling link") << Kind::DanglingLink << QByteArray() << U("does not exist")
                                 << U("7п ");
  QTest::newRow("FIFO") << Kind::Fifo << QByteArray() << U("not a regular file") << U("7п ");
  // An empty file clears the task; unmatched slots beside codes are skipped and named.
  QTest::newRow("empty file clears") << Kind::Bytes << QByteArray() << QString() << QString();
  QTest::newRow("unmatched slots skipped")
      << Kind::Bytes << QByteArray("zz \xD2\xE1 qq ** ") << QStringLiteral("zz, qq") << U("Тб ** ");
}

void TaskFileFaultsTest::openingWhatHoldsNoTask() {
  QFETCH(Kind, kind);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, error);
  QFETCH(QString, task);
  velkor::testing::Window w;
  // Gives the window a task of its own first, so that the rows expecting "7п " show an old task
  // kept, not just an empty box. The palette's states are taken afterwards, as the reference for
  // the last check.
  velkor::testing::ClickPalette(*w.form, {U("7п")});
  const auto states = velkor::testing::StatesOf(*w.form);
  const QString path = w.dir.file(QStringLiteral("task.vkt"));
  Make(path, kind, bytes);
  // Button3 opens whatever name the fake dialog returns, so the name is set before the click.
  w.dialogs.openName = path;
  QTest::mouseClick(Control<QPushButton>(w, "Button3"), Qt::LeftButton);
  QCOMPARE(Control<TaskEdit>(w, "Edit1")->text(), task);
  QVERIFY(Control<QPushButton>(w, "Button3")->isEnabled() &&
          Control<QPushButton>(w, "Button4")->isEnabled());
  // An empty error means that the file opens without complaint. The checks further down expect
  // exactly one message, so such a row ends here.
  if (error.isEmpty()) {
    QCOMPARE(w.dialogs.errors, QStringList{});
    return;
  }
  QCOMPARE(w.dialogs.errors.size(), 1);
  QVERIFY2(w.dialogs.errors.first().contains(error), qPrintable(w.dialogs.errors.first()));
  QVERIFY2(w.dialogs.errors.first().contains(QLatin1String("task.vkt")),
           qPrintable(w.dialogs.errors.first()));
  // Compared only where the old task must remain; a file that replaces the task may change the
  // palette too.
  if (task == U("7п ")) QVERIFY(velkor::testing::StatesOf(*w.form) == states);
}

// Save writes a device directly and a link's target; neither is replaced by a plain file.
void TaskFileFaultsTest::saveOntoADeviceOrALinkKeepsIt() {
  QTemporaryDir scratch;
  const QString link = scratch.filePath(QStringLiteral("link.vkt"));
  // target.vkt does not exist yet, so the save has to create it through the link. Opening such a
  // link is an error, saving to it is not.
  QCOMPARE(::symlink("target.vkt", QFile::encodeName(link).constData()), 0);
  velkor::WriteTaskFile(link, "Ad ");
  QVERIFY(QFileInfo(link).isSymLink());
  QFile target(scratch.filePath(QStringLiteral("target.vkt")));
  QVERIFY(target.open(QIODevice::ReadOnly));
  QCOMPARE(target.readAll(), QByteArray("Ad \r\n"));

  // A node of the scratch folder with the numbers of the null device.
  const QByteArray node = QFile::encodeName(scratch.filePath(QStringLiteral("null")));
  // Making a device node takes privileges as well. Where that fails the rest is skipped, with the
  // link already checked.
  if (!velkor::testing::MakeDeviceLike(node.constData(), "/dev/null"))
    QSKIP(velkor::testing::kNoDeviceNode);
  velkor::WriteTaskFile(QFile::decodeName(node), "Ad ");
  struct stat st {};
  // lstat() describes the name itself, so the character device seen here is the node, not
  // something a link leads to.
  QCOMPARE(::lstat(node.constData(), &st), 0);
  QVERIFY(S_ISCHR(st.st_mode));
  // The three entries are the link, its target and the node; a fourth would be a temporary left
  // behind. QDir::System is needed here for the node to be listed.
  QCOMPARE(QDir(scratch.path())
               .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
               .size(),
           3);
}

// The slots run within a QApplication, which the window in openingWhatHoldsNoTask() needs.
QTEST_MAIN(TaskFileFaultsTest)
#include "task_file_faults_test.moc"
