/*
 * Checks the About dialog TForm3 from the outside: its texts, layout, fonts, picture, link and
 * closing. Each test builds its own form and finds the controls by object name, so renaming a
 * control breaks the tests. Positions and sizes are written in unscaled design units and pass
 * through velkor::Scaled with the form's own Scale() before they are compared, which keeps the
 * tests independent of the desktop's font. The link tests replace the opening of the address with
 * a handler that records it.
 */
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
#include "tests/ui/window_fixture.h"
#include "ui/scale.h"

using velkor::TForm3;
using velkor::testing::Control;

class AboutWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // QtTest runs a slot ending in _data first and then calls the slot of the same name once for
  // each row; the pair is tied together by name only.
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
  // The rows name both labels and a button, so the control is looked up as one type and then as
  // the other; a name that fits neither fails the row instead of passing unchecked.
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
  // pos() is relative to the parent, so the expected corners hold only for direct children of the
  // form.
  QCOMPARE(w->parentWidget(), &form);
  const QRect scaled = velkor::Scaled(expected, form.Scale());
  QCOMPARE(w->pos(), scaled.topLeft());
  // Rows with a 0 by 0 size skip this check: those labels take their size from their text and
  // font, which labelsFitTheWindow covers.
  if (!expected.size().isEmpty()) QCOMPARE(w->size(), scaled.size());
}

void AboutWindowTest::fixedSizeDialog() {
  TForm3 form;
  auto* image1 = Control<QLabel>(form, "Image1");
  auto* panel1 = Control<QFrame>(form, "Panel1");
  QVERIFY(form.Scale() >= 1.0);
  const QSize size = velkor::Scaled(QSize(417, 152), form.Scale());
  // Equal minimum and maximum sizes are what keep the user from resizing the dialog, so both are
  // compared with the size itself.
  QCOMPARE(form.size(), size);
  QCOMPARE(form.minimumSize(), size);
  QCOMPARE(form.maximumSize(), size);
  QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
  QCOMPARE(panel1->frameShape(), QFrame::Panel);
  QCOMPARE(panel1->frameShadow(), QFrame::Sunken);
  QCOMPARE(image1->parentWidget(), panel1);
  // The picture leaves one unit of the panel free on each side for the sunken frame: 1 + 174 + 1 =
  // 176 across and 1 + 120 + 1 = 122 down.
  QCOMPARE(image1->geometry(), velkor::Scaled(QRect(1, 1, 174, 120), form.Scale()));
}

void AboutWindowTest::labelsFitTheWindow() {
  TForm3 form;
  const QRect client = form.rect();
  for (QLabel* label : {Control<QLabel>(form, "Label1"), Control<QLabel>(form, "Label2"),
                        Control<QLabel>(form, "Label3"), Control<QLabel>(form, "Label4"),
                        Control<QLabel>(form, "Label5")}) {
    // The width of the whole text on one line; a narrower label would cut it off.
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    QVERIFY2(label->width() >= needed, qPrintable(label->objectName()));
    QVERIFY2(client.contains(label->geometry()), qPrintable(label->objectName()));
  }
}

void AboutWindowTest::titleFont() {
  // The desktop's font, the title as much larger as designed (19 against 11 pixels) and bold.
  TForm3 form;
  auto* label1 = Control<QLabel>(form, "Label1");
  auto* label2 = Control<QLabel>(form, "Label2");
  const QFont desktop = QApplication::font();
  QCOMPARE(label2->font().family(), desktop.family());
  QCOMPARE(label2->font().pointSizeF(), desktop.pointSizeF());
  QVERIFY(!label2->font().bold());
  QVERIFY(label1->font().bold());
  // With a desktop font of 11 points the title has 19; with 10 points it has about 17.3.
  QCOMPARE(label1->font().pointSizeF(), desktop.pointSizeF() * 19 / 11);
  // A larger desktop font makes a larger window that still shows every text whole.
  QFont large = desktop;
  large.setPointSize(desktop.pointSize() * 2);
  // The font is set for the whole application, so it is put back as soon as the second form is
  // built. A check that fails returns from the function at once and would otherwise leave the
  // large font to the tests that follow.
  QApplication::setFont(large);
  TForm3 larger;
  QApplication::setFont(desktop);
  QVERIFY(larger.Scale() > form.Scale());
  for (QLabel* label : {Control<QLabel>(larger, "Label1"), Control<QLabel>(larger, "Label3"),
                        Control<QLabel>(larger, "Label4"), Control<QLabel>(larger, "Label5")})
    QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width() &&
                 larger.rect().contains(label->geometry()),
             qPrintable(label->objectName()));
}

