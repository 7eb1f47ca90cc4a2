/*
 * Measures whether widget texts fit their boxes, scales designed geometry by a factor, and keeps
 * windows inside the screen's free area. Misfits walks a widget tree and asks TextFits about its
 * widgets, which compares font metrics with the room the widget's style leaves for text.
 * SmallestScale knows nothing of widgets: it only tries factors on the caller's predicate. The
 * placement functions all start from FreeArea, where an empty rectangle means that no screen is
 * known and nothing is limited. Nothing here moves or resizes a widget, so the measurements hold
 * for the geometry and font it has at the time of the call.
 */
#include "ui/scale.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace velkor {
namespace {

// A line edit keeps this much room on each side of its text, and one pixel for the cursor.
constexpr int kLineEditMargin = 2;

// The text is measured as a single line. An empty text has no width but still needs the font's
// height.
bool Fits(const QFontMetrics& fm, const QString& text, const QRect& room) {
  const QString shown = QString(text).remove(QLatin1Char('&'));  // mnemonics are not drawn
  return fm.horizontalAdvance(shown) <= room.width() && fm.height() <= room.height();
}

QRect ButtonRoom(const QAbstractButton* b) {
  // A check box is also a QAbstractButton, so it has to be picked out first: its indicator takes
  // room that the push button rectangle does not account for.
  if (const auto* check = qobject_cast<const QCheckBox*>(b)) {
    QStyleOptionButton o;
    o.initFrom(check);
    o.rect = check->rect();
    o.text = check->text();
    return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, check);
  }
  QStyleOptionButton o;
  o.initFrom(b);
  o.rect = b->rect();
  // A style can reserve a margin for the default button's frame; without this flag the room could
  // come out larger than what is drawn.
  if (const auto* push = qobject_cast<const QPushButton*>(b); push && push->autoDefault())
    o.features |= QStyleOptionButton::AutoDefaultButton;
  return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
}

QRect ComboRoom(const QComboBox* c) {
  QStyleOptionComboBox o;
  o.initFrom(c);
  o.rect = c->rect();
  o.editable = c->isEditable();
  o.frame = c->hasFrame();
  QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
  // Only an editable combo box has a line edit. Its margins come off the style's field: with no
  // text margins of its own, a field 100 pixels wide leaves 95 for text, 2 lost on the left and 3
  // on the right.
  if (const QLineEdit* edit = c->lineEdit())
    room = room.marginsRemoved(edit->textMargins())
               .adjusted(kLineEditMargin, 0, -kLineEditMargin - 1, 0);
  return room;
}

}  // namespace

// QGroupBox keeps its own initStyleOption protected, so the option is filled in by hand. The
// title, alignment and flatness decide where the style puts the caption and the contents, and must
// match the real box.
QRect GroupBoxPart(const QGroupBox* group, QStyle::SubControl part) {
  QStyleOptionGroupBox o;
  o.initFrom(group);
  o.rect = group->rect();
  o.text = group->title();
  o.lineWidth = 1;
  o.textAlignment = group->alignment();
  o.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxContents;
  if (group->isFlat()) o.features |= QStyleOptionFrame::Flat;
  return group->style()->subControlRect(QStyle::CC_GroupBox, &o, part, group);
}

// Halves round away from zero: 8 at 1.0625 is 8.5 and gives 9.
int Scaled(int designed, double f) {
  return static_cast<int>(std::lround(designed * f));
}

// The size is the difference of two rounded edges. At 1.0625 a box from 10 to 20 gets the edges 11
// and 21, and a neighbour starting at 20 also starts at 21; scaling the width 10 by itself would
// give 11 and an overlap of one pixel.
QRect Scaled(const QRect& designed, double f) {
  const int left = Scaled(designed.left(), f), top = Scaled(designed.top(), f);
  return {left, top, Scaled(designed.left() + designed.width(), f) - left,
          Scaled(designed.top() + designed.height(), f) - top};
}

QSize Scaled(const QSize& designed, double f) {
  return {Scaled(designed.width(), f), Scaled(designed.height(), f)};
}

double SmallestScale(const std::function<bool(double)>& fits) {
  // The step is a power of two, so the repeated addition stays exact. Factors are tried upwards
  // one by one, at most 80 of them, so the predicate need not keep holding once it has held;
  // kMaxScale itself is returned untested.
  for (double f = 1.0; f < kMaxScale; f += kScaleStep)
    if (fits(f)) return f;
  return kMaxScale;
}

