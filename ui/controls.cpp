/*
 * Turns the raw key, mouse and focus events of a read-only line edit and of a self-painted list
 * into signals, and leaves their meaning to the owner. The list's row numbers count from the
 * newest line, while its vector is stored oldest first, so reads and moves convert through
 * Index(). A change of lines or of the current line goes through Changed(), which advances the
 * revision and tells a running screen reader, and then asks for a repaint. Scroll ranges may lag
 * behind insertions made while updates are disabled, so painting, key handling and ShowRow()
 * settle them first through SyncScrollBars().
 */
#include "ui/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <utility>

#include "ui/result_list_accessible.h"
#include "ui/texts.h"

namespace velkor {

namespace {

// A group box named by its own caption, read when a screen reader asks rather than at every
// change of a count.
class GroupBoxAccessible : public QAccessibleWidget {
 public:
  explicit GroupBoxAccessible(QGroupBox* box) : QAccessibleWidget(box, QAccessible::Grouping) {}
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    // A title writes one visible ampersand as "&&", so "R && D" is read out as "R & D". title()
    // returns a copy, so the box's own title stays as it is.
    return static_cast<QGroupBox*>(widget())->title().replace(QLatin1String("&&"),
                                                              QLatin1String("&"));
  }
};

// Qt offers an object to the installed factories in turn, and null passes it on. A box with an
// accessible name of its own is passed on too, so that name wins over the caption.
QAccessibleInterface* GroupBoxFactory(const QString&, QObject* object) {
  if (auto* box = qobject_cast<QGroupBox*>(object); box && box->accessibleName().isEmpty())
    return new GroupBoxAccessible(box);
  return nullptr;
}

}  // namespace

void SetGroupCaption(QGroupBox* box, const QString& caption) {
  // A function-local static is initialised once, so the factory is installed with the first
  // caption set.
  static const bool factory = [] {
    QAccessible::installFactory(&GroupBoxFactory);
    return true;
  }();
  Q_UNUSED(factory);
  box->setTitle(TranslatedCaption(caption));
}

TaskEdit::TaskEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
}

bool TaskEdit::event(QEvent* event) {
  // Read-only, the box would let a window's shortcut take Ctrl+V from it.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy)) {
      // Accepting the override makes Qt deliver the key as an ordinary key press, which
      // keyPressEvent() then reports as a request to paste or copy.
      key->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

// Reported keys return without reaching QLineEdit, so the box changes nothing by itself; the owner
// answers the signals.
void TaskEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    Q_EMIT PasteRequested();
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    Q_EMIT CopyRequested();
    return;
  }
  if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
    Q_EMIT BackspacePressed();
    return;
  }
  const QString text = event->text();
  // Alt+A can carry the text "a", which must not count as typing. Shift is left out of the mask,
  // so capitals still pass.
  const bool chord =
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
  // Enter, Tab and Escape carry control characters, which isPrint() rejects. The empty test must
  // come first, because front() needs a character.
  if (!chord && !text.isEmpty() && text.front().isPrint()) {
    Q_EMIT Typed(text);
    return;
  }
  QLineEdit::keyPressEvent(event);  // moving and selecting
}

// The actions are lent to the menu, not owned by it, so deleting the menu leaves them ready for
// the next one.
QMenu* TaskEdit::MakeMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->addActions(menuActions_);
  return menu;
}

void TaskEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = MakeMenu(this);
  // popup() returns at once, so the menu has to outlive this call and deletes itself when it
  // closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TaskEdit::mouseReleaseEvent(QMouseEvent* event) {
  // QLineEdit finishes the selection first, so a listener reads its final extent.
  QLineEdit::mouseReleaseEvent(event);
  Q_EMIT MouseReleased();
}

void TaskEdit::focusInEvent(QFocusEvent* event) {
  // The selection is noted before the base class can replace it. With nothing selected
  // selectionStart() is -1, and the select-all that Tab brings is undone below.
  const int start = selectionStart();
  const qsizetype length = selectedText().size();
  QLineEdit::focusInEvent(event);  // selects all on Tab
  if (start >= 0 && length > 0)
    setSelection(start, static_cast<int>(length));
  else
    deselect();
}

void TaskEdit::focusOutEvent(QFocusEvent* event) {
  const int start = selectionStart();
  const qsizetype length = selectedText().size();
  QLineEdit::focusOutEvent(event);  // drops the selection
  if (start >= 0 && length > 0) setSelection(start, static_cast<int>(length));
}

// Builds an empty list and installs its accessibility factory with the first list made.
ResultListBox::ResultListBox(QWidget* parent) : QAbstractScrollArea(parent) {
  static const bool factory = [] {
    QAccessible::installFactory(&ResultListAccessible::Factory);
    return true;
  }();
  Q_UNUSED(factory);
  setFocusPolicy(Qt::StrongFocus);
  setBackgroundRole(QPalette::Base);
  viewport()->setBackgroundRole(QPalette::Base);
  // The vertical bar counts rows and the horizontal one pixels, so one step is a line down or 8
  // pixels sideways.
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(8);
  UpdateScrollBars();
}

