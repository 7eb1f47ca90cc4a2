#include "ui/placement.h"

#include <QEvent>
#include <QWidget>

namespace velkor {

Placement::Placement(QWidget* container, QSize designed, QMargins clientInset)
    : QObject(container), container_(container), designed_(designed), inset_(clientInset) {
  container->installEventFilter(this);
}

void Placement::Place(QWidget* child, QRect designed, unsigned anchors) {
  anchored_.push_back({child, designed, anchors});
  child->setGeometry(designed);
}

void Placement::Stick(QWidget* child, Align align, int extent) {
  stuck_.push_back({child, align, extent});
}

bool Placement::eventFilter(QObject* watched, QEvent* event) {
  if (watched == container_ && event->type() == QEvent::Resize) Apply();
  return false;
}

void Placement::Apply() {
  const QSize size = container_->size();
  // Top children first, then bottom, left and right ones, each in the order given; what is left
  // goes to the Client child.
  QRect free = QRect(QPoint(0, 0), size).marginsRemoved(inset_);
  const Stuck* client = nullptr;
  for (const Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
    for (const Stuck& s : stuck_) {
      if (s.align != pass) continue;
      switch (s.align) {
        case Align::Top:
          s.child->setGeometry(free.left(), free.top(), free.width(), s.extent);
          free.setTop(free.top() + s.extent);
          break;
        case Align::Bottom:
          s.child->setGeometry(free.left(), free.bottom() + 1 - s.extent, free.width(), s.extent);
          free.setBottom(free.bottom() - s.extent);
          break;
        case Align::Left:
          s.child->setGeometry(free.left(), free.top(), s.extent, free.height());
          free.setLeft(free.left() + s.extent);
          break;
        case Align::Right:
          s.child->setGeometry(free.right() + 1 - s.extent, free.top(), s.extent, free.height());
          free.setRight(free.right() - s.extent);
          break;
        case Align::Client:
          client = &s;
          break;
      }
    }
  }
  if (client != nullptr) client->child->setGeometry(free);

  const int dw = size.width() - designed_.width();
  const int dh = size.height() - designed_.height();
  for (const Anchored& a : anchored_) {
    QRect r = a.designed;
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
    a.child->setGeometry(r);
  }
}

}  // namespace velkor
