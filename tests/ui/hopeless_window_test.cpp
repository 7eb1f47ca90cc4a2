// A task whose own cards forbid every result: "step" and "Run", by mouse and by key, say so and
// deal nothing, touch no file and leave the window as it was, in "Random" and "Full"; the same
// keys work again once the task can give results, and refuse again when it cannot.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "tests/ui/window_fixture.h"
#include "ui/controls.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

const QString kSaying = QStringLiteral("No chain of this task can fold down to two cards");

// 29 fixed cards, four "??" for 9б 6п 7п 8п, then Jd Qs 9h (Вб Дп 9ч): card 34 and card 36
// share neither rank nor suit, and the task has only 4! chains to deal in full.
QStringList SmallTask() {
  const QString ranks = U("6789XВДКТ"), suits = U("пбкч");
  const QStringList kept{U("Вб"), U("Дп"), U("9ч"), U("9б"), U("6п"), U("7п"), U("8п")};
  QStringList task;
  for (const QChar suit : suits)
    for (const QChar rank : ranks)
      if (const QString card = QString(rank) + suit; !kept.contains(card)) task << card;
  return task << QStringList(4, QStringLiteral("??")) << U("Вб") << U("Дп") << U("9ч");
}

QStringList FilesIn(const Window& w) {
  return QDir(w.dir.path()).entryList(QDir::Files | QDir::Hidden);
}

}  // namespace

class HopelessWindowTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void startingToDealIsRefused_data();
  void startingToDealIsRefused();
};

void HopelessWindowTest::startingToDealIsRefused_data() {
  QTest::addColumn<QString>("gm");
  QTest::addColumn<QStringList>("task");
  // Jd Qs 9h at the end: card 34 and card 36 share neither rank nor suit.
  const QStringList gap{U("**"), U("Вб"), U("Дп"), U("9ч")};
  QTest::newRow("Random") << QStringLiteral("Random") << gap;
  QTest::newRow("RandomSmall") << QStringLiteral("Random") << SmallTask();
  QTest::newRow("Full") << QStringLiteral("Full") << SmallTask();
}

void HopelessWindowTest::startingToDealIsRefused() {
  QFETCH(QString, gm);
  QFETCH(QStringList, task);
  Window w;
  QVERIFY(w.active);
  auto* button2 = Control<QPushButton>(w, "Button2");
  auto* button5 = Control<QPushButton>(w, "Button5");
  Control<QCheckBox>(w, "CheckBox1")->setChecked(true);  // every result to the logs
  Control<QComboBox>(w, "ComboBox7")->setEditText(gm);
  ClickPalette(*w.form, task);
  QTRY_VERIFY2(w->windowTitle().endsWith(QStringLiteral("no chain of this task can fold down to "
                                                        "two cards")),
               qPrintable(w->windowTitle()));
  const EnabledStates before = StatesOf(*w.form);
  const QString title = w->windowTitle();

  // Each way of starting, twice in a row, and again after each of the others.
  const auto refused = [&](const char* how, const std::function<void()>& start) {
    for (int i = 0; i < 2; ++i) {
      const qsizetype messages = w.dialogs.errors.size();
      start();
      QTRY_COMPARE_WITH_TIMEOUT(w.dialogs.errors.size(), messages + 1, 2000);
      const QString& said = w.dialogs.errors.back();
      QVERIFY2(said.startsWith(kSaying) && said.contains(QStringLiteral("Nothing was dealt")),
               qPrintable(QLatin1String(how) + QStringLiteral(": ") + said));
      QVERIFY2(!w->Running(), how);
      QCOMPARE(button5->text(), QStringLiteral("Run"));
      QCOMPARE(StatesOf(*w.form), before);
      QVERIFY(!w->testAttribute(Qt::WA_SetCursor) || w->cursor().shape() == Qt::ArrowCursor);
      QCOMPARE(w->Session().AllTriedCount(), 0);
      QCOMPARE(FilesIn(w), QStringList());  // no log, no layouts file
      QCOMPARE(w->windowTitle(), title);
    }
  };
  const auto key = [&](Qt::Key k) { return [&, k] { QTest::keyClick(w.form.get(), k); }; };
  const auto click = [](QPushButton* b) { return [b] { QTest::mouseClick(b, Qt::LeftButton); }; };
  for (int round = 0; round < 2; ++round) {
    refused("F9", key(Qt::Key_F9));
    refused("step", click(button2));
    refused("Run", click(button5));
    refused("F5", key(Qt::Key_F5));
    if (QTest::currentTestFailed()) return;
  }
  QCOMPARE(w.dialogs.errors.size(), 16);

  // Free the last card ("??" for 9h): the same keys deal at once.
  Control<TaskEdit>(w, "Edit1")->setFocus();
  QTest::keyClick(Control<TaskEdit>(w, "Edit1"), Qt::Key_Backspace);
  if (gm == QLatin1String("Full"))
    Control<QComboBox>(w, "ComboBox7")->setEditText(QStringLiteral("Random"));
  ClickPalette(*w.form, {QStringLiteral("??")});
  for (int i = 0; i < 2; ++i) {
    QTest::keyClick(w.form.get(), Qt::Key_F9);
    QTRY_VERIFY(w->Running());
    QTRY_VERIFY(w->Session().AllTriedCount() > 0);
    QTest::keyClick(w.form.get(), Qt::Key_F9);
    QTRY_VERIFY(!w->Running());
  }
  const std::int64_t tried = w->Session().AllTriedCount();
  QTest::keyClick(w.form.get(), Qt::Key_F5);
  QTRY_VERIFY(w->Session().AllTriedCount() > tried);
  QVERIFY(FilesIn(w).contains(QStringLiteral("vkrs_a.log")));
  QCOMPARE(w.dialogs.errors.size(), 16);

  // Back to the hopeless task (two undos), in its mode: refused again, by every key, twice.
  for (int i = 0; i < 2; ++i) QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
  QVERIFY2(Control<TaskEdit>(w, "Edit1")->text().endsWith(U("Вб Дп 9ч ")),
           qPrintable(Control<TaskEdit>(w, "Edit1")->text()));
  Control<QComboBox>(w, "ComboBox7")->setEditText(gm);
  const std::int64_t dealt = w->Session().AllTriedCount();
  // And once more in the other notation, whose codes the task then holds.
  for (const char* defs : {"Ru", "En"}) {
    Control<QComboBox>(w, "ComboBox9")->setCurrentText(QLatin1String(defs));
    for (const Qt::Key k : {Qt::Key_F9, Qt::Key_F5}) {
      for (int i = 0; i < 2; ++i) {
        const qsizetype messages = w.dialogs.errors.size();
        QTest::keyClick(w.form.get(), k);
        QTRY_COMPARE(w.dialogs.errors.size(), messages + 1);
        QVERIFY2(w.dialogs.errors.back().startsWith(kSaying), defs);
        QVERIFY(!w->Running());
      }
    }
  }
  QVERIFY(Control<TaskEdit>(w, "Edit1")->text().endsWith(QStringLiteral("Jd Qs 9h ")));
  QCOMPARE(w->Session().AllTriedCount(), dealt);
}

QTEST_MAIN(HopelessWindowTest)
#include "hopeless_window_test.moc"
