// The result lists: clearing, and the click that brings the lines of one result to the top.
#include <QGroupBox>

#include "ui/controls.h"
#include "ui/main_window.h"

namespace velkor {

void TForm1::Button6Click() {
  search_.ClearResults();
}

void TForm1::RefreshCaptions() {
  // A step that fails after listing a result leaves its captions behind the lists.
  SetGroupCaption(
      GroupBox3,
      QStringLiteral("Results / CN : %1 / %2").arg(ListBox1->count()).arg(search_.TriedCount()));
  SetGroupCaption(GroupBox4, QStringLiteral("RFs : %1").arg(ListBox2->count()));
  SetGroupCaption(GroupBox5, QStringLiteral("filtered RFs : %1").arg(ListBox3->count()));
}

void TForm1::ListBox1MouseUp(Qt::MouseButton button, int x, int y) {
  ListBoxMouseUp(ListBox1, ListBox2, ListBox3, button, {x, y});
}

void TForm1::ListBox2MouseUp(Qt::MouseButton button, int x, int y) {
  ListBoxMouseUp(ListBox2, ListBox1, ListBox3, button, {x, y});
}

void TForm1::ListBox3MouseUp(Qt::MouseButton button, int x, int y) {
  ListBoxMouseUp(ListBox3, ListBox1, ListBox2, button, {x, y});
}

void TForm1::ListBoxMouseUp(ResultListBox* clicked, ResultListBox* first, ResultListBox* second,
                            Qt::MouseButton button, QPoint point) {
  if (clicked->count() == 0 || button != Qt::LeftButton) return;
  const int row = clicked->RowAt(point);
  if (row < 0) return;
  // "12." and not "1.": the prefix ends with the full stop.
  const QString line = clicked->text(row);
  const qsizetype dot = line.indexOf(QLatin1Char('.'));
  const QString prefix = dot < 0 ? line : line.left(dot + 1);
  clicked->MoveToTop(row);
  clicked->setCurrentRow(0);
  for (ResultListBox* other : {first, second}) {
    for (int r = 0; r < other->count(); ++r) {
      if (other->text(r).startsWith(prefix)) {
        other->MoveToTop(r);
        break;
      }
    }
  }
}

}  // namespace velkor
