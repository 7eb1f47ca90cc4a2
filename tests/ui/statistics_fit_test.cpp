// The statistics window as the user opens it with F2, at twice the scale on a 1600x1000 screen:
// on the screen whole, buttons included, and each histogram's share of passing results clear
// of its heading, at the default font and a larger one.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <cmath>

#include "tests/ui/window_fixture.h"
#include "ui/statistics_window.h"

namespace velkor {
namespace {

using testing::Control;
using testing::Window;

// Ink: anything darker than the light grey of anti-aliasing at a glyph's edge.
bool Ink(QRgb c) {
  return qGray(c) < 200;
}

// The least number of device pixels a free area of `logical` rounded pixels stands for.
int DeviceRoom(int logical, double ratio) {
  if (ratio == std::floor(ratio)) return static_cast<int>(logical * ratio);
  return static_cast<int>(std::floor((logical - 0.5) * ratio));
}

}  // namespace

class StatisticsFitTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { desktop_ = QApplication::font(); }
  void cleanup() { QApplication::setFont(desktop_); }

  void onTheScreen_data();
  void onTheScreen();
  void figuresInViewWithoutScrolling();
  void shareClearOfTheHeading_data();
  void shareClearOfTheHeading();

 private:
  void UseFont(int pointSize) {
    if (pointSize == 0) return;
    QFont font = desktop_;
    font.setPointSize(pointSize);
    QApplication::setFont(font);
  }
  QFont desktop_;
};

void StatisticsFitTest::onTheScreen_data() {
  QTest::addColumn<int>("pointSize");  // 0: the font Qt gives
  QTest::newRow("default font") << 0;
  QTest::newRow("12 pt") << 12;
}

void StatisticsFitTest::onTheScreen() {
  QFETCH(int, pointSize);
  UseFont(pointSize);
  Window w;
  QTest::keyClick(w.form.get(), Qt::Key_F2);
  auto* form = Control<TForm4>(w, "Form4");
  QVERIFY(QTest::qWaitForWindowExposed(form));
  const QRect room = form->screen()->availableGeometry();
  // In device pixels: at a fractional scale a window as large as the rounded free area ends a
  // pixel past the screen's edge.
  const double ratio = form->devicePixelRatioF();
  const QSize device(static_cast<int>(std::ceil(form->width() * ratio)),
                     static_cast<int>(std::ceil(form->height() * ratio)));
  const QSize free(DeviceRoom(room.width(), ratio), DeviceRoom(room.height(), ratio));
  QVERIFY2(device.height() <= free.height() && device.width() <= free.width(),
           qPrintable(QStringLiteral("%1x%2 on %3x%4 device pixels")
                          .arg(device.width())
                          .arg(device.height())
                          .arg(free.width())
                          .arg(free.height())));
  for (const char* name : {"Button1", "Button2"}) {
    auto* button = Control<QPushButton>(*form, QString::fromLatin1(name));
    const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
    QVERIFY2(room.contains(global), name);
  }
}

// At the default font the texts and all three histograms fit the window that fits the screen.
void StatisticsFitTest::figuresInViewWithoutScrolling() {
  Window w;
  QTest::keyClick(w.form.get(), Qt::Key_F2);
  auto* form = Control<TForm4>(w, "Form4");
  QVERIFY(QTest::qWaitForWindowExposed(form));
  auto* scroll = Control<QScrollArea>(*form, "ScrollBox1");
  QVERIFY2(scroll->widget()->height() <= scroll->viewport()->height(),
           qPrintable(QStringLiteral("figures %1 high in a view %2 high")
                          .arg(scroll->widget()->height())
                          .arg(scroll->viewport()->height())));
  QVERIFY(!scroll->verticalScrollBar()->isVisible());
  for (const char* name : {"Histogram1", "Histogram2", "Histogram3"}) {
    auto* view = Control<HistogramView>(*form, QString::fromLatin1(name));
    QVERIFY2(view->height() >= view->minimumSizeHint().height(), name);
  }
}

void StatisticsFitTest::shareClearOfTheHeading_data() {
  QTest::addColumn<int>("pointSize");
  QTest::addColumn<QString>("histogram");
  QTest::addColumn<QString>("share");
  for (const int size : {0, 12}) {
    const QString font = size == 0 ? QStringLiteral("default font") : QStringLiteral("12 pt");
    // The counts of a full search of ten free cards, and of a long run.
    for (const char* results : {"1566000", "2147483647"}) {
      const QString of = QStringLiteral(" % of %1 results pass").arg(QLatin1String(results));
      QTest::addRow("%s, F, %s", qPrintable(font), results)
          << size << "Histogram1" << QStringLiteral("L(F) <= 8: 0.0") + of;
      QTest::addRow("%s, EFL, %s", qPrintable(font), results)
          << size << "Histogram2" << QStringLiteral("EFL>= 1: 100.0") + of;
      QTest::addRow("%s, CSI, %s", qPrintable(font), results)
          << size << "Histogram3" << QStringLiteral("CSI >= 3n: 100.0") + of;
    }
  }
}

// The share is drawn over the view as it shows without one: no pixel of the heading may change.
void StatisticsFitTest::shareClearOfTheHeading() {
  QFETCH(int, pointSize);
  QFETCH(QString, histogram);
  QFETCH(QString, share);
  UseFont(pointSize);
  Window w;
  QTest::keyClick(w.form.get(), Qt::Key_F2);
  auto* form = Control<TForm4>(w, "Form4");
  QVERIFY(QTest::qWaitForWindowExposed(form));
  Control<QTimer>(*form, "Timer1")->stop();  // the refresh would set the window's own share again
  auto* view = Control<HistogramView>(*form, histogram);
  std::vector<HistogramView::Bin> bins;
  for (int i = 1; i <= 9; ++i)
    bins.push_back({QString::number(i), 10u * static_cast<unsigned>(i), true});
  view->SetBins(bins, std::nullopt, QString());
  const QImage bare = view->grab().toImage();
  view->SetBins(bins, std::nullopt, share);
  const QImage shared = view->grab().toImage();
  QCOMPARE(shared.size(), bare.size());
  int heading = 0, touched = 0;
  // The heading's line, in the image's device pixels.
  const int band = static_cast<int>((view->fontMetrics().height() + 4) * bare.devicePixelRatio());
  for (int y = 1; y < std::min(band, bare.height() - 1); ++y)
    for (int x = 1; x < bare.width() - 1; ++x) {
      if (!Ink(bare.pixel(x, y))) continue;
      ++heading;
      bool changed = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          changed = changed || bare.pixel(x + dx, y + dy) != shared.pixel(x + dx, y + dy);
      touched += changed;
    }
  QVERIFY(heading > 0);
  QVERIFY2(shared != bare, "the share is not drawn at all");
  QVERIFY2(touched == 0, qPrintable(QStringLiteral("%1 of the heading's %2 pixels are drawn over "
                                                   "in a view %3 wide")
                                        .arg(touched)
                                        .arg(heading)
                                        .arg(view->width())));
}

}  // namespace velkor

QTEST_MAIN(velkor::StatisticsFitTest)
#include "statistics_fit_test.moc"
