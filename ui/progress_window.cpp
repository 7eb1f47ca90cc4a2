#include "ui/progress_window.h"

#include <QCoreApplication>
#include <QFrame>
#include <QProgressBar>

#include "ui/placement.h"

namespace velkor {

TForm2::TForm2(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Calculating variants. Please, stand by..."));
  const QSize client(288, 22);
  setFixedSize(client);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ProgressBar1 = new QProgressBar(Panel1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);

  auto* form = new Placement(this, client, {});
  form->Stick(Panel1, Align::Client);
  form->Apply();
  auto* panel = new Placement(Panel1, client, {1, 1, 1, 1});
  panel->Stick(ProgressBar1, Align::Client);
  panel->Apply();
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