void AboutWindowTest::pictureIsDrawn() {
  TForm3 form;
  const QImage image = Control<QLabel>(form, "Image1")->pixmap().toImage();
  // The pixmap is compared in its own pixels, unscaled, while the label that shows it grows with
  // Scale().
  QCOMPARE(image.size(), QSize(174, 120));
  // Cloth, card faces and red and black ink: far more than a filled rectangle.
  QSet<QRgb> colours;
  bool red = false, white = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      colours.insert(c.rgb());
      // Bounds rather than exact colours, so that smoothed edges and slightly warm whites still
      // count; one matching pixel anywhere is enough for each flag.
      red = red || (c.red() > 150 && c.green() < 80 && c.blue() < 80);
      white = white || (c.red() > 240 && c.green() > 240 && c.blue() > 230);
    }
  QVERIFY(colours.size() > 20);
  QVERIFY(red);
  QVERIFY(white);
}

void AboutWindowTest::linkLooksLikeALink() {
  TForm3 form;
  auto* label3 = Control<QLabel>(form, "Label3");
  QVERIFY(label3->font().underline());
  QCOMPARE(label3->palette().color(QPalette::WindowText), QColor(Qt::blue));
  QCOMPARE(label3->cursor().shape(), Qt::PointingHandCursor);
  // The tooltip shows the user where the link leads before it is clicked.
  QCOMPARE(label3->toolTip(), QString::fromLatin1(velkor::kAboutLinkAddress));
  QVERIFY(!label3->text().isEmpty());
}

void AboutWindowTest::linkClickHandsTheAddress() {
  TForm3 form;
  auto* label3 = Control<QLabel>(form, "Label3");
  QStringList opened;
  form.SetLinkHandler([&opened](const QString& address) { opened << address; });
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // Neither a left click on another label nor a right click on the link may reach the handler, so
  // the list is still empty before the real click.
  QTest::mouseClick(Control<QLabel>(form, "Label2"), Qt::LeftButton);  // not the link
  QTest::mouseClick(label3, Qt::RightButton);
  QCOMPARE(opened.size(), 0);
  QTest::mouseClick(label3, Qt::LeftButton);
  // The address is spelled out here, not taken from kAboutLinkAddress, so that a change of the
  // constant is noticed.
  QCOMPARE(opened, QStringList{QStringLiteral("file:///usr/share/doc/velkor/README.md")});
  QVERIFY(form.isVisible());
}

void AboutWindowTest::linkClickWithoutHandlerDoesNothing() {
  TForm3 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(Control<QLabel>(form, "Label3"), Qt::LeftButton);
  QVERIFY(form.isVisible());
}

void AboutWindowTest::okClosesAndTheWindowStays() {
  TForm3 form;
  // The second round shows that Ok only hides the dialog: the same object must open again and give
  // the same result.
  for (int round = 0; round < 2; ++round) {
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A new spy for each round starts at zero, so exactly one finished signal is expected each
    // time. It has to be connected before the click.
    QSignalSpy finished(&form, &QDialog::finished);
    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(form.result(), int(QDialog::Accepted));
  }
}

void AboutWindowTest::okEndsTheModalLoop() {
  TForm3 form;
  // exec() does not return until the dialog ends, so the click is queued beforehand and delivered
  // by the dialog's own event loop.
  QTimer::singleShot(0, &form, [&form] {
    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
    if (form.isVisible()) form.done(-1);  // fail rather than hang
  });
  QCOMPARE(form.exec(), int(QDialog::Accepted));
  QVERIFY(!form.isVisible());
}

// The .moc file included below holds the meta-object code for the Q_OBJECT class declared in this
// .cpp; without it the test does not link.
QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
