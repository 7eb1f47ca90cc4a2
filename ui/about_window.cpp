/*
 * Builds a fixed-size dialog of labels, a painted picture and one button, and sizes it so that its
 * texts fit. The constructor creates every widget first, because FitsAt places them all, then
 * gives FitsAt to SmallestScale as the trial and lays out at the factor it returns. The picture is
 * painted in code as playing cards turned about a shared point. A click on the link label comes in
 * through an event filter and goes to a handler set from outside, while the button accepts the
 * dialog.
 */
#include "ui/about_window.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <utility>

#include "engine/version.h"
#include "ui/scale.h"

namespace velkor {
namespace {

// Design sizes at scale 1; FitsAt passes the first four through Scaled. The last two serve only as
// the ratio 19/11 of title to text.
constexpr int kClientWidth = 417;
constexpr int kClientHeight = 152;
constexpr int kLabelLeft = 200;
constexpr int kMargin = 8;
constexpr int kTitleHeight = 19;
constexpr int kTextHeight = 11;

enum class Suit { Spades, Diamonds, Clubs, Hearts };

// A suit sign about 18 pixels high, centred on the origin.
QPainterPath SuitPath(Suit suit) {
  QPainterPath path;
  switch (suit) {
    case Suit::Diamonds:
      path.moveTo(0, -9);
      path.lineTo(7, 0);
      path.lineTo(0, 9);
      path.lineTo(-7, 0);
      path.closeSubpath();
      break;
    case Suit::Hearts:
      path.moveTo(0, 8);
      path.cubicTo(-13, -1, -8, -13, 0, -5);
      path.cubicTo(8, -13, 13, -1, 0, 8);
      break;
    case Suit::Spades:
      path.moveTo(0, -9);
      path.cubicTo(-13, 1, -7, 10, 0, 3);
      path.cubicTo(7, 10, 13, 1, 0, -9);
      path.moveTo(0, 1);
      path.lineTo(4, 9);
      path.lineTo(-4, 9);
      path.closeSubpath();
      break;
    case Suit::Clubs:
      path.addEllipse(QPointF(0, -4.5), 4.2, 4.2);
      path.addEllipse(QPointF(-4.8, 2), 4.2, 4.2);
      path.addEllipse(QPointF(4.8, 2), 4.2, 4.2);
      path.moveTo(0, 0);
      path.lineTo(3.5, 9);
      path.lineTo(-3.5, 9);
      path.closeSubpath();
      break;
  }
  // The circles and stalk of the clubs overlap, as do the body and stem of the spade. Qt's default
  // odd-even rule would leave holes where two subpaths cover the same point.
  path.setFillRule(Qt::WindingFill);
  return path;
}

// Draws around the pivot of the fan, not around the card: the card lies 52 to 120 units above the
// origin. With the origin at y = 150, an upright card covers y 30 to 98 of the picture. Pen, brush
// and font stay changed, so the caller saves and restores the painter.
void DrawCard(QPainter& p, const QString& rank, Suit suit) {
  const QRectF card(-24, -120, 48, 68);
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(252, 250, 242));
  p.drawRoundedRect(card, 5, 5);

  const bool red = suit == Suit::Diamonds || suit == Suit::Hearts;
  const QColor ink = red ? QColor(200, 20, 30) : QColor(20, 20, 20);
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(ink);
  p.drawText(QRectF(card.left() + 3, card.top() + 2, 16, 14), Qt::AlignCenter, rank);

  // The corner sign stays in sight where the next card of the fan covers this one.
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // Keeps the half-size scale of the corner sign from carrying over to the full-size sign in the
  // middle.
  p.save();
  p.translate(card.left() + 11, card.top() + 24);
  p.scale(0.5, 0.5);
  p.drawPath(SuitPath(suit));
  p.restore();
  p.save();
  p.translate(card.center() + QPointF(2, 4));
  p.drawPath(SuitPath(suit));
  p.restore();
}

}  // namespace

