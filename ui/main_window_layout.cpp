// The controls of the main window at their designed places, one function per area.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <limits>

#include "engine/version.h"
#include "search/settings.h"
#include "ui/about_window.h"
#include "ui/codec.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/placement.h"
#include "ui/progress_window.h"
#include "ui/scale.h"
#include "ui/texts.h"

namespace velkor {
namespace {

// The client area at 96 dpi.
constexpr QSize kClientSize(619, 381);
constexpr int kPanel1Height = 193;
constexpr QMargins kBevel(1, 1, 1, 1);
// Aligned children of a group box stay below its caption and inside its frame.
constexpr QMargins kGroupInset(2, 15, 2, 2);
constexpr int kComboHeight = 21;
constexpr int kSplitterWidth = 3;
constexpr int kGroupBox3Height = 84;
constexpr int kGroupBox5Width = 290;

template <typename T>
T* Make(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title) {
  auto* g = Make<QGroupBox>(parent, name);
  SetGroupCaption(g, title);
  return g;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = Make<QPushButton>(parent, name);
  b->setText(Translated(caption));
  b->setAutoDefault(false);
  return b;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
  auto* l = Make<QLabel>(parent, name);
  l->setText(Translated(caption));
  return l;
}

// Every combo box is editable, takes typed text as it is, and never adds it to its items. Its
// name, items and initial text come from the settings table.
QComboBox* MakeCombo(QWidget* parent, const SettingInfo& setting) {
  auto* c = Make<QComboBox>(parent, setting.control);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setCompleter(nullptr);
  for (const std::string& item : setting.items) {
    c->addItem(FromCp1251(item));
    // The values stay as the filters and velkor-cli read them; what each means, in words.
    const QString hint = ItemHint(item);
    if (!hint.isEmpty()) c->setItemData(c->count() - 1, hint, Qt::ToolTipRole);
  }
  c->setEditText(FromCp1251(setting.initial));
  return c;
}

// The label in front of a setting's box.
QLabel* MakeLabel(QWidget* parent, const char* name, const SettingInfo& setting) {
  return MakeLabel(parent, name, setting.label);
}

QCheckBox* MakeCheck(QWidget* parent, Check check) {
  const CheckInfo& info = InfoOf(check);
  auto* c = Make<QCheckBox>(parent, info.control);
  c->setText(Translated(FromCp1251(info.text)));
  c->setChecked(info.initial);
  return c;
}

QGroupBox* MakeResultGroup(QWidget* parent, const char* name, Caption caption) {
  return MakeGroup(parent, name, FromCp1251(CaptionText(caption, 0, 0)));
}

// Labels are one line high in the design; the text must fit before the control beside it.
constexpr int kLabelHeight = 13;
QRect LabelBox(int left, int top, int rightNeighbour) {
  return {left, top, rightNeighbour - left, kLabelHeight};
}

// Palette geometry: cards in rows of a suit, rank wildcards below them, suit wildcards to the
// right, then "??" and "**".
QRect PalettePlace(int index) {
  constexpr int kWidth = 24, kHeight = 16;
  auto place = [](int left, int top) { return QRect(left, top, kWidth, kHeight); };
  if (IsCardButton(index)) {
    const int r = (index - 1) % kRankCount, s = (index - 1) / kRankCount;
    return place(8 + 24 * r, 16 + 20 * s);
  }
  if (index < kFirstSuitWildcard) return place(8 + 24 * (index - kFirstRankWildcard), 112);
  if (index < kAnyCardButton) return place(252, 16 + 20 * (index - kFirstSuitWildcard));
  return index == kAnyCardButton ? place(232, 104) : place(256, 104);
}

}  // namespace

Placement* TForm1::Layout(QWidget* container, QSize designed, QMargins inset) {
  auto* p = new Placement(container, designed, inset);
  placements_.push_back(p);
  return p;
}

QRect TForm1::PaletteRect(int index) const {
  // Designed in the window's client area; the buttons live in "Cards".
  const QPoint origin = GroupBox1->mapTo(this, QPoint(0, 0));
  return Scaled(PalettePlace(index), scale_).translated(-origin);
}

void TForm1::ApplyScale(double f) {
  scale_ = f;
  resize(Scaled(kClientSize, f));
  for (Placement* p : placements_) {
    p->SetScale(f);
    p->Apply();
  }
  const int handle = Scaled(kSplitterWidth, f);
  for (QSplitter* s : {Splitter1, Splitter2}) s->setHandleWidth(handle);
  const int top = Scaled(kGroupBox3Height, f), right = Scaled(kGroupBox5Width, f);
  Splitter1->setSizes({top, Splitter1->height() - top - handle});
  Splitter2->setSizes({Splitter2->width() - right - handle, right});
  for (Placement* p : placements_) p->Apply();  // the splitters have sized their holders
  for (ResultListBox* list : {ListBox1, ListBox2, ListBox3})
    list->setLineHeight(Scaled(ResultListBox::kLineHeight, f));
  for (int i = 1; i <= PaletteCount_; ++i) Palette_[i]->setGeometry(PaletteRect(i));
}

bool TForm1::WholeTaskFits() const {
  // The widest task of 36 cards: every card of one notation.
  int widest = 0;
  for (const Notation n : {Notation::Ru, Notation::En}) {
    QString task;
    for (const CardCode& c : TablesFor(n).DeckTemplate())
      task += FromCp1251(std::string_view(c.data(), c.size())) + QLatin1Char(' ');
    widest = std::max(widest, Edit1->fontMetrics().horizontalAdvance(task));
  }
  const int frame = Edit1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Edit1);
  constexpr int kTextMargin = 2;  // a line edit's own, around its text
  return widest + 2 * (frame + kTextMargin) + 1 <= Edit1->width() &&
         Edit1->fontMetrics().height() + 2 * (frame + 1) <= Edit1->height();
}

