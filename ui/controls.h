#pragma once
// The two controls whose events the window needs beyond what Qt's own widgets report.
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <vector>

class QAction;
class QGroupBox;
class QMenu;

namespace velkor {

// A group box's caption, which is also its name for screen readers.
void SetGroupCaption(QGroupBox* box, const QString& caption);

// The task box: read-only, selectable with the mouse, reporting the release of a mouse button.
// It keeps its selection when it loses the focus, so that "delete selected" still finds it, and
// never selects the whole task on being focused. Its text changes only through the window: typed
// characters, Backspace, Ctrl+V and Ctrl+C are reported, and its context menu holds the actions
// the window gives it.
class TaskEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TaskEdit(QWidget* parent = nullptr);
  void SetMenuActions(const QList<QAction*>& actions) { menuActions_ = actions; }
  // The context menu; the caller shows it.
  QMenu* MakeMenu(QWidget* parent);

 Q_SIGNALS:
  void MouseReleased();
  void Typed(const QString& text);
  void BackspacePressed();
  void PasteRequested();
  void CopyRequested();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QList<QAction*> menuActions_;
};

// A result list: single lines of one height, newest at the top, one selected at most. It keeps
// its lines oldest first, so that a line goes in at the top in constant time and only the lines in
// view are laid out and painted: the search inserts a line after every result, thousands of times
// between two clearings. It reports the released button and the point in its client area.
class ResultListBox : public QAbstractScrollArea {
  Q_OBJECT
  Q_PROPERTY(int count READ count)

 public:
  static constexpr int kLineHeight = 13;  // as designed, before scaling

  explicit ResultListBox(QWidget* parent = nullptr);

  int count() const { return static_cast<int>(lines_.size()); }
  // Line `row`, counted from the top (0).
  const QString& text(int row) const { return lines_[Index(row)]; }
  void InsertLine(int row, const QString& line);
  void clear();
  // Sets the scroll bars for lines inserted while the list could not be painted; called before
  // the lists are painted again.
  void SyncScrollBars();
  // The row of the line under a point of the client area, or -1.
  int RowAt(const QPoint& point) const;
  // Where line `row` lies in the client area.
  QRect LineRect(int row) const;
  void MoveToTop(int row);
  int currentRow() const { return current_; }
  void setCurrentRow(int row);
  int lineHeight() const { return lineHeight_; }
  void setLineHeight(int pixels);
  // Counts every change of the lines or of the current line; screen-reader items of an older
  // revision are stale.
  int Revision() const { return revision_; }

  // "Copy line" (the line at `row`, or the current one when `row` is -1) and "Copy all lines",
  // then the actions added with AddMenuAction. The caller shows it.
  QMenu* MakeMenu(int row, QWidget* parent);
  void AddMenuAction(QAction* action);
  void CopyLine(int row) const;
  void CopyAllLines() const;

 Q_SIGNALS:
  void MouseReleased(Qt::MouseButton button, const QPoint& point);
  // A double click on a line, or Enter on the current one.
  void LineActivated(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Changed();
  std::size_t Index(int row) const { return lines_.size() - 1 - static_cast<std::size_t>(row); }
  int VisibleRows() const;
  void UpdateScrollBars();
  void ShowRow(int row);

  std::vector<QString> lines_;  // oldest first: row 0 is the last element
  int current_ = -1;
  int widest_ = 0;  // pixels of the widest line painted so far
  int lineHeight_ = kLineHeight;
  int revision_ = 0;
  bool scrollBarsStale_ = false;  // lines came in while it could not be painted
  bool swallowRelease_ = false;   // the release that ends a double click
  QList<QAction*> menuActions_;   // added with AddMenuAction, after the copy actions
};

}  // namespace velkor