QPixmap AboutPicture() {
  QPixmap picture(174, 120);
  picture.fill(QColor(22, 96, 52));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  struct Face {
    const char* rank;
    Suit suit;
  };
  // Painted in this order, so each later card lies over the one before it and the last ace is
  // uncovered. Five cards from -30 degrees in steps of 15 end at 30, with the jack upright.
  constexpr Face kFan[] = {{"6", Suit::Clubs},
                           {"9", Suit::Diamonds},
                           {"J", Suit::Spades},
                           {"K", Suit::Hearts},
                           {"A", Suit::Spades}};
  // The cards turn about a point below the picture, 15 degrees apart.
  double angle = -30;
  for (const Face& face : kFan) {
    // Each card starts from the unturned painter; otherwise the shifts and turns of the earlier
    // cards would add up.
    p.save();
    p.translate(87, 150);
    p.rotate(angle);
    DrawCard(p, QString::fromLatin1(face.rank), face.suit);
    p.restore();
    angle += 15;
  }
  return picture;
}

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(tr("About VKC"));
  // CustomizeWindowHint drops the default decorations, so just the title and close button named
  // here are asked for.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(1);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(AboutPicture());
  // The pixmap keeps its 174 x 120 pixels; the label stretches it when FitsAt gives Image1 another
  // size.
  Image1->setScaledContents(true);

  auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };

  // The desktop's font; the title is as much larger and bold as designed (19 against 11 pixels).
  Label1 = label("Label1", tr("Velkor calculator"));
  QFont title = font();
  title.setBold(true);
  // pointSizeF is -1 for a font sized in pixels, so such a font has its pixel size raised instead.
  // There the product comes before the integer division: 13 pixels give 13 * 19 / 11 = 22, while
  // 19 / 11 alone would be 1.
  if (title.pointSizeF() > 0)
    title.setPointSizeF(title.pointSizeF() * kTitleHeight / kTextHeight);
  else
    title.setPixelSize(title.pixelSize() * kTitleHeight / kTextHeight);
  Label1->setFont(title);

  Label2 = label("Label2", QLatin1Char('v') + QLatin1String(kVersion));
  Label4 = label("Label4", tr("by the Velkor calculator project"));

  const QString address = QString::fromLatin1(kAboutLinkAddress);
  Label3 = label("Label3", address);
  QFont link = font();
  link.setUnderline(true);
  Label3->setFont(link);
  QPalette blue = Label3->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  Label3->setPalette(blue);
  Label3->setCursor(Qt::PointingHandCursor);
  Label3->setToolTip(address);
  Label3->installEventFilter(this);

  Label5 = label("Label5", tr("Note: program bugs are intended to prevent unawared usage"));

  Button1 = new QPushButton(tr("Ok"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
  // The outer call lays out at the chosen factor, since the trials may leave the window at another
  // one.
  FitsAt(SmallestScale([this](double f) { return FitsAt(f); }));
}

bool TForm3::FitsAt(double f) {
  scale_ = f;
  const QRect client(QPoint(0, 0), Scaled(QSize(kClientWidth, kClientHeight), f));
  setFixedSize(client.size());
  Panel1->setGeometry(Scaled(QRect(8, 8, 176, 122), f));
  Image1->setGeometry(Scaled(QRect(1, 1, 174, 120), f));
  Button1->setGeometry(Scaled(QRect(336, 112, 75, 17), f));
  struct Place {
    QLabel* label;
    int left, top, nextTop;  // the label below, or the window's bottom
  };
  // A label's nextTop is the top of whatever comes below it, so a row that is moved needs the
  // entry above it changed too.
  const Place places[] = {{Label1, kLabelLeft, 8, 32},
                          {Label2, kLabelLeft, 32, 56},
                          {Label4, kLabelLeft, 56, 72},
                          {Label3, kLabelLeft, 72, 112},
                          {Label5, kMargin, 136, kClientHeight}};
  bool fits = TextFits(Button1);
  const int right = client.width() - Scaled(kMargin, f);
  for (const Place& p : places) {
    p.label->move(Scaled(p.left, f), Scaled(p.top, f));
    p.label->adjustSize();
    // Only the comparison is skipped after a first misfit; every label is still moved and resized.
    // QRect's right and bottom are the last pixels inside, hence the strict signs: in design units
    // Label1 starts at 8 and may be 24 high, ending at 31, below 32.
    fits = fits && p.label->geometry().right() < right &&
           p.label->geometry().bottom() < Scaled(p.nextTop, f);
  }
  return fits;
}

void TForm3::SetLinkHandler(std::function<void(const QString&)> handler) {
  linkHandler_ = std::move(handler);
}

void TForm3::Button1Click() {
  accept();
}

void TForm3::Label3Click() {
  // Calling an empty std::function would throw, so the handler is tested first.
  if (linkHandler_) linkHandler_(QString::fromLatin1(kAboutLinkAddress));
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  // A label has no click signal: a left release over it is the click.
  if (watched == Label3 && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The label keeps the mouse while a button is held, so a release outside it arrives here too;
    // the rectangle test lets the user drag away to cancel.
    if (mouse->button() == Qt::LeftButton && Label3->rect().contains(mouse->position().toPoint())) {
      Label3Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace velkor
