#include "ui/about_window.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "engine/version.h"
#include "ui/scale.h"

using velkor::TForm3;

class AboutWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void texts_data();
  void texts();
  void places_data();
  void places();
  void fixedSizeDialog();
  void labelsFitTheWindow();
  void titleFont();
  void pictureIsDrawn();
  void linkLooksLikeALink();
  void linkClickHandsTheAddress();
  void linkClickWithoutHandlerDoesNothing();
  void okClosesAndTheWindowStays();
  void okEndsTheModalLoop();
};

void AboutWindowTest::texts_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("text");
  QTest::newRow("title") << "Label1"
                         << "Velkor calculator";
  QTest::newRow("version") << "Label2" << QLatin1Char('v') + QLatin1String(velkor::kVersion);
  QTest::newRow("note") << "Label5"
                        << "Note: program bugs are intended to prevent unawared usage";
  QTest::newRow("ok") << "Button1"
                      << "Ok";
}

void AboutWindowTest::texts() {
  QFETCH(QString, control);
  QFETCH(QString, text);
  TForm3 form;
  QCOMPARE(form.windowTitle(), QStringLiteral("About VKC"));
  if (auto* label = form.findChild<QLabel*>(control))
    QCOMPARE(label->text(), text);
  else if (auto* button = form.findChild<QPushButton*>(control))
    QCOMPARE(button->text(), text);
  else
    QFAIL(qPrintable("no control " + control));
}

void AboutWindowTest::places_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QRect>("expected");  // empty size: only the top left corner is fixed
  QTest::newRow("Panel1") << "Panel1" << QRect(8, 8, 176, 122);
  QTest::newRow("Label1") << "Label1" << QRect(200, 8, 0, 0);
  QTest::newRow("Label2") << "Label2" << QRect(200, 32, 0, 0);
  QTest::newRow("Label4") << "Label4" << QRect(200, 56, 0, 0);
  QTest::newRow("Label3") << "Label3" << QRect(200, 72, 0, 0);
  QTest::newRow("Label5") << "Label5" << QRect(8, 136, 0, 0);
  QTest::newRow("Button1") << "Button1" << QRect(336, 112, 75, 17);
}

void AboutWindowTest::places() {
  QFETCH(QString, control);
  QFETCH(QRect, expected);
  TForm3 form;
  auto* w = form.findChild<QWidget*>(control);
  QVERIFY(w);
  QCOMPARE(w->parentWidget(), &form);
  const QRect scaled = velkor::Scaled(expected, form.Scale());
  QCOMPARE(w->pos(), scaled.topLeft());
  if (!expected.size().isEmpty()) QCOMPARE(w->size(), scaled.size());
}

void AboutWindowTest::fixedSizeDialog() {
  TForm3 form;
  QVERIFY(form.Scale() >= 1.0);
  const QSize size = velkor::Scaled(QSize(417, 152), form.Scale());
  QCOMPARE(form.size(), size);
  QCOMPARE(form.minimumSize(), size);
  QCOMPARE(form.maximumSize(), size);
  QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
  QCOMPARE(form.Panel1->frameShape(), QFrame::Panel);
  QCOMPARE(form.Panel1->frameShadow(), QFrame::Sunken);
  QCOMPARE(form.Image1->parentWidget(), form.Panel1);
  QCOMPARE(form.Image1->geometry(), velkor::Scaled(QRect(1, 1, 174, 120), form.Scale()));
}

void AboutWindowTest::labelsFitTheWindow() {
  TForm3 form;
  const QRect client = form.rect();
  for (QLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5}) {
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    QVERIFY2(label->width() >= needed, qPrintable(label->objectName()));
    QVERIFY2(client.contains(label->geometry()), qPrintable(label->objectName()));
  }
}

void AboutWindowTest::titleFont() {
  // The desktop's font, the title as much larger as designed (19 against 11 pixels) and bold.
  TForm3 form;
  const QFont desktop = QApplication::font();
  QCOMPARE(form.Label2->font().family(), desktop.family());
  QCOMPARE(form.Label2->font().pointSizeF(), desktop.pointSizeF());
  QVERIFY(!form.Label2->font().bold());
  QVERIFY(form.Label1->font().bold());
  QCOMPARE(form.Label1->font().pointSizeF(), desktop.pointSizeF() * 19 / 11);
  // A larger desktop font makes a larger window that still shows every text whole.
  QFont large = desktop;
  large.setPointSize(desktop.pointSize() * 2);
  QApplication::setFont(large);
  TForm3 larger;
  QApplication::setFont(desktop);
  QVERIFY(larger.Scale() > form.Scale());
  for (QLabel* label : {larger.Label1, larger.Label3, larger.Label4, larger.Label5})
    QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width() &&
                 larger.rect().contains(label->geometry()),
             qPrintable(label->objectName()));
}

void AboutWindowTest::pictureIsDrawn() {
  TForm3 form;
  const QImage image = form.Image1->pixmap().toImage();
  QCOMPARE(image.size(), QSize(174, 120));
  // Cloth, card faces and red and black ink: far more than a filled rectangle.
  QSet<QRgb> colours;
  bool red = false, white = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      colours.insert(c.rgb());
      red = red || (c.red() > 150 && c.green() < 80 && c.blue() < 80);
      white = white || (c.red() > 240 && c.green() > 240 && c.blue() > 230);
    }
  QVERIFY(colours.size() > 20);
  QVERIFY(red);
  QVERIFY(white);
}

void AboutWindowTest::linkLooksLikeALink() {
  TForm3 form;
  QVERIFY(form.Label3->font().underline());
  QCOMPARE(form.Label3->palette().color(QPalette::WindowText), QColor(Qt::blue));
  QCOMPARE(form.Label3->cursor().shape(), Qt::PointingHandCursor);
  QCOMPARE(form.Label3->toolTip(), QString::fromLatin1(velkor::kAboutLinkAddress));
  QVERIFY(!form.Label3->text().isEmpty());
}

void AboutWindowTest::linkClickHandsTheAddress() {
  TForm3 form;
  QStringList opened;
  form.SetLinkHandler([&opened](const QString& address) { opened << address; });
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.Label2, Qt::LeftButton);  // not the link
  QTest::mouseClick(form.Label3, Qt::RightButton);
  QCOMPARE(opened.size(), 0);
  QTest::mouseClick(form.Label3, Qt::LeftButton);
  QCOMPARE(opened, QStringList{QStringLiteral("file:///usr/share/doc/velkor/README.md")});
  QVERIFY(form.isVisible());
}

void AboutWindowTest::linkClickWithoutHandlerDoesNothing() {
  TForm3 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.Label3, Qt::LeftButton);
  QVERIFY(form.isVisible());
}

void AboutWindowTest::okClosesAndTheWindowStays() {
  TForm3 form;
  for (int round = 0; round < 2; ++round) {
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy finished(&form, &QDialog::finished);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(form.result(), int(QDialog::Accepted));
  }
}

void AboutWindowTest::okEndsTheModalLoop() {
  TForm3 form;
  QTimer::singleShot(0, &form, [&form] {
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    if (form.isVisible()) form.done(-1);  // fail rather than hang
  });
  QCOMPARE(form.exec(), int(QDialog::Accepted));
  QVERIFY(!form.isVisible());
}

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
