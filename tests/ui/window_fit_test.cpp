// Every text of the windows shown whole, and no control over a neighbour, at the desktop's
// default font and at a larger one.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "ui/about_window.h"
#include "ui/controls.h"
#include "ui/progress_window.h"
#include "ui/scale.h"

using namespace velkor;
using namespace velkor::testing;

class WindowFitTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();
  void everyTextFits_data();
  void everyTextFits();
  void largerFontLargerScale();
  void startSizeFitsTheScreen();

 private:
  QFont desktop_;
};

namespace {

// The controls of the design: everything that has a name of its own.
bool Designed(const QWidget* w) {
  static const QRegularExpression names(
      QStringLiteral("^(Panel|GroupBox|Label|Button|CheckBox|ComboBox|ListBox|Edit|Palette|"
                     "Splitter|Image|ProgressBar)\\d+$"));
  return names.match(w->objectName()).hasMatch();
}

QString Shown(QString text) {
  return text.remove(QLatin1Char('&'));
}

// A line edit shows `text` whole when, with the cursor behind its end, the first character is
// still at the left edge and the end of the text is before the right edge.
bool ShowsWhole(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->end(false);
  edit->grab();  // the scroll offset is worked out while painting
  const int y = edit->height() / 2;
  const QRect room = edit->contentsRect().marginsRemoved(edit->textMargins());
  return edit->cursorPositionAt(QPoint(room.left() + 1, y)) == 0 &&
         edit->cursorPositionAt(QPoint(room.right() - 1, y)) == text.size();
}

QRect PushButtonRoom(QPushButton* b) {
  QStyleOptionButton o;
  o.initFrom(b);
  o.rect = b->rect();
  return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
}

QRect CheckBoxRoom(QCheckBox* c) {
  QStyleOptionButton o;
  o.initFrom(c);
  o.rect = c->rect();
  o.text = c->text();
  return c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
}

QRect GroupCaption(QGroupBox* g) {
  QStyleOptionGroupBox o;
  o.initFrom(g);
  o.rect = g->rect();
  o.text = g->title();
  o.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  return g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
}

// The names of the designed controls under `root` whose text is cut.
QStringList CutTexts(QWidget* root) {
  QStringList out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!Designed(w) || w->window() != root) continue;
    const QFontMetrics fm = w->fontMetrics();
    auto fits = [&fm](const QString& text, const QRect& room) {
      return fm.horizontalAdvance(Shown(text)) <= room.width() && fm.height() <= room.height();
    };
    bool ok = true;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      ok = !label->pixmap().isNull() || fits(label->text(), label->contentsRect());
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      ok = fits(check->text(), CheckBoxRoom(check));
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      ok = fits(button->text(), PushButtonRoom(button));
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      const QRect caption = GroupCaption(group);
      ok = group->rect().contains(caption) &&
           fm.horizontalAdvance(Shown(group->title().trimmed())) <= caption.width();
      for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ok = ok && (!Designed(child) || !child->geometry().intersects(caption));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      const QString value = combo->currentText();
      QStringList texts{value};
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
      for (const QString& t : texts) ok = ok && ShowsWhole(combo->lineEdit(), t);
      combo->setEditText(value);
    }
    if (!ok) out << w->objectName();
  }
  return out;
}

// Pairs of designed sibling controls whose rectangles share a pixel.
QStringList Overlaps(QWidget* root) {
  QStringList out;
  QList<QWidget*> parents{root};
  parents += root->findChildren<QWidget*>();
  for (QWidget* parent : parents) {
    QList<QWidget*> kids;
    for (QWidget* k : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (Designed(k) && !k->isHidden() && !k->isWindow()) kids << k;
    for (int i = 0; i < kids.size(); ++i)
      for (int j = i + 1; j < kids.size(); ++j)
        if (kids[i]->geometry().intersects(kids[j]->geometry()))
          out << kids[i]->objectName() + QLatin1Char('/') + kids[j]->objectName();
  }
  return out;
}

QString WholeDeckTask(const TForm1& form) {
  QString task;
  for (int i = 1; i <= 36; ++i) task += PaletteAt(form, i)->text() + QLatin1Char(' ');
  return task;
}

}  // namespace

void WindowFitTest::init() {
  desktop_ = QApplication::font();
}

void WindowFitTest::cleanup() {
  QApplication::setFont(desktop_);
}

void WindowFitTest::everyTextFits_data() {
  QTest::addColumn<int>("pointSize");  // 0: the font Qt gives
  QTest::newRow("default font") << 0;
  QTest::newRow("12 pt") << 12;
}

