// The result lists: clearing, and the click that brings the lines of one result to the top.
#include <QGroupBox>

#include "search/settings.h"
#include "ui/codec.h"
#include "ui/controls.h"
#include "ui/main_window.h"

namespace velkor {

void TForm1::Button6Click() {
  session_.ClearResults();
}

void TForm1::RefreshCaptions() {
  // A step that fails after listing a result leaves its captions behind the lists.
  const std::int64_t tried = session_.TriedCount();
  SetGroupCaption(GroupBox3, FromCp1251(CaptionText(Caption::GroupBox3, ListBox1->count(), tried)));
  SetGroupCaption(GroupBox4, FromCp1251(CaptionText(Caption::GroupBox4, ListBox2->count(), tried)));
  SetGroupCaption(GroupBox5, FromCp1251(CaptionText(Caption::GroupBox5, ListBox3->count(), tried)));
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
