/*
 * Keeps two lists of children, anchored and stuck, and recomputes their geometry from the designed
 * sizes on each pass, so rounding does not build up over repeated resizes. Place positions its
 * child at once, but Stick merely records it, and a new scale is merely stored; both take effect
 * at the next Apply. That runs on a direct call or when the event filter sees the container
 * resize.
 */
#include "ui/placement.h"

#include <QEvent>
#include <QGroupBox>
#include <QWidget>

#include "ui/scale.h"

namespace velkor {

Placement::Placement(QWidget* container, QSize designed, QMargins clientInset)
    : QObject(container), container_(container), designed_(designed), inset_(clientInset) {
  container->installEventFilter(this);
}

void Placement::Place(QWidget* child, QRect designed, unsigned anchors) {
  anchored_.push_back({child, designed, anchors});
  child->setGeometry(Scaled(designed, scale_));
}

void Placement::Stick(QWidget* child, Align align, int extent) {
  stuck_.push_back({child, align, extent});
}

QRect Placement::InsideFrame(QRect r) const {
  // A container that is no group box has no frame, so the rectangle passes unchanged. The move
  // comes before the trim because it keeps the height and can push the bottom out. With contents
  // from 20 to 99, a child at top 15 and height 90 moves to 20..109 and is cut to 20..99.
  const auto* group = qobject_cast<const QGroupBox*>(container_);
  if (group == nullptr) return r;
  // The frame's lines lie outside the contents rectangle, in every style.
  const QRect inside = GroupBoxPart(group, QStyle::SC_GroupBoxContents);
  if (r.top() < inside.top()) r.moveTop(inside.top());
  if (r.bottom() > inside.bottom()) r.setBottom(inside.bottom());
  return r;
}

bool Placement::eventFilter(QObject* watched, QEvent* event) {
  if (watched == container_ && event->type() == QEvent::Resize) Apply();
  // Returning false lets the container handle its own resize as well.
  return false;
}

void Placement::Apply() {
  const QSize size = container_->size();
  // Top children first, then bottom, left and right ones, each in the order given; what is left
  // goes to the Client child.
  const double f = scale_;
  const QMargins inset(Scaled(inset_.left(), f), Scaled(inset_.top(), f), Scaled(inset_.right(), f),
                       Scaled(inset_.bottom(), f));
  QRect free = QRect(QPoint(0, 0), size).marginsRemoved(inset);
  const Stuck* client = nullptr;
  // One pass per side makes the order of Stick calls matter just among children of the same side.
  // Each child takes its strip from what earlier ones left.
  for (const Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
    for (const Stuck& s : stuck_) {
      if (s.align != pass) continue;
      const int extent = Scaled(s.extent, f);
      switch (s.align) {
        case Align::Top:
          s.child->setGeometry(free.left(), free.top(), free.width(), extent);
          free.setTop(free.top() + extent);
          break;
        case Align::Bottom:
          // QRect's bottom() is top + height - 1, hence the + 1. With free rows 0..99 and extent
          // 20, the child starts at 80 and rows 0..79 stay free.
          s.child->setGeometry(free.left(), free.bottom() + 1 - extent, free.width(), extent);
          free.setBottom(free.bottom() - extent);
          break;
        case Align::Left:
          s.child->setGeometry(free.left(), free.top(), extent, free.height());
          free.setLeft(free.left() + extent);
          break;
        case Align::Right:
          s.child->setGeometry(free.right() + 1 - extent, free.top(), extent, free.height());
          free.setRight(free.right() - extent);
          break;
        case Align::Client:
          client = &s;
          break;
      }
    }
  }
  if (client != nullptr) client->child->setGeometry(free);

  const QSize designed = Scaled(designed_, f);
  // Growth beyond the scaled design, negative when the container is smaller. A design width of 200
  // at scale 1.5 gives 300; in a container 340 wide, dw is 40, so a right-anchored child moves by
  // 40 and one anchored on both sides widens by 40.
  const int dw = size.width() - designed.width();
  const int dh = size.height() - designed.height();
  for (const Anchored& a : anchored_) {
    QRect r = Scaled(a.designed, f);
    const bool left = a.anchors & kAnchorLeft, right = a.anchors & kAnchorRight;
    const bool top = a.anchors & kAnchorTop, bottom = a.anchors & kAnchorBottom;
    if (right && left)
      r.setWidth(r.width() + dw);
    else if (right)
      r.moveLeft(r.left() + dw);
    if (bottom && top)
      r.setHeight(r.height() + dh);
    else if (bottom)
      r.moveTop(r.top() + dh);
    if (a.anchors & kInsideFrame) r = InsideFrame(r);
    a.child->setGeometry(r);
  }
}

}  // namespace velkor
