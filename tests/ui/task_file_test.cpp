/*
 * Writes and reads real files in temporary folders to pin down how a task line is stored, decoded
 * and refused. A saved task is its bytes plus CR LF; reading gives back the first line without its
 * line end, turning valid UTF-8 into Windows-1251 and keeping other bytes as they are. An absent
 * file yields no value, while a path that cannot be opened or saved raises TaskFileError. Rows
 * from the _data slots drive the slots of the same name, and the raw file helpers check the disk
 * independently of the code under test.
 */
#include "ui/task_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <string>

using velkor::ReadTaskFileLine;
using velkor::TaskFileError;
using velkor::WriteTaskFile;

namespace {

// Passing the size keeps NUL bytes, which the binary row of firstLine_data needs.
QByteArray Bytes(const std::string& s) {
  return QByteArray(s.data(), qsizetype(s.size()));
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  // A marker rather than an empty array, so an unreadable file cannot pass for an empty one.
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll();
}

// Returns void because QVERIFY and QCOMPARE leave the function with a plain return. The file is
// flushed and closed when f goes out of scope, before the caller reads it.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// Hidden entries are included so that a leftover temporary file with a dot name shows up too.
QStringList Listing(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class TaskFileTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void windows1251IsAvailable();
  void saveAndOpen_data();
  void saveAndOpen();
  void saveReplacesALongerFile();
  void firstLine_data();
  void firstLine();
  void hugeLineIsCutAtTheLimit();
  void hugeUtf8LineCutInsideACharacter();
  void missingFileIsNoFile();
  void directoryCannotBeOpened();
  void failedSave_data();
  void failedSave();
  void errorKeepsANameWindows1251Lacks();

 private:
  // Shared by the slots, so each uses its own file name; missing.vkt must not be created by any of
  // them.
  QTemporaryDir dir_;
};

// The expected bytes below rest on this codec, and Qt's support for it depends on the build.
// Declared first, it runs first and tells a missing codec from a wrong conversion.
void TaskFileTest::windows1251IsAvailable() {
  QVERIFY(QStringEncoder("windows-1251").isValid());
  QVERIFY(QStringDecoder("windows-1251").isValid());
}

void TaskFileTest::saveAndOpen_data() {
  QTest::addColumn<QByteArray>("task");
  QTest::newRow("Ru") << QByteArray("\xD2\xE1 6? ?\xEF ** X\xEA ");  // Тб 6? ?п ** Xк
  QTest::newRow("En") << QByteArray("Ad 6? ?s ** Xc ");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("gaps in a row") << QByteArray("** ** ?? ");
  // Four suits times nine ranks give 36 codes of three bytes, 108 in all.
  QTest::newRow("whole Ru deck") << [] {
    QByteArray all;
    for (char s : {'\xEF', '\xE1', '\xEA', '\xF7'})
      for (char r : QByteArray("6789X\xC2\xC4\xCA\xD2")) all.append(r).append(s).append(' ');
    return all;
  }();
}

void TaskFileTest::saveAndOpen() {
  QFETCH(QByteArray, task);
  const QString path = dir_.filePath(QStringLiteral("round.vkt"));
  WriteTaskFile(path, task.toStdString());
  QCOMPARE(ReadAll(path), task + "\r\n");
  const auto line = ReadTaskFileLine(path);
  // The empty task still needs a value here: its file holds just CR LF, and its line is present
  // but empty.
  QVERIFY(line.has_value());
  QCOMPARE(Bytes(*line), task);
}

void TaskFileTest::saveReplacesALongerFile() {
  const QString path = dir_.filePath(QStringLiteral("replace.vkt"));
  WriteAll(path, "6s 7s 8s 9s Xs Js Qs Ks As\r\nsecond line\r\n");
  WriteTaskFile(path, "?? ** ");
  // The new content is 8 bytes against 41 before, so any tail of the old file would show.
  QCOMPARE(ReadAll(path), QByteArray("?? ** \r\n"));
  QCOMPARE(Listing(dir_.path()).filter(QStringLiteral("replace")).size(), 1);
}

void TaskFileTest::firstLine_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QByteArray>("line");
  QTest::newRow("example, CR LF, further lines ignored")
      << QByteArray("6? \xD2\xE1 ** Ah\r\n\xCA\xEA junk\r\n") << QByteArray("6? \xD2\xE1 ** Ah");
  QTest::newRow("LF") << QByteArray("Ad Kh \nQs ") << QByteArray("Ad Kh ");
  QTest::newRow("CR") << QByteArray("Ad Kh \rQs ") << QByteArray("Ad Kh ");
  QTest::newRow("no line end") << QByteArray("Ad Kh") << QByteArray("Ad Kh");
  QTest::newRow("empty file") << QByteArray() << QByteArray();
  QTest::newRow("only CR LF") << QByteArray("\r\n") << QByteArray();
  QTest::newRow("empty first line") << QByteArray("\r\nAd ") << QByteArray();
  QTest::newRow("UTF-8 Ru") << QByteArray(
                                   "\xD0\xA2\xD0\xB1 ** \xD0\x9A? ?\xD0\xBA\r\n")  // Тб ** К? ?к
                            << QByteArray("\xD2\xE1 ** \xCA? ?\xEA");
  QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF?? ** \n") << QByteArray("?? ** ");
  // ☃ and 😀 have no Windows-1251 byte: one 0x1A each keeps the later slots aligned.
  QTest::newRow("UTF-8 beyond Windows-1251")
      << QByteArray("6\xD0\xBF \xE2\x98\x83? \xF0\x9F\x98\x80\xD0\xB1 Ad")
      << QByteArray("6\xEF \x1A? \x1A\xE1 Ad");
  // D2 opens a two-byte UTF-8 sequence, but E1 is no continuation byte, so the line is kept
  // unconverted.
  QTest::newRow("Windows-1251 Ru is not UTF-8") << QByteArray("\xD2\xE1 \xC2\xEF \xC4? ?\xF7 ")
                                                << QByteArray("\xD2\xE1 \xC2\xEF \xC4? ?\xF7 ");
  // C0 AF is invalid UTF-8, and it keeps the valid pair D0 A2 after it from being converted as
  // well: the line is decoded whole or not at all.
  QTest::newRow("overlong UTF-8 stays bytes")
      << QByteArray("\xC0\xAF\xD0\xA2") << QByteArray("\xC0\xAF\xD0\xA2");
  QTest::newRow("truncated UTF-8 stays bytes") << QByteArray("Ad \xD0") << QByteArray("Ad \xD0");
  // The explicit sizes are needed because a plain literal would end at its first NUL. Of 9 bytes,
  // 7 remain before the line end 0A.
  QTest::newRow("binary up to the first line end")
      << QByteArray("\x00\x01\xFF\x80\x1A\xD2\x00\x0A\x41", 9)
      << QByteArray("\x00\x01\xFF\x80\x1A\xD2\x00", 7);
}

