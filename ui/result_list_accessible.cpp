/*
 * Answers accessibility queries about a result list and hands out one item per line. An item is
 * created when child first needs it, registered with QAccessible and remembered by row through its
 * id. The list's revision ties the two classes together: child drops the remembered items once the
 * revision has moved on, and until then each outdated item reports itself invalid. childAt goes
 * through child too, so both share the same items.
 */
#include "ui/result_list_accessible.h"

#include "ui/controls.h"

namespace velkor {
namespace {

// One line of a result list.
class ResultLineAccessible : public QAccessibleInterface {
 public:
  ResultLineAccessible(ResultListBox* list, int row, int revision)
      : list_(list), row_(row), revision_(revision) {}

  // list_ is a QPointer and turns null when the list is destroyed, so it is tested first. The
  // revision test catches a row number that is still in range but may now hold another line.
  bool isValid() const override {
    return list_ && list_->Revision() == revision_ && row_ < list_->count();
  }
  // A line is no QObject, so its window and parent are taken from the list instead.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return isValid() && t == QAccessible::Name ? list_->text(row_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = list_->LineRect(row_);
    // LineRect is relative to the viewport, while accessibility clients expect screen coordinates.
    return {list_->viewport()->mapToGlobal(r.topLeft()), r.size()};
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.selectable = true;
    s.focusable = true;
    // Returns before the row is used, as an outdated row may lie beyond the end of the list.
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selected = list_->currentRow() == row_;
    s.focused = s.selected && list_->hasFocus();
    const QRect r = list_->LineRect(row_);
    s.invisible = !list_->viewport()->rect().intersects(r);
    s.offscreen = s.invisible;
    return s;
  }
  int row() const { return row_; }

 private:
  QPointer<ResultListBox> list_;
  int row_;
  int revision_;
};

}  // namespace

ResultListAccessible::ResultListAccessible(ResultListBox* list)
    : QAccessibleWidget(list, QAccessible::List) {}

ResultListAccessible::~ResultListAccessible() {
  // Registered interfaces live in QAccessible's own cache, so they must be deleted by id; dropping
  // the ids alone would leave them there.
  Forget();
}

QAccessibleInterface* ResultListAccessible::Factory(const QString&, QObject* object) {
  if (auto* list = qobject_cast<ResultListBox*>(object)) return new ResultListAccessible(list);
  return nullptr;
}

ResultListBox* ResultListAccessible::list() const {
  return static_cast<ResultListBox*>(widget());
}

void ResultListAccessible::Forget() const {
  for (const QAccessible::Id id : items_)
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
  items_.clear();
}

int ResultListAccessible::childCount() const {
  return list()->count();
}

QAccessibleInterface* ResultListAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  // Must precede the lookup below, or a remembered id could return an item of an earlier revision.
  if (revision_ != list()->Revision()) {
    Forget();
    revision_ = list()->Revision();
  }
  // Grows just as far as the row asked for: row 7 on an empty vector makes eight slots, all 0
  // until an item is registered.
  if (items_.size() <= static_cast<std::size_t>(index))
    items_.resize(static_cast<std::size_t>(index) + 1, 0);
  QAccessible::Id& id = items_[static_cast<std::size_t>(index)];
  if (id == 0)
    id = QAccessible::registerAccessibleInterface(
        new ResultLineAccessible(list(), index, revision_));
  return QAccessible::accessibleInterface(id);
}

int ResultListAccessible::indexOfChild(const QAccessibleInterface* child) const {
  // These tests guard the cast below: a list item whose parent is this object is taken to be a
  // ResultLineAccessible.
  if (child == nullptr || child->role() != QAccessible::ListItem || child->parent() != this)
    return -1;
  return static_cast<const ResultLineAccessible*>(child)->row();
}

QAccessibleInterface* ResultListAccessible::childAt(int x, int y) const {
  const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
  const int row = list()->RowAt(local);
  // A negative row means that no line lies at the point.
  return row < 0 ? nullptr : child(row);
}

}  // namespace velkor
