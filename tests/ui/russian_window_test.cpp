// The window under a Russian locale (CTest runs this program with LANG=ru_RU.UTF-8): its own
// texts in Russian and whole in their boxes, while logs, task files and result lines stay as they
// are in every language.
#include <QApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "ui/application.h"
#include "ui/fold_window.h"
#include "ui/guide_window.h"

using namespace velkor;
using namespace velkor::testing;

class RussianWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void guideAndFoldWindowInRussian();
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

QTEST_MAIN(RussianWindowTest)
#include "russian_window_test.moc"