void TaskFileTest::firstLine() {
  QFETCH(QByteArray, file);
  QFETCH(QByteArray, line);
  const QString path = dir_.filePath(QStringLiteral("line.vkt"));
  WriteAll(path, file);
  const auto read = ReadTaskFileLine(path);
  QVERIFY(read.has_value());
  QCOMPARE(Bytes(*read), line);
}

void TaskFileTest::hugeLineIsCutAtTheLimit() {
  const QString path = dir_.filePath(QStringLiteral("huge.vkt"));
  QByteArray big;
  for (int i = 0; i < 70000; ++i) big += "Ad ";  // 210000 bytes before the line end
  WriteAll(path, big + "\r\nKh \r\n");
  const auto read = ReadTaskFileLine(path);
  QVERIFY(read.has_value());
  QCOMPARE(qsizetype(read->size()), velkor::kMaxTaskLineBytes);
  QCOMPARE(Bytes(*read), big.left(velkor::kMaxTaskLineBytes));
}

void TaskFileTest::hugeUtf8LineCutInsideACharacter() {
  // "x" and then Т (D0 A2) over and over: the limit falls between D0 and A2.
  const QString path = dir_.filePath(QStringLiteral("huge-utf8.vkt"));
  // The odd single byte shifts the pairs, so an even limit ends on D0. Unlike the truncated row
  // above, that half character is dropped and the rest is still decoded.
  QByteArray big("x");
  for (int i = 0; i < 40000; ++i) big += "\xD0\xA2";
  WriteAll(path, big);
  const auto read = ReadTaskFileLine(path);
  QVERIFY(read.has_value());
  // With a limit of 10, for example, x and four pairs fill 9 bytes, D0 is the tenth, and (10 - 1)
  // / 2 gives 4 letters.
  const int whole = int((velkor::kMaxTaskLineBytes - 1) / 2);
  QCOMPARE(Bytes(*read), QByteArray("x") + QByteArray(whole, '\xD2'));
}