bool TForm1::FitsAt(double f) {
  ApplyScale(f);
  // The result lists' lines and the combo boxes' pop-up items are one designed line high.
  return Misfits(this).isEmpty() &&
         fontMetrics().height() <= Scaled(ResultListBox::kLineHeight, f) && WholeTaskFits() &&
         Form2->FitsAt(f) && Form3->FitsAt(f);
}

void TForm1::createPanels() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(tr("Velkor calculator v%1").arg(QLatin1String(kVersion)));
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);

  Panel1 = Make<QFrame>(this, "Panel1");
  Panel2 = Make<QFrame>(this, "Panel2");
  for (QFrame* p : {Panel1, Panel2}) p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* form = Layout(this, kClientSize, {});
  form->Stick(Panel1, Align::Top, kPanel1Height);
  form->Stick(Panel2, Align::Client);
  form->Apply();

  GroupBox1 = MakeGroup(Panel1, "GroupBox1", QStringLiteral("Cards"));
  GroupBox2 = MakeGroup(Panel1, "GroupBox2", QStringLiteral("Task (L=0/36)"));
  GroupBox6 = MakeGroup(Panel1, "GroupBox6", QStringLiteral("Settings && Controls"));
  auto* top = Layout(Panel1, {kClientSize.width(), kPanel1Height}, kBevel);
  top->Stick(GroupBox1, Align::Left, 288);
  top->Stick(GroupBox2, Align::Bottom, 56);
  top->Stick(GroupBox6, Align::Client);
  top->Apply();
}

void TForm1::createTaskGroup() {
  QGroupBox* g = GroupBox2;
  auto* place = Layout(g, {617, 56}, kGroupInset);
  Edit1 = Make<TaskEdit>(g, "Edit1");
  Edit1->setMaxLength(std::numeric_limits<int>::max());  // a task file may hold a long task
  place->Place(Edit1, {7, 13, 602, 21}, kAnchorLeft | kAnchorTop | kAnchorRight);
  Button1 = MakeButton(g, "Button1", "delete selected");
  Button1->setEnabled(false);
  place->Place(Button1, {7, 39, 85, 14});
  Button4 = MakeButton(g, "Button4", "Save");
  place->Place(Button4, {124, 39, 46, 14});
  Button3 = MakeButton(g, "Button3", "Open");
  place->Place(Button3, {202, 39, 46, 14});
  Button2 = MakeButton(g, "Button2", "step");
  Button2->setEnabled(false);
  place->Place(Button2, {364, 38, 45, 14});
  Button5 = MakeButton(g, "Button5", "Run");
  Button5->setEnabled(false);
  place->Place(Button5, {436, 35, 45, 20});
  Button7 = MakeButton(g, "Button7", "Clear Task");
  place->Place(Button7, {538, 39, 72, 14}, kAnchorRight | kAnchorBottom);
  place->Apply();
}

