/*
 * Shows how a dealt card chain shrinks take-out by take-out, as a painted picture above a slider.
 * Show() stores a result, computes its steps and resets the slider, whose value is from then on
 * the window's record of the current step. The buttons and the play timer move the slider, and its
 * valueChanged signal runs Refresh(), which derives the remaining chain, the text and the picture
 * afresh from the dealt chain. The picture is drawn in design pixels under a single scale factor,
 * by the same routine for the screen and for the saved PNG.
 */
#include "ui/fold_window.h"

#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/errors.h"
#include "engine/replace_file.h"
#include "search/result_lines.h"
#include "ui/codec.h"
#include "ui/dialogs.h"
#include "ui/scale.h"

namespace velkor {
namespace {

// The picture's design, in pixels at scale 1.
constexpr int kMargin = 10;
constexpr int kCardWidth = 26;
constexpr int kCardHeight = 44;  // rank, suit, and room for the step that took it out
constexpr int kPitch = 30;
// Both chains are given two rows of height, which is room for 36 cards.
constexpr int kPerRow = 18;
constexpr int kBand = 13;  // the segment band under a row of dealt cards
// The last card of a row needs no gap after it: 20 + 18 * 30 - 4 = 556.
constexpr int kWidth = 2 * kMargin + kPerRow * kPitch - (kPitch - kCardWidth);
constexpr int kTitleTop = 8;
constexpr int kTitleLine = 13;  // the fold line in three parts, one under the other
// The 24 pixels hold the caption drawn 20 above the cards, and the marks that stick out 5 above
// them.
constexpr int kDealtTop = kTitleTop + 3 * kTitleLine + 24;
constexpr int kDealtRow = kCardHeight + kBand + 8;
constexpr int kTextTop = kDealtTop + 2 * kDealtRow + 2;
constexpr int kTextHeight = 44;
constexpr int kNowTop = kTextTop + kTextHeight + 18;
constexpr int kNowRow = kCardHeight + 6;
// The vertical positions build on one another: dealt cards at 71, text at 203, the remaining chain
// at 265, and 369 in total. Changing one height moves what lies below it.
constexpr int kHeight = kNowTop + 2 * kNowRow + 4;
constexpr int kPlayInterval = 700;  // milliseconds a step stays in view while playing

// Cards are numbered suit by suit, so the division gives the suit: card number kRankCount is the
// first of suit 1, a red one.
bool Red(Card c) {
  const int suit = c / kRankCount;  // the suits in the order s d c h: d and h are red
  return suit == 1 || suit == 3;
}

// Ordinary segments alternate between two colours, so that neighbours can be told apart.
QColor SegmentColour(int f, bool efl) {
  if (efl) return QColor(245, 176, 65);
  return f % 2 ? QColor(120, 170, 220) : QColor(140, 200, 150);
}

// Positions count from 1, and the chain ends at its first empty one. The bound stops a full deck
// from being asked about a place past its end.
int Length(const CardChain& chain) {
  int n = 0;
  while (n < kDeckSize && !chain.Empty(n + 1)) ++n;
  return n;
}

// Returns 0 for a card that is not in the chain; no card has that position, so callers can compare
// without a separate test.
int PositionOf(const CardChain& chain, Card c) {
  for (int p = 1; p <= kDeckSize && !chain.Empty(p); ++p)
    if (chain[p] == c) return p;
  return 0;
}

}  // namespace

FoldPicture::FoldPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FoldPicture"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Starts again at step 0 with copies of the result and its steps. The text stays as it was until
// SetStep() follows, which Show() brings about through Refresh().
void FoldPicture::SetResult(const FoldShown& shown, const FoldSteps& steps) {
  shown_ = shown;
  steps_ = steps;
  step_ = 0;
  now_ = shown.dealt;
  update();
}

void FoldPicture::SetStep(int step, const QString& text) {
  step_ = step;
  text_ = text;
  // Worked out from the dealt chain, not from the previous step, so the slider can jump either
  // way. `step` must not exceed the number of take-outs, since LastTakeOut() indexes by it.
  now_ = ChainAfterTakeOuts(shown_.dealt, steps_.takeOuts, step);
  // A painted picture says nothing to a screen reader, so the step's text is its description.
  setAccessibleDescription(text);
  update();
}

void FoldPicture::SetScale(double f) {
  scale_ = f;
  // sizeHint() multiplies by scale_, so the new factor has to be stored first.
  setFixedSize(sizeHint());
}

QSize FoldPicture::DesignSize() {
  return {kWidth, kHeight};
}

QSize FoldPicture::sizeHint() const {
  return Scaled(QSize(kWidth, kHeight), scale_);
}

QImage FoldPicture::Render() const {
  // The image has the screen's real pixels: a widget of 556 by 369 at ratio 2 gives 1112 by 738.
  // With the ratio set on the image, Paint() can use the same coordinates as on screen.
  QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatioF());
  // A new QImage has undefined contents and Paint() draws no background, so the window colour goes
  // in first.
  image.fill(palette().color(QPalette::Window));
  QPainter p(&image);
  Paint(p);
  return image;
}

void FoldPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Paint(p);
}

// Position 19 has k = 18, which is column 0 of row 1, at (10, 136).
QPointF FoldPicture::DealtPlace(int position) const {
  const int k = position - 1;
  return QPointF(kMargin + (k % kPerRow) * kPitch, kDealtTop + (k / kPerRow) * kDealtRow);
}

// Leaves its own pen, brush and font on the painter, so callers set theirs again after each card.
void FoldPicture::PaintCard(QPainter& p, QPointF at, Card c, bool faded) const {
  const QRectF card(at, QSizeF(kCardWidth, kCardHeight));
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(faded ? QColor(225, 225, 225) : QColor(253, 252, 246));
  // At scale 1 the half pixel puts the one-pixel outline on pixel centres.
  p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  // The code's first two characters are drawn one under the other. Each is converted from a view
  // of length 1, since a single character has no terminator.
  const CardCode code = TablesFor(shown_.notation).Code(c);
  QColor ink = Red(c) ? QColor(200, 20, 30) : QColor(20, 20, 20);
  if (faded) ink.setAlpha(90);
  p.setPen(ink);
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(14);
  p.setFont(font);
  p.drawText(QRectF(card.left(), card.top() + 2, card.width(), 16), Qt::AlignHCenter,
             FromCp1251(std::string_view(&code[0], 1)));
  p.drawText(QRectF(card.left(), card.top() + 17, card.width(), 16), Qt::AlignHCenter,
             FromCp1251(std::string_view(&code[1], 1)));
}

void FoldPicture::Paint(QPainter& p) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // From here on coordinates are design pixels; restore() below takes the scale off the painter
  // again.
  p.scale(scale_, scale_);
  QFont font = p.font();
  font.setPixelSize(11);
  PaintFoldLine(p, font);
  PaintSegments(p, font);
  PaintDealt(p, font);
  PaintNow(p, font);
  p.restore();
}

// Step 1 is take-out 0, and step 0 has none, hence null. The pointer leads into steps_, so it
// holds until SetResult() replaces them.
const TakeOut* FoldPicture::LastTakeOut() const {
  return step_ > 0 ? &steps_.takeOuts[static_cast<std::size_t>(step_ - 1)] : nullptr;
}

