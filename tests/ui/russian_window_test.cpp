// The window under a Russian locale (CTest runs this program with LANG=ru_RU.UTF-8): its own
// texts in Russian and whole in their boxes, while logs, task files and result lines stay as they
// are in every language.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/fold_window.h"
#include "ui/guide_window.h"

using namespace velkor;
using namespace velkor::testing;

class RussianWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void guideAndFoldWindowInRussian();
  void taskTextInRussian();
};

void RussianWindowTest::initTestCase() {
  QCOMPARE(QLocale().language(), QLocale::Russian);
  SetUpApplication(*qApp);
}

void RussianWindowTest::guideAndFoldWindowInRussian() {
  Window w;
  QTest::mouseClick(Control<QPushButton>(w, "Button8"), Qt::LeftButton);
  auto* guide = w->findChild<GuideWindow*>(QStringLiteral("Guide"));
  QVERIFY(guide != nullptr);
  QCOMPARE(guide->windowTitle(), U("Калькулятор Velkor: руководство пользователя"));
  auto* text = Control<QTextBrowser>(*guide, "GuideText");
  QCOMPARE(text->source().fileName(), QStringLiteral("guide.ru.html"));
  QVERIFY(text->toPlainText().contains(U("Словарь строки результата")));
  QCOMPARE(Control<QPushButton>(*guide, "CloseButton")->text(), U("Закрыть"));
}

void RussianWindowTest::taskTextInRussian() {
  Window w;
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  std::unique_ptr<QMenu> menu(edit1->MakeMenu(nullptr));
  QStringList entries;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) entries << a->text();
  QCOMPARE(entries, (QStringList{U("Копировать задание"), U("Вставить задание"), U("Отменить"),
                                 U("Повторить")}));
  // The messages in Russian, the codes they name as they stood.
  QGuiApplication::clipboard()->setText(U("Тб zz\n6п\n7п"));
  edit1->setFocus();
  QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(edit1->text(), U("Тб "));
  QCOMPARE(w.dialogs.errors,
           QStringList{U("Не вошло в задание из вставленного текста, так как это не карты и не "
                         "подстановки нотации Ru: zz\nПрочитана только первая строка; ещё 2 "
                         "строки пропущены.")});
}

QTEST_MAIN(RussianWindowTest)
#include "russian_window_test.moc"