void TForm1::createSettings() {
  QGroupBox* g = GroupBox6;
  auto* place = Layout(g, {329, 135}, kGroupInset);
  Label7 = MakeLabel(g, "Label7", GmSetting());
  place->Place(Label7, LabelBox(4, 19, 25));
  ComboBox7 = MakeCombo(g, GmSetting());
  place->Place(ComboBox7, {25, 16, 65, kComboHeight});
  Label8 = MakeLabel(g, "Label8", InfoOf(Setting::ComboBox8));
  place->Place(Label8, LabelBox(96, 19, 116));
  ComboBox8 = MakeCombo(g, InfoOf(Setting::ComboBox8));
  place->Place(ComboBox8, {116, 16, 49, kComboHeight});
  Label5 = MakeLabel(g, "Label5", DefsSetting());
  place->Place(Label5, LabelBox(172, 19, 200));
  ComboBox9 = MakeCombo(g, DefsSetting());
  place->Place(ComboBox9, {200, 16, 41, kComboHeight});
  Button8 = MakeButton(g, "Button8", "Help");
  place->Place(Button8, {272, 15, 51, 21}, kAnchorTop | kAnchorRight);

  GroupBox9 = MakeGroup(g, "GroupBox9", QStringLiteral("Filtering threshold "));
  place->Place(GroupBox9, {2, 40, 191, 93});
  place->Apply();

  QGroupBox* f = GroupBox9;
  auto* filter = Layout(f, {191, 93}, {});
  Label1 = MakeLabel(f, "Label1", InfoOf(Setting::ComboBox1));
  filter->Place(Label1, LabelBox(4, 19, 40));
  ComboBox1 = MakeCombo(f, InfoOf(Setting::ComboBox1));
  filter->Place(ComboBox1, {40, 16, 53, kComboHeight});
  Label4 = MakeLabel(f, "Label4", InfoOf(Setting::ComboBox4));
  filter->Place(Label4, LabelBox(4, 41, 40));
  ComboBox4 = MakeCombo(f, InfoOf(Setting::ComboBox4));
  filter->Place(ComboBox4, {40, 38, 53, kComboHeight});
  Label2 = MakeLabel(f, "Label2", InfoOf(Setting::ComboBox3));
  filter->Place(Label2, LabelBox(4, 63, 40));
  ComboBox3 = MakeCombo(f, InfoOf(Setting::ComboBox3));
  filter->Place(ComboBox3, {40, 60, 53, kComboHeight});

  GroupBox7 = MakeGroup(f, "GroupBox7", FromCp1251(InfoOf(Setting::ComboBox5).label));
  filter->Place(GroupBox7, {96, 8, 89, 73}, kAnchorTopLeft | kInsideFrame);
  auto* power = Layout(GroupBox7, {89, 73}, {});
  ComboBox5 = MakeCombo(GroupBox7, InfoOf(Setting::ComboBox5));
  power->Place(ComboBox5, {8, 16, 73, kComboHeight});
  ComboBox6 = MakeCombo(GroupBox7, InfoOf(Setting::ComboBox6));
  ComboBox6->setEnabled(false);
  power->Place(ComboBox6, {8, 44, 73, kComboHeight});
}

