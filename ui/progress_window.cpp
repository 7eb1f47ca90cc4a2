#include "ui/progress_window.h"

#include <QCoreApplication>
#include <QFrame>
#include <QProgressBar>

#include "ui/placement.h"
#include "ui/scale.h"

namespace velkor {
namespace {

constexpr QSize kClient(288, 22);

}  // namespace

TForm2::TForm2(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form2"));
  setAttribute(Qt::WA_ShowWithoutActivating);  // the keys stay with the main window
  setWindowTitle(QStringLiteral("Calculating variants. Please, stand by..."));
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

  form_ = new Placement(this, kClient, {});
  form_->Stick(Panel1, Align::Client);
  form_->Apply();
  panel_ = new Placement(Panel1, kClient, {1, 1, 1, 1});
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
         fm.height() + 2 * kBarFrame <= ProgressBar1->height();
}

void TForm2::Show() {
  if (QWidget* owner = parentWidget()) {
    const QRect frame = owner->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  // The build holds the event loop; let the window map and paint once before it starts. Input
  // stays queued until the step ends.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm2::SetRange(int minimum, int maximum) {
  ProgressBar1->setRange(minimum, maximum);
}

void TForm2::SetPosition(int position) {
  if (position == ProgressBar1->value()) return;
  ProgressBar1->setValue(position);
  if (isVisible()) ProgressBar1->repaint();  // no event loop runs during the build
}

int TForm2::Position() const {
  return ProgressBar1->value();
}

void TForm2::Close() {
  hide();
}

}  // namespace velkor