// Whole rows that fit: 100 pixels at 13 a line give 7. At least 1 is returned, so that paging
// still moves in a very low window.
int ResultListBox::VisibleRows() const {
  return std::max(1, viewport()->height() / lineHeight_);
}

void ResultListBox::UpdateScrollBars() {
  scrollBarsStale_ = false;
  // The highest value puts the last line at the bottom: 20 lines with 7 visible give 0 to 13, and
  // row 13 at the top shows rows 13 to 19.
  verticalScrollBar()->setRange(0, std::max(0, count() - VisibleRows()));
  verticalScrollBar()->setPageStep(VisibleRows());
  // The 4 extra pixels hold the 2 pixels paintEvent() leaves before the text and as many after it.
  horizontalScrollBar()->setRange(0, std::max(0, widest_ + 4 - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void ResultListBox::Changed() {
  ++revision_;
  if (QAccessible::isActive()) {  // nothing is built for a reader that is not there
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
  }
}

void ResultListBox::setLineHeight(int pixels) {
  // Rows are found by dividing by this height, so it is kept at 1 or more.
  lineHeight_ = std::max(1, pixels);
  UpdateScrollBars();
  viewport()->update();
}

void ResultListBox::InsertLine(int row, const QString& line) {
  row = std::clamp(row, 0, count());
  // Row 0 appends to the vector and moves nothing. With a, b, c stored (c on top), row 1 inserts
  // at index 2, giving a, b, new, c: the new line is second from the top.
  lines_.insert(
      lines_.begin() + static_cast<std::ptrdiff_t>(lines_.size() - static_cast<std::size_t>(row)),
      line);
  // A current row of -1 stays -1, since `row` has been clamped to 0 or more.
  if (current_ >= row) ++current_;  // the selection stays with its line
  Changed();
  // A list that cannot be painted now (Run mode) sets its scroll bars when it next is or when a
  // key asks to show a line: setting them lays the scroll area out again, for every line.
  if (updatesEnabled())
    UpdateScrollBars();
  else
    scrollBarsStale_ = true;
  viewport()->update();
}

void ResultListBox::SyncScrollBars() {
  if (scrollBarsStale_) UpdateScrollBars();
}

void ResultListBox::clear() {
  lines_.clear();
  current_ = -1;
  // The width is forgotten with the lines, or the horizontal range would still fit text that is
  // gone.
  widest_ = 0;
  Changed();
  UpdateScrollBars();
  viewport()->update();
}

int ResultListBox::RowAt(const QPoint& point) const {
  if (!viewport()->rect().contains(point)) return -1;
  // With row 5 at the top and lines of 13 pixels, a point at y 30 lies on row 5 + 2 = 7. Below the
  // last line the answer is -1.
  const int row = verticalScrollBar()->value() + point.y() / lineHeight_;
  return row < count() ? row : -1;
}

QRect ResultListBox::LineRect(int row) const {
  return {0, (row - verticalScrollBar()->value()) * lineHeight_, viewport()->width(), lineHeight_};
}

void ResultListBox::MoveToTop(int row) {
  if (row <= 0 || row >= count()) return;
  const auto from = lines_.begin() + static_cast<std::ptrdiff_t>(Index(row));
  // The line goes to the back of the vector, which is the top of the list. For a, b, c, d stored,
  // row 2 is b, and the result is a, c, d, b.
  std::rotate(from, from + 1, lines_.end());
  if (current_ == row)
    current_ = 0;
  else if (current_ >= 0 && current_ < row)
    ++current_;
  Changed();
  viewport()->update();
}

void ResultListBox::setCurrentRow(int row) {
  // A row outside the list clears the selection, so -1 is the way to deselect.
  current_ = row >= 0 && row < count() ? row : -1;
  if (current_ >= 0) ShowRow(current_);
  Changed();
  viewport()->update();
  if (current_ >= 0 && QAccessible::isActive()) {
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(current_);
    QAccessible::updateAccessibility(&selection);
    // A reader is told of a new focus item only while the list has the focus; otherwise its
    // attention would be pulled from another control.
    if (hasFocus()) {
      QAccessibleEvent focus(this, QAccessible::Focus);
      focus.setChild(current_);
      QAccessible::updateAccessibility(&focus);
    }
  }
}

void ResultListBox::ShowRow(int row) {
  // setValue() clamps to the range, so a stale range could stop short of the row. The scroll is
  // the smallest that shows it: with 7 rows visible from 0, row 9 sets the bar to 3.
  SyncScrollBars();
  QScrollBar* bar = verticalScrollBar();
  if (row < bar->value())
    bar->setValue(row);
  else if (row >= bar->value() + VisibleRows())
    bar->setValue(row - VisibleRows() + 1);
}

void ResultListBox::paintEvent(QPaintEvent*) {
  SyncScrollBars();
  QPainter p(viewport());
  const int first = verticalScrollBar()->value();
  // One row beyond the whole ones covers a line cut off at the bottom. For an empty list this is
  // -1, and neither loop runs.
  const int last = std::min(count() - 1, first + VisibleRows());
  const int dx = -horizontalScrollBar()->value();
  const QPalette& pal = palette();
  // Widths are measured as lines come into view: measuring every line as it arrives would cost
  // more than the search step that made it.
  int widest = widest_;
  for (int row = first; row <= last; ++row)
    widest = std::max(widest, fontMetrics().horizontalAdvance(text(row)));
  // The width grows as wider lines are painted and falls back only in clear(), so the bars are set
  // again just when a new widest line appears.
  if (widest != widest_) {
    widest_ = widest;
    UpdateScrollBars();
  }
  for (int row = first; row <= last; ++row) {
    const QRect r = LineRect(row);
    const bool selected = row == current_;
    if (selected) p.fillRect(r, pal.brush(QPalette::Highlight));
    p.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    p.drawText(r.adjusted(2 + dx, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               text(row));
    if (selected && hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = r;
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
  }
}

void ResultListBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void ResultListBox::mousePressEvent(QMouseEvent* event) {
  const int row = RowAt(event->position().toPoint());
  // A press with another button, or below the last line, keeps the selection.
  if (row >= 0 && event->button() == Qt::LeftButton) setCurrentRow(row);
}

void ResultListBox::mouseReleaseEvent(QMouseEvent* event) {
  // The flag is read and cleared in one step, so one double click swallows one release.
  if (std::exchange(swallowRelease_, false)) return;
  Q_EMIT MouseReleased(event->button(), event->position().toPoint());
}

void ResultListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // The first click brought its line to the top, so the point no longer shows it; the current
  // line is the one clicked, and the release of this click must not move another one up.
  if (event->button() != Qt::LeftButton || current_ < 0) return;
  // Set before the signal, because a slot that runs its own event loop could let the release
  // arrive before the emit returns.
  swallowRelease_ = true;
  Q_EMIT LineActivated(current_);
}

void ResultListBox::CopyLine(int row) const {
  if (row < 0) row = current_;
  // This test also covers having no current line, and a row from a menu that the list has since
  // been cleared under.
  if (row >= 0 && row < count()) QGuiApplication::clipboard()->setText(text(row));
}

void ResultListBox::CopyAllLines() const {
  QStringList all;
  for (int row = 0; row < count(); ++row) all << text(row);
  // Lines are joined from the top down, newest first. An empty list leaves the clipboard as it
  // was.
  if (!all.isEmpty()) QGuiApplication::clipboard()->setText(all.join(QLatin1Char('\n')));
}

void ResultListBox::AddMenuAction(QAction* action) {
  menuActions_ << action;
}

QMenu* ResultListBox::MakeMenu(int row, QWidget* parent) {
  auto* menu = new QMenu(parent);
  // The row is settled when the menu is built, so selecting another line later does not change
  // which row is copied.
  const int line = row >= 0 ? row : current_;
  QAction* one = menu->addAction(tr("Copy line"), this, [this, line] { CopyLine(line); });
  one->setEnabled(line >= 0 && line < count());
  QAction* all = menu->addAction(tr("Copy all lines"), this, [this] { CopyAllLines(); });
  all->setEnabled(count() > 0);
  if (!menuActions_.isEmpty()) {
    menu->addSeparator();
    menu->addActions(menuActions_);
  }
  return menu;
}

void ResultListBox::contextMenuEvent(QContextMenuEvent* event) {
  // The line under the pointer is copied, but neither selected nor moved. A mouse's menu comes
  // through the viewport, in its coordinates.
  const int row = event->reason() == QContextMenuEvent::Mouse ? RowAt(event->pos()) : -1;
  QMenu* menu = MakeMenu(row, this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void ResultListBox::keyPressEvent(QKeyEvent* event) {
  SyncScrollBars();
  if (event->matches(QKeySequence::Copy)) {
    CopyLine(-1);
    return;
  }
  const int rows = count();
  // An empty list handles no movement keys itself and leaves them to the base class.
  if (rows == 0) return QAbstractScrollArea::keyPressEvent(event);
  // With no current line this is -1: Down and Up both give row 0, and Page Down with 7 visible
  // rows gives row 6.
  int row = current_;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is consumed even when no line is current.
      if (row >= 0) Q_EMIT LineActivated(row);
      return;
    case Qt::Key_Up:
      row = std::max(0, row - 1);
      break;
    case Qt::Key_Down:
      row = std::min(rows - 1, row + 1);
      break;
    case Qt::Key_PageUp:
      row = std::max(0, row - VisibleRows());
      break;
    case Qt::Key_PageDown:
      row = std::min(rows - 1, row + VisibleRows());
      break;
    case Qt::Key_Home:
      row = 0;
      break;
    case Qt::Key_End:
      row = rows - 1;
      break;
    default:
      return QAbstractScrollArea::keyPressEvent(event);
  }
  setCurrentRow(row);
}

}  // namespace velkor
