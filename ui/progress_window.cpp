#include "ui/progress_window.h"

#include <QCoreApplication>
#include <QFrame>
#include <QProgressBar>
#include <algorithm>

#include "engine/task_text.h"
#include "ui/placement.h"
#include "ui/scale.h"

namespace velkor {
namespace {

constexpr QSize kClient(288, 22);
constexpr int kBarSteps = 10000;

// C(n, k), exact in 64 bits for every count of layouts of a task that fits the chain.
std::uint64_t Binomial(std::uint64_t n, std::uint64_t k) {
  if (k > n) return 0;
  k = std::min(k, n - k);
  std::uint64_t r = 1;
  for (std::uint64_t i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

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

void TForm2::Expect(std::string_view task) {
  const TaskAnalysis a = AnalyseTask(task);
  const auto count = CountLayouts(a);
  total_ = count.value_or(0);
  free_ = kDeckSize - a.TaskCardCount();
  movable_ = 0;
  for (int b = 1; b < a.MaxBlock; ++b)
    if (a.BlockMaxOffset[b] >= 0) ++movable_;
  if (free_ < 0 || Binomial(static_cast<std::uint64_t>(free_ + movable_),
                            static_cast<std::uint64_t>(movable_)) != total_)
    total_ = 0;  // a task the count does not describe: the build's own positions
}

std::uint64_t TForm2::Written() const {
  if (total_ == 0) return 0;
  // Layouts whose first movable block has moved by `moves_` or more are still to come.
  const int left = std::max(0, free_ - moves_);
  return total_ - Binomial(static_cast<std::uint64_t>(left + movable_),
                           static_cast<std::uint64_t>(movable_));
}

void TForm2::SetRange(int minimum, int maximum) {
  moves_ = 0;
  if (total_ > 0)
    ProgressBar1->setRange(0, kBarSteps);
  else
    ProgressBar1->setRange(minimum, maximum);
  ProgressBar1->setValue(ProgressBar1->minimum());
}

void TForm2::SetPosition(int position) {
  int value = position;
  if (total_ > 0) {
    if (position == 0) return;  // the start, set by SetRange
    ++moves_;
    value =
        static_cast<int>(static_cast<double>(Written()) / static_cast<double>(total_) * kBarSteps);
  }
  if (value == ProgressBar1->value()) return;
  ProgressBar1->setValue(value);
  if (isVisible()) ProgressBar1->repaint();  // no event loop runs during the build
}

int TForm2::Position() const {
  // The build asks only to keep its count of moves below the end of its own bar, which would
  // stop the reports long before the last layout; this bar counts every move.
  return total_ > 0 ? 0 : ProgressBar1->value();
}

void TForm2::Close() {
  // Every layout is written: the bar is full as the window goes.
  if (ProgressBar1->value() != ProgressBar1->maximum()) {
    ProgressBar1->setValue(ProgressBar1->maximum());
    if (isVisible()) ProgressBar1->repaint();
  }
  total_ = 0;
  hide();
}

}  // namespace velkor