bool TextFits(const QWidget* widget) {
  const QFontMetrics fm = widget->fontMetrics();
  if (const auto* label = qobject_cast<const QLabel*>(widget))
    return label->pixmap().isNull() ? Fits(fm, label->text(), label->contentsRect()) : true;
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
    return Fits(fm, button->text(), ButtonRoom(button));
  // The caption must lie inside the box, be as wide as its title and stay clear of the direct
  // children. isHidden is false for children that merely wait for their window to be shown, so the
  // test also works before that.
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
    const QRect label = GroupBoxPart(group, QStyle::SC_GroupBoxLabel);
    // A box within a box: the outer frame's lines, which every style draws outside the box's
    // contents, do not run through the inner caption.
    if (const auto* outer = qobject_cast<const QGroupBox*>(group->parentWidget())) {
      const QRect inside = GroupBoxPart(outer, QStyle::SC_GroupBoxContents);
      // Moves the caption into the outer box's coordinates, in which the contents rectangle is
      // given.
      const QRect shown = label.translated(group->pos());
      if (shown.top() < inside.top() || shown.bottom() > inside.bottom()) return false;
    }
    if (!group->rect().contains(label) ||
        fm.horizontalAdvance(group->title().trimmed().remove(QLatin1Char('&'))) > label.width())
      return false;
    // Nothing inside the box runs over its caption.
    for (const QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!child->isHidden() && child->geometry().intersects(label)) return false;
    return true;
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
    const QRect room = ComboRoom(combo);
    if (!Fits(fm, combo->currentText(), room)) return false;
    // Every item is checked, not just the current one, because any of them may be selected later.
    for (int i = 0; i < combo->count(); ++i)
      if (!Fits(fm, combo->itemText(i), room)) return false;
  }
  return true;
}

QStringList Misfits(const QWidget* root) {
  QStringList out;
  // findChildren leaves out the root, so it is put in first.
  QList<const QWidget*> all{root};
  for (const QWidget* w : root->findChildren<QWidget*>()) all << w;
  for (const QWidget* w : all) {
    if (w->window() != root->window()) continue;  // another window fits on its own
    // A widget without an object name adds an empty string, so an empty list still means that
    // everything fits.
    if (!TextFits(w)) out << w->objectName();
  }
  return out;
}

namespace {

QRect FreeArea(const QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

QSize CappedToScreen(const QWidget* window, QSize scaled) {
  const QRect free = FreeArea(window);
  if (free.isEmpty()) return scaled;
  // At a fractional scale the free area's size is rounded to whole logical pixels and may stand
  // for up to half a pixel more than the screen has: a window that large ends past the edge.
  const double ratio = window->devicePixelRatioF();
  // At a ratio of 1.5 a free area of 1280 x 720 caps the window at 1279 x 719; at 2 the full size
  // is allowed.
  const int slack = ratio == std::floor(ratio) ? 0 : 1;
  return scaled.boundedTo(free.size() - QSize(slack, slack));
}

QPoint OnScreen(const QWidget* window, QPoint designed) {
  const QRect free = FreeArea(window);
  if (free.isEmpty()) return designed;
  // QRect::right() is the last pixel inside, hence the + 1: with a free area from 0 to 1919 and a
  // window 520 wide, x is at most 1400. The outer max wins when the window is larger than the
  // area, so its top left corner stays visible.
  return {std::max(free.left(), std::min(designed.x(), free.right() + 1 - window->width())),
          std::max(free.top(), std::min(designed.y(), free.bottom() + 1 - window->height()))};
}

namespace {

// The frame's size around a window that may not be shown yet: until then Qt knows none, and the
// owner's is the best guess.
QSize FramedSize(const QWidget* window, const QWidget* owner) {
  const QSize frame = window->isVisible() ? window->frameGeometry().size() - window->size()
                                          : owner->frameGeometry().size() - owner->size();
  return window->size() + frame;
}

// The same limits as in OnScreen, but for a size that includes the frame.
QPoint Clamped(const QRect& free, QPoint at, QSize size) {
  if (free.isEmpty()) return at;
  return {std::max(free.left(), std::min(at.x(), free.right() + 1 - size.width())),
          std::max(free.top(), std::min(at.y(), free.bottom() + 1 - size.height()))};
}

}  // namespace

// Works with outer sizes throughout, since a window's position is that of its frame. An owner
// centred at (959, 539) and a framed size of 520 x 700 give (699, 189) before clamping.
QPoint CentredOn(const QWidget* window, const QWidget* owner) {
  const QSize size = FramedSize(window, owner);
  const QPoint centre = owner->frameGeometry().center();
  return Clamped(FreeArea(owner), centre - QPoint(size.width() / 2, size.height() / 2), size);
}

QPoint BesideOf(const QWidget* window, const QWidget* owner) {
  const QRect free = FreeArea(owner);
  const QRect main = owner->frameGeometry();
  const QSize size = FramedSize(window, owner);
  constexpr int kGap = 8;
  // With no screen known there is no room to compare, so the right side is taken.
  if (free.isEmpty()) return main.topRight() + QPoint(kGap, 0);
  const int top = main.top();
  if (main.right() + kGap + size.width() <= free.right() + 1)
    return Clamped(free, {main.right() + 1 + kGap, top}, size);
  if (main.left() - kGap - size.width() >= free.left())
    return Clamped(free, {main.left() - kGap - size.width(), top}, size);
  return CentredOn(window, owner);
}

}  // namespace velkor
