#include "ui/progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <cmath>

#include "ui/dialogs.h"
#include "ui/placement.h"
#include "ui/scale.h"

namespace velkor {
namespace {

// The bar as designed, and the row of the Cancel button below it.
constexpr QSize kClient(288, 50);
constexpr int kBarHeight = 22;
constexpr QRect kCancel(207, 26, 75, 21);
constexpr int kBarSteps = 10000;
constexpr int kStepsPerPercent = kBarSteps / 100;
// The bar moves and a click on Cancel is seen at least this often.
constexpr qint64 kPaintMs = 50;
// Until a build was timed: a pace that most disks keep.
constexpr double kAssumedBytesPerSecond = 200e6;
// Builds shorter than this say little about the pace.
constexpr qint64 kShortestTimedMs = 200;

QString DurationText(double seconds) {
  if (seconds < 90)
    return QCoreApplication::translate("velkor::TForm2", "%1 s")
        .arg(std::max<long>(1, std::lround(seconds)));
  if (seconds < 5400)
    return QCoreApplication::translate("velkor::TForm2", "%1 min").arg(std::lround(seconds / 60));
  return QCoreApplication::translate("velkor::TForm2", "%1 h").arg(seconds / 3600, 0, 'f', 1);
}

}  // namespace

TForm2::TForm2(Dialogs& dialogs, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(tr("Calculating variants. Please, stand by..."));
  // While the build runs only this window takes input: Cancel, or Esc.
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(kClient);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ProgressBar1 = new QProgressBar(Panel1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(true);
  ProgressBar1->setFormat(QStringLiteral("%p%"));
  ProgressBar1->setAlignment(Qt::AlignCenter);
  Button1 = new QPushButton(tr("Cancel"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setToolTip(tr("Stop the build; nothing of it is kept (Esc)"));
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &TForm2::Button1Click);

  form_ = new Placement(this, kClient, {});
  form_->Stick(Panel1, Align::Top, kBarHeight);
  form_->Place(Button1, kCancel);
  form_->Apply();
  panel_ = new Placement(Panel1, {kClient.width(), kBarHeight}, {1, 1, 1, 1});
  panel_->Stick(ProgressBar1, Align::Client);
  panel_->Apply();
  FitsAt(SmallestScale([this](double f) { return FitsAt(f); }));
}

bool TForm2::FitsAt(double f) {
  scale_ = f;
  setFixedSize(Scaled(kClient, f));
  for (Placement* p : {form_, panel_}) {
    p->SetScale(f);
    p->Apply();
  }
  const QFontMetrics fm = ProgressBar1->fontMetrics();
  constexpr int kBarFrame = 2;
  return fm.horizontalAdvance(QStringLiteral("100%")) + 2 * kBarFrame <= ProgressBar1->width() &&
         fm.height() + 2 * kBarFrame <= ProgressBar1->height() && TextFits(Button1);
}

bool TForm2::MayWrite(std::uint64_t bytes, std::uint64_t lines) {
  bytes_ = bytes;
  if (bytes <= askAbove_) return true;
  const double rate = bytesPerSecond_ > 0 ? bytesPerSecond_ : kAssumedBytesPerSecond;
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QString question =
      tr("The block layouts of this task fill a \"variants\" file of up to %1 (%2 lines); "
         "writing it may take about %3.\n\nBuild it? Fewer gaps or more task cards make it "
         "smaller.")
          .arg(english.formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeSIFormat),
               english.toString(static_cast<qulonglong>(lines)),
               DurationText(static_cast<double>(bytes) / rate));
  return dialogs_.Ask(parentWidget(), question);
}

void TForm2::Show() {
  cancelled_ = false;
  complete_ = false;
  if (QWidget* owner = parentWidget()) move(CentredOn(this, owner));
  show();
  raise();
  activateWindow();
  building_.start();
  sincePaint_.start();
  // Let the window map and paint once before the build starts.
  QCoreApplication::processEvents();
}

void TForm2::SetRange(int, int) {
  // The bar counts the lines that the build reports, not its own positions.
  ProgressBar1->setRange(0, kBarSteps);
  ProgressBar1->setValue(0);
  paintedValue_ = 0;
}

void TForm2::SetPosition(int) {}

int TForm2::Position() const {
  return 0;
}

void TForm2::LinesWritten(std::uint64_t written, std::uint64_t total) {
  const int value = total == 0 ? 0
                               : static_cast<int>(static_cast<double>(std::min(written, total)) /
                                                  static_cast<double>(total) * kBarSteps);
  ProgressBar1->setValue(value);
  complete_ = total > 0 && written >= total;
  // A whole percent more, or a while since the last look: paint, and see to a click on Cancel.
  if (value - paintedValue_ >= kStepsPerPercent || sincePaint_.elapsed() >= kPaintMs) Paint();
}

void TForm2::Paint() {
  paintedValue_ = ProgressBar1->value();
  sincePaint_.restart();
  if (!isVisible()) return;
  ProgressBar1->repaint();
  // Only this window takes input while it is shown; the main window's timers find the step busy.
  QCoreApplication::processEvents();
}

void TForm2::Button1Click() {
  cancelled_ = true;
}

void TForm2::closeEvent(QCloseEvent* event) {
  // The window manager's close is a Cancel; the build hides the window itself.
  if (isVisible() && !cancelled_) cancelled_ = true;
  event->ignore();
}

void TForm2::Close() {
  // Every layout is written: the bar is full as the window goes.
  if (!cancelled_ && ProgressBar1->value() != ProgressBar1->maximum()) {
    ProgressBar1->setValue(ProgressBar1->maximum());
    if (isVisible()) ProgressBar1->repaint();
  }
  if (complete_ && bytes_ > 0 && building_.isValid() && building_.elapsed() >= kShortestTimedMs)
    bytesPerSecond_ =
        static_cast<double>(bytes_) / (static_cast<double>(building_.elapsed()) / 1e3);
  hide();
  if (QWidget* owner = parentWidget()) owner->activateWindow();
}

}  // namespace velkor