// The result's own line, with F, the segment lengths, EFL and the CSI mark as it states them:
// broken before "F(" and before the fold counts, so that 34 segments still fit.
void FoldPicture::PaintFoldLine(QPainter& p, const QFont& font) const {
  QFont mono(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPixelSize(10);
  mono.setBold(true);
  p.setFont(mono);
  p.setPen(palette().color(QPalette::WindowText));
  const QString& line = shown_.foldLine;
  const qsizetype fAt = line.indexOf(QLatin1String("F("));
  const qsizetype counts = line.lastIndexOf(QLatin1String("//"));
  // A line such as "x F(y) // z" becomes "x", "F(y)" and "// z". Where either mark is absent or
  // they come in another order, the line is drawn whole and cut with an ellipsis if too long.
  const QStringList parts =
      fAt > 0 && counts > fAt
          ? QStringList{line.left(fAt).trimmed(), line.mid(fAt, counts - fAt).trimmed(),
                        line.mid(counts).trimmed()}
          : QStringList{line};
  for (qsizetype k = 0; k < parts.size(); ++k)
    p.drawText(QRectF(kMargin + (k > 0 ? 24 : 0), kTitleTop + static_cast<double>(k) * kTitleLine,
                      kWidth - 2 * kMargin - 24, kTitleLine),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(mono).elidedText(parts[k], Qt::ElideRight, kWidth - 2 * kMargin - 24));
  p.setFont(font);
  p.drawText(QRectF(kMargin, kDealtTop - 20, kWidth - 2 * kMargin, 14),
             Qt::AlignLeft | Qt::AlignVCenter, FoldWindow::tr("As dealt, with its segments:"));
}

// A band under each segment of the dealt chain, the EFL segments marked.
void FoldPicture::PaintSegments(QPainter& p, const QFont& font) const {
  const FoldTables& fold = steps_.fold;
  // Segments whose fold count equals this value are marked, so there may be several.
  const int efl = Efl(fold);
  // Segments lie end to end from position 1, so the running end of one gives the start of the
  // next.
  int end = 0;
  for (int f = 1; f <= fold.SegCount; ++f) {
    const int first = end + 1;
    end += fold.SegLen[f];
    const bool isEfl = FoldCount(fold, f) == efl;
    // A segment may run on into the second row: a band under each part.
    for (int from = first; from <= end;) {
      // The last position on the row holding `from`. For a segment from 16 to 21 the first band
      // covers 16 to 18 and the second 19 to 21.
      const int rowEnd = std::min(end, ((from - 1) / kPerRow + 1) * kPerRow);
      const QPointF a = DealtPlace(from), b = DealtPlace(rowEnd);
      // The band reaches one pixel past its outer cards, which leaves 2 of the 4 pixels between
      // cards as a gap to the next band.
      const QRectF band(a.x() - 1, a.y() + kCardHeight + 2, b.x() + kCardWidth + 1 - (a.x() - 1),
                        kBand);
      p.setPen(Qt::NoPen);
      p.setBrush(SegmentColour(f, isEfl));
      p.drawRoundedRect(band, 3, 3);
      p.setPen(QColor(20, 20, 20));
      QFont small = font;
      small.setPixelSize(10);
      small.setBold(isEfl);
      p.setFont(small);
      // The label goes on the first part alone, so a segment split over two rows is not numbered
      // twice.
      const QString label = from == first
                                ? (isEfl ? FoldWindow::tr("%1: EFL").arg(f) : QString::number(f))
                                : QString();
      // An EFL label too wide for its band shrinks to the segment number; the colour still marks
      // it.
      if (QFontMetrics(small).horizontalAdvance(label) <= band.width() - 2)
        p.drawText(band, Qt::AlignCenter, label);
      else if (!label.isEmpty())
        p.drawText(band, Qt::AlignCenter, QString::number(f));
      from = rowEnd + 1;
    }
  }
}

// The dealt chain; a card taken out so far is faded and carries the number of its step.
void FoldPicture::PaintDealt(QPainter& p, const QFont& font) const {
  // Indexed by dealt position, hence one entry more than the deck; 0 means the card is still in
  // the chain.
  std::vector<int> takenAt(kDeckSize + 1, 0);
  for (int k = 0; k < step_; ++k)
    takenAt[static_cast<std::size_t>(steps_.takeOuts[static_cast<std::size_t>(k)].dealtPosition)] =
        k + 1;
  const TakeOut* last = LastTakeOut();
  for (int pos = 1; pos <= Length(shown_.dealt); ++pos) {
    const QPointF at = DealtPlace(pos);
    const int taken = takenAt[static_cast<std::size_t>(pos)];
    PaintCard(p, at, shown_.dealt[pos], taken > 0);
    QFont small = font;
    small.setPixelSize(10);
    small.setBold(true);
    p.setFont(small);
    if (taken > 0) {
      // The number of the latest step is red and earlier ones are grey.
      p.setPen(taken == step_ ? QColor(200, 20, 30) : QColor(110, 110, 110));
      p.drawText(QRectF(at.x(), at.y() + kCardHeight - 12, kCardWidth, 11), Qt::AlignCenter,
                 QString::number(taken));
    }
    // At step 0 `taken == step_` holds for every card, so the null test is what keeps them from
    // being framed.
    if (last != nullptr && taken == step_) {
      p.setPen(QPen(QColor(200, 20, 30), 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(at, QSizeF(kCardWidth, kCardHeight)), 3, 3);
    }
    // The CSI mark of the first three positions, on their cards' corners.
    if (pos <= 3) {
      const bool yes = steps_.fold.CsiFlags[static_cast<std::size_t>(pos - 1)] == 'Y';
      const QRectF badge(at.x() + kCardWidth - 10, at.y() - 5, 12, 12);
      p.setPen(Qt::NoPen);
      p.setBrush(yes ? QColor(40, 140, 60) : QColor(130, 130, 130));
      p.drawEllipse(badge);
      p.setPen(Qt::white);
      p.drawText(badge, Qt::AlignCenter, yes ? QStringLiteral("Y") : QStringLiteral("n"));
    }
  }
}

// What the last take-out did, then the chain it left.
void FoldPicture::PaintNow(QPainter& p, const QFont& font) const {
  p.setFont(font);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QRectF(kMargin, kTextTop, kWidth - 2 * kMargin, kTextHeight),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text_);
  p.drawText(QRectF(kMargin, kNowTop - 17, kWidth - 2 * kMargin, 14),
             Qt::AlignLeft | Qt::AlignVCenter,
             step_ == 0 ? FoldWindow::tr("Before the first take-out:")
                        : FoldWindow::tr("After take-out %1:").arg(step_));
  const TakeOut* last = LastTakeOut();
  const int left = Length(now_);
  // Looked up by card, because positions close up as cards leave. Before the first take-out both
  // are 0 and match no position.
  const int between = last ? PositionOf(now_, last->between) : 0;
  const int right = last ? PositionOf(now_, last->right) : 0;
  for (int pos = 1; pos <= left; ++pos) {
    const int k = pos - 1;
    // Laid out like the dealt chain, but with closer rows, as no segment band lies between them.
    const QPointF at(kMargin + (k % kPerRow) * kPitch, kNowTop + (k / kPerRow) * kNowRow);
    PaintCard(p, at, now_[pos], false);
    if (pos == between || pos == right) {
      // The card on the right, which the taken one was matched with, is framed in blue and the
      // card between in grey.
      p.setPen(QPen(pos == right ? QColor(30, 90, 200) : QColor(120, 120, 120), 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(at, QSizeF(kCardWidth, kCardHeight)), 3, 3);
    }
    // Where the card taken out stood: just left of the card between.
    if (pos == between) {
      p.setPen(QPen(QColor(200, 20, 30), 2));
      p.drawLine(QPointF(at.x() - 2, at.y() - 2), QPointF(at.x() - 2, at.y() + kCardHeight + 2));
    }
  }
}

FoldWindow::FoldWindow(Dialogs& dialogs, double scale, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), scale_(scale) {
  setObjectName(QStringLiteral("FoldWindow"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(false);
  picture_ = new FoldPicture(this);
  picture_->SetScale(scale);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("StepSlider"));
  slider_->setToolTip(tr("The take-outs so far"));
  previous_ = new QPushButton(tr("Previous"), this);
  previous_->setObjectName(QStringLiteral("PreviousButton"));
  next_ = new QPushButton(tr("Next"), this);
  next_->setObjectName(QStringLiteral("NextButton"));
  play_ = new QPushButton(tr("Play"), this);
  play_->setObjectName(QStringLiteral("PlayButton"));
  save_ = new QPushButton(tr("Save picture\u2026"), this);
  save_->setObjectName(QStringLiteral("SaveButton"));
  close_ = new QPushButton(tr("Close"), this);
  close_->setObjectName(QStringLiteral("CloseButton"));
  // In a dialog push buttons are auto-default, so Enter could otherwise press one of them.
  for (QPushButton* b : {previous_, next_, play_, save_, close_}) b->setAutoDefault(false);
  player_ = new QTimer(this);
  player_->setObjectName(QStringLiteral("Player"));
  player_->setInterval(kPlayInterval);

  connect(slider_, &QSlider::valueChanged, this, &FoldWindow::Refresh);
  connect(previous_, &QPushButton::clicked, this, [this] { SetStep(Step() - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { SetStep(Step() + 1); });
  connect(play_, &QPushButton::clicked, this, &FoldWindow::Play);
  connect(player_, &QTimer::timeout, this, [this] {
    // The tick after the last step stops the player, so the last step too stays in view for a full
    // interval.
    if (Step() >= StepCount()) {
      Play();  // the end: stop
      return;
    }
    SetStep(Step() + 1);
  });
  connect(save_, &QPushButton::clicked, this, &FoldWindow::SavePicture);
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
  connect(closeKey, &QShortcut::activated, this, &QDialog::close);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(previous_);
  buttons->addWidget(next_);
  buttons->addWidget(play_);
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture_, 0, Qt::AlignHCenter);
  layout->addWidget(slider_);
  layout->addLayout(buttons);
  // Ties the dialog to its layout's size hint: it follows the picture's scale and cannot be
  // resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FoldWindow::Show(const FoldShown& shown) {
  // Play() is a toggle, so it is called here just when the timer runs, to stop it.
  if (player_->isActive()) Play();
  shown_ = shown;
  steps_ = FoldStepByStep(shown.dealt);
  picture_->SetResult(shown_, steps_);
  setWindowTitle(tr("How result %1 folds").arg(shown.number));
  // A shorter result can pull the old slider value down, which signals and runs Refresh() at once.
  // The new steps must therefore already be stored here and in the picture.
  slider_->setRange(0, StepCount());
  // setValue(0) signals nothing when the slider is at 0 already, so Refresh() is called directly,
  // and the blocker avoids a second run in the other case.
  const QSignalBlocker quiet(slider_);
  slider_->setValue(0);
  Refresh();
  // A window that is already open keeps the place the user gave it.
  if (!isVisible() && parentWidget() != nullptr) {
    FitToScreen();
    adjustSize();
    move(CentredOn(this, parentWidget()->window()));
  }
  show();
  raise();
  activateWindow();
}

void FoldWindow::FitToScreen() {
  // The picture as large as designed, but never so large that the buttons fall off the screen.
  const QScreen* screen = parentWidget()->window()->screen();
  if (screen == nullptr) return;
  const QRect free = screen->availableGeometry();
  // Back to the full scale first, so that the measurements below do not depend on an earlier,
  // smaller fit.
  picture_->SetScale(scale_);
  adjustSize();
  // What the window frame adds, and 8 pixels to spare.
  const QSize frame = frameGeometry().size() - size() + QSize(8, 8);
  const QSize around = sizeHint() - picture_->sizeHint();  // controls and margins
  const QSize room = free.size() - frame - around;
  const QSize design = FoldPicture::DesignSize();
  // The tightest limit wins. At scale 1 with room for 700 by 300, the width allows 1.26 and the
  // height 300 / 369 = 0.81, so 0.81 is used.
  const double f = std::min(
      {scale_, double(room.width()) / design.width(), double(room.height()) / design.height()});
  // Below half size the cards would be hard to read, so 0.5 is kept even where the room is less.
  picture_->SetScale(std::max(0.5, f));
}

int FoldWindow::Step() const {
  return slider_->value();
}

void FoldWindow::SetStep(int step) {
  // Clamping makes a step past either end do nothing: the slider does not signal when its value
  // stays the same.
  slider_->setValue(std::clamp(step, 0, StepCount()));
}

void FoldWindow::Refresh() {
  const int step = Step();
  // Must come before Describe(), which reads the cards left from now_ at the last step.
  now_ = ChainAfterTakeOuts(shown_.dealt, steps_.takeOuts, step);
  text_ = Describe(step);
  picture_->SetStep(step, text_);
  previous_->setEnabled(step > 0);
  next_->setEnabled(step < StepCount());
}

QString FoldWindow::Code(Card c) const {
  const CardCode code = TablesFor(shown_.notation).Code(c);
  return FromCp1251(std::string_view(code.data(), code.size()));
}

QString FoldWindow::Describe(int step) const {
  const int count = StepCount();
  // Returns before the lookup below, which needs a step of 1 or more. %n takes the number of dealt
  // cards and picks the plural form.
  if (step == 0)
    return tr("As dealt: %n cards. The fold takes out %1 of them in %2 segments; Next shows "
              "each take-out.",
              nullptr, Length(shown_.dealt))
        .arg(count)
        .arg(steps_.fold.SegCount);
  const TakeOut& t = steps_.takeOuts[static_cast<std::size_t>(step - 1)];
  const QString shared = t.sameRank ? tr("share their rank") : tr("share their suit");
  // Each arg() fills the lowest-numbered marker left: step and count take %1 and %2, the four
  // texts together take %3 to %6, and the segment takes %7. A translation may reorder the markers
  // but not renumber them.
  QString line = tr("Step %1 of %2: %3 and %4, on either side of %5, %6: %3 is taken out "
                    "(segment %7).")
                     .arg(step)
                     .arg(count)
                     .arg(Code(t.taken), Code(t.right), Code(t.between), shared)
                     .arg(t.segment);
  // The finished fold leaves two cards, at positions 1 and 2 of now_.
  if (step == count)
    line += QLatin1Char(' ') + tr("%1 and %2 are left.").arg(Code(now_[1]), Code(now_[2]));
  return line;
}

// Starts or pauses, with the timer itself as the state. The first step follows one interval after
// the start, and a result without take-outs stops at the first tick.
void FoldWindow::Play() {
  if (player_->isActive()) {
    player_->stop();
    play_->setText(tr("Play"));
    return;
  }
  if (Step() >= StepCount()) SetStep(0);  // from the start again
  player_->start();
  play_->setText(tr("Pause"));
}

void FoldWindow::SavePicture() {
  const QString name = dialogs_.SaveFileName(this, QStringLiteral("*.png"), QStringLiteral("png"));
  // An empty name means the user cancelled.
  if (name.isEmpty()) return;
  // Encoded in memory first, so that the file is written by the one routine that replaces files.
  QByteArray png;
  // The buffer writes into `png`, which is declared first and so outlives it.
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !picture_->Render().save(&buffer, "PNG")) {
    dialogs_.ShowError(
        this, tr("\"%1\": cannot be written (the picture cannot be encoded as PNG)").arg(name));
    return;
  }
  try {
    // encodeName() gives the bytes the platform uses for file names. The view carries the size
    // explicitly, since PNG data contains zero bytes.
    ReplaceFile(QFile::encodeName(name).toStdString(),
                std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  } catch (const IoError& e) {
    dialogs_.ShowError(this,
                       QStringLiteral("\"%1\": %2").arg(name, QString::fromLocal8Bit(e.Reason())));
  }
}

}  // namespace velkor
