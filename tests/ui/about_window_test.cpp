#include "ui/about_window.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "engine/version.h"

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
  QCOMPARE(w->pos(), expected.topLeft());
  if (!expected.size().isEmpty()) QCOMPARE(w->size(), expected.size());
}

void AboutWindowTest::fixedSizeDialog() {
  TForm3 form;
  QCOMPARE(form.size(), QSize(417, 152));
  QCOMPARE(form.minimumSize(), QSize(417, 152));
  QCOMPARE(form.maximumSize(), QSize(417, 152));
  QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
  QCOMPARE(form.Panel1->frameShape(), QFrame::Panel);
  QCOMPARE(form.Panel1->frameShadow(), QFrame::Sunken);
  QCOMPARE(form.Image1->parentWidget(), form.Panel1);
  QCOMPARE(form.Image1->geometry(), QRect(1, 1, 174, 120));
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
  TForm3 form;
  QVERIFY(form.Label1->font().bold());
  QCOMPARE(form.Label1->font().pixelSize(), 19);
  QCOMPARE(form.Label2->font().pixelSize(), 11);
  QVERIFY(!form.Label2->font().bold());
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
  form.setLinkHandler([&opened](const QString& address) { opened << address; });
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