void TaskFileTest::missingFileIsNoFile() {
  QVERIFY(!ReadTaskFileLine(dir_.filePath(QStringLiteral("missing.vkt"))).has_value());
}

void TaskFileTest::directoryCannotBeOpened() {
  const QString path = dir_.filePath(QStringLiteral("folder.vkt"));
  QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder.vkt")));
  try {
    (void)ReadTaskFileLine(path);
    // Reached when nothing was thrown; QFAIL records the failure and returns from the slot.
    QFAIL("a folder was read as a task file");
  } catch (const TaskFileError& e) {
    QCOMPARE(e.Path(), path);
    QVERIFY(!e.Reason().isEmpty());
    // Path() keeps the path as passed in, while the message shows it with the platform's
    // separators.
    QVERIFY(e.Message().contains(QDir::toNativeSeparators(path)));
  }
}

void TaskFileTest::failedSave_data() {
  QTest::addColumn<QString>("target");  // relative to a fresh folder holding "kept.vkt"
  QTest::newRow("target is a folder") << "folder.vkt";
  QTest::newRow("target inside a file") << "kept.vkt/inner.vkt";
  QTest::newRow("missing folder") << "missing/task.vkt";
}

void TaskFileTest::failedSave() {
  QFETCH(QString, target);
  // A new folder for every row, so the listing compared at the end holds nothing from other rows.
  QTemporaryDir scratch;
  QVERIFY(scratch.isValid());
  const QByteArray kept("Ad Kh ** \r\n");
  WriteAll(scratch.filePath(QStringLiteral("kept.vkt")), kept);
  QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("folder.vkt")));
  // Gives the folder content, so a save that replaced or emptied it would be noticed.
  WriteAll(scratch.filePath(QStringLiteral("folder.vkt/inside.vkt")), kept);
  // Taken after the setup and before the save, as the state a failed save must leave.
  const QStringList before = Listing(scratch.path());

  const QString path = scratch.filePath(target);
  try {
    WriteTaskFile(path, "6s 7s ");
    QFAIL("the save reported success");
  } catch (const TaskFileError& e) {
    QCOMPARE(e.Path(), path);
    QVERIFY(!e.Reason().isEmpty());
    QVERIFY(std::string(e.what()).find(QDir::toNativeSeparators(path).toStdString()) !=
            std::string::npos);
  }
  QCOMPARE(ReadAll(scratch.filePath(QStringLiteral("kept.vkt"))), kept);
  QCOMPARE(ReadAll(scratch.filePath(QStringLiteral("folder.vkt/inside.vkt"))), kept);
  QCOMPARE(Listing(scratch.path()), before);  // no temporary file left behind
  QCOMPARE(Listing(scratch.filePath(QStringLiteral("folder.vkt"))), QStringList{"inside.vkt"});
}

void TaskFileTest::errorKeepsANameWindows1251Lacks() {
  const QString name =
      QStringLiteral("\u0437\u0430\u0434\u0430\u0447\u0430-\u2603.vkt");  // задача-☃
  // A folder under the target name makes the save fail, which brings the name into the error.
  QVERIFY(QDir(dir_.path()).mkpath(name));
  const QString path = dir_.filePath(name);
  try {
    WriteTaskFile(path, "?? ");
    QFAIL("a folder was replaced by a task file");
  } catch (const TaskFileError& e) {
    // Message() is Unicode text and keeps the snowman, which what() cannot hold.
    QVERIFY(e.Message().contains(name));
    // The Windows-1251 message: the Cyrillic letters as their bytes, the snowman as "?".
    QVERIFY(std::string(e.what()).find("\xE7\xE0\xE4\xE0\xF7\xE0-?.vkt") != std::string::npos);
  }
}

// Runs on QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(TaskFileTest)
#include "task_file_test.moc"
