// The result lists for screen readers, the clipboard and the context menu.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QtTest>

#include "ui/controls.h"

using velkor::ResultListBox;

class ResultListTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void linesAreItemsForScreenReaders();
  void copyLines_data();
  void copyLines();
  void menuKeepsTheLinesWhereTheyAre();
};

namespace {

// Lines "3. c", "2. b", "1. a" from the top, as the search inserts them.
void Fill(ResultListBox& list, int n) {
  for (int i = 1; i <= n; ++i) list.InsertLine(0, QStringLiteral("%1. line").arg(i));
}

QStringList Lines(const ResultListBox& list) {
  QStringList out;
  for (int r = 0; r < list.count(); ++r) out << list.text(r);
  return out;
}

}  // namespace

void ResultListTest::linesAreItemsForScreenReaders() {
  ResultListBox list;
  list.resize(300, 100);
  list.show();
  Fill(list, 3);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&list);
  QVERIFY(a != nullptr);
  QCOMPARE(a->role(), QAccessible::List);
  QCOMPARE(a->childCount(), 3);
  for (int r = 0; r < 3; ++r) {
    QAccessibleInterface* item = a->child(r);
    QVERIFY(item != nullptr);
    QCOMPARE(item->role(), QAccessible::ListItem);
    QCOMPARE(item->text(QAccessible::Name), list.text(r));
    QCOMPARE(item->parent(), a);
    QCOMPARE(a->indexOfChild(item), r);
    QVERIFY(!item->state().selected);
  }
  list.setCurrentRow(1);
  QVERIFY(a->child(1)->state().selected);
  QVERIFY(!a->child(0)->state().selected);
  // A new line at the top: the items follow the lines, the selection stays with its line.
  QAccessibleInterface* old = a->child(0);
  list.InsertLine(0, QStringLiteral("4. line"));
  QVERIFY(!old->isValid());
  QCOMPARE(a->childCount(), 4);
  QCOMPARE(a->child(0)->text(QAccessible::Name), QStringLiteral("4. line"));
  QVERIFY(a->child(2)->state().selected);
  QCOMPARE(a->child(2)->text(QAccessible::Name), QStringLiteral("2. line"));
  // The item under a point of the screen.
  const QRect line = list.LineRect(1);
  QAccessibleInterface* at = a->childAt(list.viewport()->mapToGlobal(line.center()).x(),
                                        list.viewport()->mapToGlobal(line.center()).y());
  QVERIFY(at != nullptr);
  QCOMPARE(at->text(QAccessible::Name), list.text(1));
  list.clear();
  QCOMPARE(a->childCount(), 0);
}

void ResultListTest::copyLines_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("row");  // the line asked for, -1 for the current one
  QTest::addColumn<QString>("copied");
  QTest::newRow("Ctrl+C") << "key" << -1 << "2. line";
  QTest::newRow("Copy line under the pointer") << "Copy line" << 0 << "3. line";
  QTest::newRow("Copy line from the keyboard menu") << "Copy line" << -1 << "2. line";
  QTest::newRow("Copy all lines") << "Copy all lines" << 2 << "3. line\n2. line\n1. line";
}

void ResultListTest::copyLines() {
  QFETCH(QString, how);
  QFETCH(int, row);
  QFETCH(QString, copied);
  ResultListBox list;
  Fill(list, 3);
  list.setCurrentRow(1);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  if (how == QLatin1String("key")) {
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  } else {
    std::unique_ptr<QMenu> menu(list.MakeMenu(row, nullptr));
    QAction* action = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == how) action = a;
    QVERIFY(action != nullptr && action->isEnabled());
    action->trigger();
  }
  QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void ResultListTest::menuKeepsTheLinesWhereTheyAre() {
  ResultListBox list;
  list.resize(300, 100);
  list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  Fill(list, 3);
  list.setCurrentRow(2);
  const QStringList before = Lines(list);
  // A right click on a line and the menu it opens.
  const QPoint onLine = list.LineRect(0).center();
  QTest::mousePress(list.viewport(), Qt::RightButton, {}, onLine);
  QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, onLine);
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, onLine,
                              list.viewport()->mapToGlobal(onLine));
  QCoreApplication::sendEvent(list.viewport(), &menuEvent);
  auto* shown = list.findChild<QMenu*>();
  QVERIFY(shown != nullptr);
  QCOMPARE(shown->actions().size(), 2);
  shown->actions().first()->trigger();
  shown->close();
  QCOMPARE(QGuiApplication::clipboard()->text(), before.first());
  QCOMPARE(Lines(list), before);
  QCOMPARE(list.currentRow(), 2);
  // Actions added by the window come after the two copies; an empty list copies nothing.
  QAction extra(QStringLiteral("More"));
  list.AddMenuAction(&extra);
  list.clear();
  std::unique_ptr<QMenu> menu(list.MakeMenu(-1, nullptr));
  QCOMPARE(menu->actions().size(), 4);  // two copies, a separator, the extra action
  QVERIFY(!menu->actions()[0]->isEnabled());
  QVERIFY(!menu->actions()[1]->isEnabled());
  QCOMPARE(menu->actions().last(), &extra);
}

QTEST_MAIN(ResultListTest)
#include "result_list_test.moc"
