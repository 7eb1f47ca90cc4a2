// The window by keyboard: shortcuts, the order of Tab, tooltips, and a mark on a threshold box
// whose text is not a whole number.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "search/settings.h"
#include "search/whole_number.h"
#include "ui/codec.h"
#include "ui/controls.h"
#include "ui/main_window.h"

namespace velkor {
namespace {

// Light red behind the text, dark red text: seen at once, and the box keeps its size.
void MarkNotWholeNumber(QComboBox* box, bool mark) {
  QLineEdit* edit = box->lineEdit();
  if (edit == nullptr) return;
  if (!mark) {
    edit->setPalette(QPalette());
    box->setProperty("notWholeNumber", false);
    return;
  }
  QPalette red = edit->palette();
  red.setColor(QPalette::Base, QColor(255, 214, 214));
  red.setColor(QPalette::Text, QColor(160, 0, 0));
  edit->setPalette(red);
  box->setProperty("notWholeNumber", true);
}

}  // namespace

QShortcut* TForm1::BindKey(QPushButton* button, const QKeySequence& key,
                           Qt::ShortcutContext context) {
  // A shortcut of the window's own, not the button's: QAbstractButton::setText replaces a
  // button's shortcut with its caption's mnemonic, so F9 would be lost at "Stop".
  auto* shortcut = new QShortcut(key, this);
  shortcut->setObjectName(button->objectName() + QStringLiteral("Key"));
  shortcut->setContext(context);
  shortcut->setAutoRepeat(false);  // a held key is one click, not a Run and Stop per repeat
  connect(shortcut, &QShortcut::activated, button, [button] {
    if (button->isEnabled()) button->click();
  });
  return shortcut;
}

void TForm1::createKeyboard() {
  // Keys that belong to a button do nothing while the button is locked. F9 reaches Run / Stop
  // from the statistics window too.
  BindKey(Button3, QKeySequence::Open);
  BindKey(Button4, QKeySequence::Save);
  BindKey(Button8, QKeySequence::HelpContents);
  BindKey(Button2, QKeySequence(Qt::Key_F5));
  BindKey(Button5, QKeySequence(Qt::Key_F9), Qt::ApplicationShortcut);
  stopKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  stopKey_->setEnabled(false);  // only in Run mode
  connect(stopKey_, &QShortcut::activated, this, [this] {
    if (Running_) Button5Click();
  });
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  connect(quit, &QShortcut::activated, this, &QWidget::close);

  // Reading order: the palette, the task and its buttons, the settings, the results.
  QList<QWidget*> order;
  for (int i = 1; i <= PaletteCount_; ++i) order << Palette_[i];
  order << Edit1 << Button1 << Button4 << Button3 << Button2 << Button5 << Button7;
  order << ComboBox7 << ComboBox8 << ComboBox9 << Button8 << ComboBox1 << ComboBox4 << ComboBox3
        << ComboBox5 << ComboBox6;
  order << ListBox1 << CheckBox3 << ComboBox2 << CheckBox1 << CheckBox2 << Button6 << ListBox2
        << ListBox3;
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  auto tip = [](QWidget* w, const QString& text) { w->setToolTip(text); };
  for (int i = 1; i <= PaletteCount_; ++i)
    tip(Palette_[i], i == kGapButton          ? tr("Append a gap: any run of cards")
                     : i == kAnyCardButton    ? tr("Append any card")
                     : IsCardButton(i)        ? tr("Append this card to the task")
                     : i < kFirstSuitWildcard ? tr("Append any card of this rank")
                                              : tr("Append any card of this suit"));
  tip(Edit1, tr("The task; type codes or paste a task (Ctrl+V) here, Backspace takes back the "
                "last card; select codes with the mouse to delete them"));
  tip(Button1, tr("Delete the selected codes from the task"));
  tip(Button4, tr("Save the task to a file (Ctrl+S)"));
  tip(Button3, tr("Open a task file (Ctrl+O); right-click for the recent tasks"));
  tip(Button2, tr("Run one search step (F5)"));
  tip(Button5, tr("Search step after step until Stop (F9; Esc stops)"));
  tip(Button7, tr("Empty the task"));
  // The mode that a step will use: "Full" exactly, anything else deals at random.
  auto gmTip = [this](const QString& mode) {
    ComboBox7->setToolTip(mode.toStdString() == kFullGm
                              ? tr("How chains are made: every chain of the task, once")
                              : tr("How chains are made: at random"));
  };
  gmTip(ComboBox7->currentText());
  connect(ComboBox7, &QComboBox::currentTextChanged, this, gmTip);
  tip(ComboBox8, tr("One block layout for the run, or a new one every step"));
  tip(ComboBox9, tr("Card notation: Ru or En"));
  tip(Button8, tr("The user's guide (F1)"));
  tip(ComboBox1, tr("Keep results with at most this many fold segments"));
  tip(ComboBox4, tr("Keep results whose longest fold run is at least this"));
  tip(ComboBox3, tr("Keep results with at least this CSI mark"));
  tip(ComboBox5, tr("Kind of power-transit condition"));
  tip(ComboBox6, tr("The power-transit card or position"));
  tip(ListBox1, tr("Chain of every result; click a line to bring its result up (Ctrl+C copies)"));
  tip(ListBox2, tr("Folds of every result; click a line to bring its result up (Ctrl+C copies)"));
  tip(ListBox3, tr("Folds of the results that pass the filters (Ctrl+C copies)"));
  tip(CheckBox3, tr("Clear the results when the deal count passes the number"));
  tip(ComboBox2, tr("Deal count at which the results are cleared"));
  tip(CheckBox1, tr("Append every result to vkrs_a.log and vkrf_a.log"));
  tip(CheckBox2, tr("Append the results that pass to vkrs_f.log and vkrf_f.log"));
  tip(Button6, tr("Empty the result lists and restart the counts"));
  tip(Label3, tr("Which results are written to the log files"));

  // The text is read only when a step uses it; the mark shows a wrong one as it is typed.
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox4, ComboBox6})
    connect(box, &QComboBox::editTextChanged, this, &TForm1::MarkThresholds);
  connect(ComboBox5, &QComboBox::editTextChanged, this, &TForm1::MarkThresholds);
}

void TForm1::MarkThresholds() {
  auto whole = [](const QComboBox* box) {
    return ParseWholeNumber(ToCp1251(box->currentText())).has_value();
  };
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox4}) MarkNotWholeNumber(box, !whole(box));
  const bool position =
      PowerTransitKindOf(ComboBox5->currentText().toStdString()) == PowerTransitKind::Position;
  MarkNotWholeNumber(ComboBox6, position && !whole(ComboBox6));
}

}  // namespace velkor