void TForm1::createResults() {
  Splitter1 = Make<QSplitter>(Panel2, "Splitter1");
  Splitter1->setOrientation(Qt::Vertical);
  auto* panel = Layout(Panel2, {617 + 2, 188}, kBevel);
  panel->Stick(Splitter1, Align::Client);
  panel->Apply();

  // Each box sits in a plain holder: a new caption after every step then asks nothing of the
  // splitter, whose relayout would measure every caption again.
  auto holder = [](QSplitter* splitter) {
    auto* h = new QWidget(splitter);
    splitter->addWidget(h);
    return h;
  };
  QWidget* holder3 = holder(Splitter1);
  Splitter2 = Make<QSplitter>(Splitter1, "Splitter2");
  Splitter2->setOrientation(Qt::Horizontal);
  QWidget* holder4 = holder(Splitter2);
  QWidget* holder5 = holder(Splitter2);
  GroupBox3 = MakeResultGroup(holder3, "GroupBox3", Caption::GroupBox3);
  GroupBox4 = MakeResultGroup(holder4, "GroupBox4", Caption::GroupBox4);
  GroupBox5 = MakeResultGroup(holder5, "GroupBox5", Caption::GroupBox5);
  for (QGroupBox* box : {GroupBox3, GroupBox4, GroupBox5}) {
    auto* fill = Layout(box->parentWidget(), {}, {});
    fill->Stick(box, Align::Client);
  }
  for (QSplitter* s : {Splitter1, Splitter2}) {
    s->setChildrenCollapsible(false);
    s->setStretchFactor(0, s == Splitter1 ? 0 : 1);
    s->setStretchFactor(1, s == Splitter1 ? 1 : 0);
  }

  QGroupBox* g = GroupBox3;
  auto* place = Layout(g, {617, 84}, kGroupInset);
  ListBox1 = Make<ResultListBox>(g, "ListBox1");
  // The list takes the room that the box gains from Splitter1.
  place->Place(ListBox1, {2, 15, 613, 44}, kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom);
  CheckBox3 = MakeCheck(g, Check::CheckBox3);
  place->Place(CheckBox3, {9, 63, 94 - 9, 17}, kAnchorLeft | kAnchorBottom);
  ComboBox2 = MakeCombo(g, InfoOf(Setting::ComboBox2));
  place->Place(ComboBox2, {94, 60, 59, kComboHeight}, kAnchorLeft | kAnchorBottom);
  Label3 = MakeLabel(g, "Label3", "Autosave:");
  place->Place(Label3, LabelBox(346, 64, 399), kAnchorRight | kAnchorBottom);
  CheckBox1 = MakeCheck(g, Check::CheckBox1);
  place->Place(CheckBox1, {399, 65, 439 - 399, 17}, kAnchorRight | kAnchorBottom);
  CheckBox2 = MakeCheck(g, Check::CheckBox2);
  place->Place(CheckBox2, {439, 65, 538 - 439 - 4, 17}, kAnchorRight | kAnchorBottom);
  Button6 = MakeButton(g, "Button6", "Clear Results");
  place->Place(Button6, {538, 66, 72, 14}, kAnchorRight | kAnchorBottom);

  for (auto [box, list, name] : {std::tuple{GroupBox4, &ListBox2, "ListBox2"},
                                 std::tuple{GroupBox5, &ListBox3, "ListBox3"}}) {
    *list = Make<ResultListBox>(box, name);
    auto* fill = Layout(box, {}, kGroupInset);
    fill->Stick(*list, Align::Client);
    fill->Apply();
  }

  // Steps follow each other as soon as the event loop has handled what came in between: a wait
  // of a whole millisecond after each step would leave the search idle most of the time.
  Timer1 = Make<QTimer>(this, "Timer1");
  Timer1->setInterval(0);
  resultsRefresh_ = Make<QTimer>(this, "ResultsRefresh");  // its pace is set in Run mode
}

void TForm1::BuildPalette(bool create) {
  editor_.SetNotation(session_.Tables());
  PaletteCount_ = 0;
  QFont bold = font();
  bold.setBold(true);
  for (int i = 1; i <= kPaletteCount; ++i) {
    ++PaletteCount_;
    if (create) {
      Palette_[i] = new QPushButton(GroupBox1);
      Palette_[i]->setObjectName(QStringLiteral("Palette%1").arg(i));
      Palette_[i]->setAutoDefault(false);
      Palette_[i]->setFocusPolicy(Qt::TabFocus);
      connect(Palette_[i], &QPushButton::clicked, this,
              [this, i] { RecordEdit([this, i] { AddTaskCard(Palette_[i]); }); });
    }
    QPushButton* b = Palette_[i];
    b->setGeometry(PaletteRect(i));
    b->setEnabled(true);
    b->setVisible(true);
    b->raise();
    const CardCode c = editor_.ButtonCaption(i);
    b->setText(FromCp1251(std::string_view(c.data(), c.size())));
    if (IsCardButton(i)) b->setFont(bold);
  }
}

}  // namespace velkor
