#include "ui/controls.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace velkor {

void SetGroupCaption(QGroupBox* box, const QString& caption) {
  box->setTitle(caption);
  box->setAccessibleName(QString(caption).replace(QLatin1String("&&"), QLatin1String("&")));
}

TaskEdit::TaskEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
}

void TaskEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  Q_EMIT mouseReleased();
}

void TaskEdit::focusInEvent(QFocusEvent* event) {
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

ResultListBox::ResultListBox(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setBackgroundRole(QPalette::Base);
  viewport()->setBackgroundRole(QPalette::Base);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(8);
  UpdateScrollBars();
}

int ResultListBox::VisibleRows() const {
  return std::max(1, viewport()->height() / lineHeight_);
}

void ResultListBox::UpdateScrollBars() {
  verticalScrollBar()->setRange(0, std::max(0, count() - VisibleRows()));
  verticalScrollBar()->setPageStep(VisibleRows());
  horizontalScrollBar()->setRange(0, std::max(0, widest_ + 4 - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void ResultListBox::setLineHeight(int pixels) {
  lineHeight_ = std::max(1, pixels);
  UpdateScrollBars();
  viewport()->update();
}

void ResultListBox::insertLine(int row, const QString& line) {
  row = std::clamp(row, 0, count());
  lines_.insert(
      lines_.begin() + static_cast<std::ptrdiff_t>(lines_.size() - static_cast<std::size_t>(row)),
      line);
  if (current_ >= row) ++current_;  // the selection stays with its line
  UpdateScrollBars();
  viewport()->update();
}

void ResultListBox::clear() {
  lines_.clear();
  current_ = -1;
  widest_ = 0;
  UpdateScrollBars();
  viewport()->update();
}

int ResultListBox::RowAt(const QPoint& point) const {
  if (!viewport()->rect().contains(point)) return -1;
  const int row = verticalScrollBar()->value() + point.y() / lineHeight_;
  return row < count() ? row : -1;
}

QRect ResultListBox::LineRect(int row) const {
  return {0, (row - verticalScrollBar()->value()) * lineHeight_, viewport()->width(), lineHeight_};
}

void ResultListBox::MoveToTop(int row) {
  if (row <= 0 || row >= count()) return;
  const auto from = lines_.begin() + static_cast<std::ptrdiff_t>(Index(row));
  std::rotate(from, from + 1, lines_.end());
  if (current_ == row)
    current_ = 0;
  else if (current_ >= 0 && current_ < row)
    ++current_;
  viewport()->update();
}

void ResultListBox::setCurrentRow(int row) {
  current_ = row >= 0 && row < count() ? row : -1;
  if (current_ >= 0) ShowRow(current_);
  viewport()->update();
}

void ResultListBox::ShowRow(int row) {
  QScrollBar* bar = verticalScrollBar();
  if (row < bar->value())
    bar->setValue(row);
  else if (row >= bar->value() + VisibleRows())
    bar->setValue(row - VisibleRows() + 1);
}

void ResultListBox::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const int first = verticalScrollBar()->value();
  const int last = std::min(count() - 1, first + VisibleRows());
  const int dx = -horizontalScrollBar()->value();
  const QPalette& pal = palette();
  // Widths are measured as lines come into view: measuring every line as it arrives would cost
  // more than the search step that made it.
  int widest = widest_;
  for (int row = first; row <= last; ++row)
    widest = std::max(widest, fontMetrics().horizontalAdvance(text(row)));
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
  if (row >= 0 && event->button() == Qt::LeftButton) setCurrentRow(row);
}

void ResultListBox::mouseReleaseEvent(QMouseEvent* event) {
  Q_EMIT mouseReleased(event->button(), event->position().toPoint());
}

void ResultListBox::keyPressEvent(QKeyEvent* event) {
  const int rows = count();
  if (rows == 0) return QAbstractScrollArea::keyPressEvent(event);
  int row = current_;
  switch (event->key()) {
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