void WindowFitTest::everyTextFits() {
  QFETCH(int, pointSize);
  if (pointSize > 0) {
    QFont font = desktop_;
    font.setPointSize(pointSize);
    QApplication::setFont(font);
  }
  Window w;
  auto* edit1 = Control<TaskEdit>(w, "Edit1");
  auto* form2 = Control<TForm2>(w, "Form2");
  auto* form3 = Control<TForm3>(w, "Form3");
  const double f = w->Scale();
  QVERIFY(f >= 1.0);
  QCOMPARE(w->font(), QApplication::font());
  // The smallest factor: one step less leaves something cut.
  if (f > 1.0) QVERIFY(!w->FitsAt(f - kScaleStep));
  QVERIFY(w->FitsAt(f));
  // At its designed size, whatever room the screen has.
  w->setMinimumSize(0, 0);
  w->resize(Scaled(QSize(619, 381), f));
  QCoreApplication::processEvents();

  QCOMPARE(CutTexts(w.form.get()), QStringList());
  QCOMPARE(Overlaps(w.form.get()), QStringList());
  // Texts wider than designed ask for a little more than the lines' height, not for a window
  // twice that size, as a caption placed on a frame line would.
  const int fontHeight = w->fontMetrics().height();
  const double byLines =
      SmallestScale([&](double g) { return fontHeight <= Scaled(ResultListBox::kLineHeight, g); });
  QVERIFY2(f <= 1.3 * byLines,
           qPrintable(QStringLiteral("%1 for lines at %2").arg(f).arg(byLines)));
  // "Power transit is" stands inside the frame of "Filtering threshold", not on its line, and
  // its combo boxes inside its own frame.
  auto* groupBox9 = Control<QGroupBox>(w, "GroupBox9");
  auto* groupBox7 = Control<QGroupBox>(w, "GroupBox7");
  const QRect inside9 = GroupBoxPart(groupBox9, QStyle::SC_GroupBoxContents);
  const QRect caption7 =
      GroupBoxPart(groupBox7, QStyle::SC_GroupBoxLabel).translated(groupBox7->pos());
  QVERIFY2(inside9.contains(caption7), qPrintable(QStringLiteral("caption at %1..%2, inside %3..%4")
                                                      .arg(caption7.top())
                                                      .arg(caption7.bottom())
                                                      .arg(inside9.top())
                                                      .arg(inside9.bottom())));
  const QRect inside7 = GroupBoxPart(groupBox7, QStyle::SC_GroupBoxContents);
  for (const char* name : {"ComboBox5", "ComboBox6"})
    QVERIFY2(inside7.contains(Control<QComboBox>(w, name)->geometry()), name);
  // Result lines and pop-up items are as tall as the font needs.
  const int lineHeight = w->fontMetrics().height();
  for (ResultListBox* list :
       {Control<ResultListBox>(w, "ListBox1"), Control<ResultListBox>(w, "ListBox2"),
        Control<ResultListBox>(w, "ListBox3")})
    QVERIFY(list->lineHeight() >= lineHeight);
  for (QComboBox* box : {Control<QComboBox>(w, "ComboBox1"), Control<QComboBox>(w, "ComboBox2"),
                         Control<QComboBox>(w, "ComboBox3"), Control<QComboBox>(w, "ComboBox5")}) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    for (int row = 0; row < box->count(); ++row) {
      const QRect item = view->visualRect(view->model()->index(row, 0));
      QVERIFY2(item.height() >= lineHeight &&
                   item.width() >= view->fontMetrics().horizontalAdvance(box->itemText(row)),
               qPrintable(box->objectName() + QLatin1Char(' ') + box->itemText(row)));
    }
    box->hidePopup();
  }
  // A whole task of 36 cards in either notation, in the task box.
  const QString ru = WholeDeckTask(*w.form);
  Control<QComboBox>(w, "ComboBox9")->setEditText(QStringLiteral("En"));
  const QString en = WholeDeckTask(*w.form);
  QVERIFY(ShowsWhole(edit1, ru));
  QVERIFY(ShowsWhole(edit1, en));
  // The progress window and the About window at the same scale.
  QCOMPARE(form2->Scale(), f);
  QCOMPARE(form3->Scale(), f);
  QCOMPARE(CutTexts(form3), QStringList());
  QCOMPARE(Overlaps(form3), QStringList());
  QProgressBar* bar = Control<QProgressBar>(*form2, "ProgressBar1");
  bar->setRange(0, 1);
  bar->setValue(1);
  QVERIFY(bar->fontMetrics().horizontalAdvance(bar->text()) < bar->width());
  QVERIFY(bar->fontMetrics().height() <= bar->height());
}

void WindowFitTest::largerFontLargerScale() {
  Window normal;
  QFont font = desktop_;
  font.setPointSize(12);
  QApplication::setFont(font);
  Window larger;
  qInfo("scale %g at %g pt, %g at 12 pt", normal->Scale(), desktop_.pointSizeF(), larger->Scale());
  QVERIFY2(larger->Scale() > normal->Scale(), qPrintable(QStringLiteral("%1 at 12 pt, %2 at %3 pt")
                                                             .arg(larger->Scale())
                                                             .arg(normal->Scale())
                                                             .arg(desktop_.pointSizeF())));
}

void WindowFitTest::startSizeFitsTheScreen() {
  // A font so large that the designed size outgrows any screen.
  QFont font = desktop_;
  font.setPointSize(30);
  QApplication::setFont(font);
  Window w;
  const QSize room = w->screen()->availableGeometry().size();
  QVERIFY(Scaled(QSize(619, 381), w->Scale()).width() > room.width());
  QVERIFY(w->width() <= room.width());
  QVERIFY(w->height() <= room.height());
  QVERIFY(w->minimumWidth() <= room.width());
}

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
