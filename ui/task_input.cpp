// The task as text: paste and copy, typing codes, and undo and redo of every edit.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolTip>

#include "editing/task_line.h"
#include "editing/task_replay.h"
#include "editing/translate.h"
#include "ui/codec.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace velkor {
namespace {

// Names in one message at most this many codes; the rest are counted.
constexpr qsizetype kNamedAtMost = 12;
// A text that holds no task is quoted up to this many characters.
constexpr qsizetype kQuotedAtMost = 60;

QString Joined(const std::vector<std::string>& left) {
  QStringList names;
  for (const std::string& code : left) {
    if (names.size() == kNamedAtMost) break;
    names << FromCp1251(code);
  }
  QString text = names.join(QStringLiteral(", "));
  if (static_cast<qsizetype>(left.size()) > kNamedAtMost)
    text += TForm1::tr(" and %n more", nullptr, static_cast<int>(left.size()) - kNamedAtMost);
  return text;
}

// The rank X is a Latin letter in both notations; a Russian keyboard gives the Cyrillic one.
QChar LatinX(QChar ch) {
  return ch == QChar(0x0425) || ch == QChar(0x0445) ? QLatin1Char('X') : ch;
}

// The first line that holds more than blanks, with every kind of blank made a space and every X
// Latin, and the number of such lines after it.
std::pair<QString, int> FirstLine(const QString& text) {
  QString first;
  int more = 0;
  for (QString line : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
    for (QChar& ch : line) ch = ch.isSpace() ? QLatin1Char(' ') : LatinX(ch);
    if (line.trimmed().isEmpty()) continue;
    if (first.isNull())
      first = line;
    else
      ++more;
  }
  return {first, more};
}

}  // namespace

void TForm1::createTaskInput() {
  auto action = [this](const char* name, const QString& text, const QKeySequence& keys) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetShortcut);  // shown in the menu; the keys are handled below
    return a;
  };
  QAction* copy = action("CopyTask", tr("Copy task"), QKeySequence::Copy);
  QAction* paste = action("PasteTask", tr("Paste task"), QKeySequence::Paste);
  undoAction_ = action("UndoTask", tr("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoAction_ = action("RedoTask", tr("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  connect(copy, &QAction::triggered, this, &TForm1::CopyTask);
  connect(paste, &QAction::triggered, this, &TForm1::PasteTask);
  connect(undoAction_, &QAction::triggered, this, &TForm1::UndoEdit);
  connect(redoAction_, &QAction::triggered, this, &TForm1::RedoEdit);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  Edit1->SetMenuActions({copy, paste, separator, undoAction_, redoAction_});
  RefreshUndo();

  connect(Edit1, &TaskEdit::CopyRequested, this, &TForm1::CopyTask);
  connect(Edit1, &TaskEdit::PasteRequested, this, &TForm1::PasteTask);
  connect(Edit1, &TaskEdit::Typed, this, &TForm1::TypeIntoTask);
  connect(Edit1, &TaskEdit::BackspacePressed, this, &TForm1::TakeBackLastCard);
  // Paste, undo and redo work wherever the focus is but in an editable box, which keeps its own.
  auto* pasteKey = new QShortcut(QKeySequence::Paste, this);
  connect(pasteKey, &QShortcut::activated, this, &TForm1::PasteTask);
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Z)}) {
    auto* key = new QShortcut(keys, this);
    connect(key, &QShortcut::activated, this, &TForm1::UndoEdit);
  }
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
    auto* key = new QShortcut(keys, this);
    connect(key, &QShortcut::activated, this, &TForm1::RedoEdit);
  }
}

bool TForm1::TaskEditable() const {
  return Edit1->isEnabled();  // locked with the other controls around a search step
}

void TForm1::RecordEdit(const std::function<void()>& edit) {
  const TaskSnapshot before = editor_.Snapshot();
  edit();
  if (editor_.Snapshot() != before) history_.Record(before);
  RefreshUndo();
}

void TForm1::RefreshUndo() {
  undoAction_->setEnabled(history_.CanUndo());
  redoAction_->setEnabled(history_.CanRedo());
}

void TForm1::RestoreSnapshot(const TaskSnapshot& snapshot) {
  editor_.Restore(snapshot);
  MirrorPalette();
  RefreshUndo();
}

void TForm1::UndoEdit() {
  if (!TaskEditable()) return;
  if (const auto back = history_.Undo(editor_.Snapshot())) RestoreSnapshot(*back);
}

void TForm1::RedoEdit() {
  if (!TaskEditable()) return;
  if (const auto again = history_.Redo(editor_.Snapshot())) RestoreSnapshot(*again);
}

void TForm1::CopyTask() {
  const QString text = Edit1->hasSelectedText() ? Edit1->selectedText() : Edit1->text();
  QGuiApplication::clipboard()->setText(text);
}

void TForm1::PasteTask() {
  if (!TaskEditable()) return;
  const auto [first, more] = FirstLine(QGuiApplication::clipboard()->text());
  if (first.isNull()) {
    dialogs_.ShowError(this, tr("The clipboard holds no text to paste as a task."));
    return;
  }
  const TaskLine line = ParseTaskLine(ToCp1251(first));
  const Notation target = line.notation.value_or(session_.Tables().NotationId());
  if (!HoldsAPaletteCode(line, TablesFor(target))) {
    const QString quoted =
        first.size() > kQuotedAtMost ? first.left(kQuotedAtMost) + QChar(0x2026) : first;
    dialogs_.ShowError(
        this, tr("The pasted text holds no task in either notation: \"%1\"").arg(quoted.trimmed()));
    return;
  }
  std::vector<std::string> left;
  RecordEdit([&] { left = ReplayTask(line); });
  QStringList notes;
  if (!left.empty()) notes << LeftOutMessage(tr("the pasted text"), left);
  if (more > 0)
    notes << tr("Only the first line was read; %n more line(s) were left out.", nullptr, more);
  if (!notes.isEmpty()) dialogs_.ShowMessage(this, notes.join(QLatin1Char('\n')));
}

QString TForm1::LeftOutMessage(const QString& source, const std::vector<std::string>& left) const {
  return tr("Left out of %1, as no card or wildcard of the %2 notation: %3")
      .arg(source, FromCp1251(NotationText(session_.Tables().NotationId())), Joined(left));
}

std::vector<std::string> TForm1::ReplayTask(const TaskLine& line) {
  if (line.notation) {
    {
      const QSignalBlocker quiet(ComboBox9);  // the switch runs once, below
      ComboBox9->setEditText(FromCp1251(NotationText(*line.notation)));
    }
    ComboBox9Change();
  }
  // Laying out the whole text at every code would make a long task take minutes.
  holdEdit1_ = true;
  std::vector<std::string> left = ReplayTaskLine(editor_, line);
  holdEdit1_ = false;
  Edit1->setText(FromCp1251(editor_.Task()));
  session_.TaskChanged();
  MirrorPalette();
  return left;
}

void TForm1::TypeIntoTask(const QString& text) {
  if (!TaskEditable()) return;
  for (const QChar ch : text) {
    if (ch == QLatin1Char(' ')) {
      typed_.clear();
      continue;
    }
    // Ranks are capitals and digits, suits small letters, whatever the keyboard gave.
    typed_ += typed_.isEmpty() ? LatinX(ch.toUpper()) : ch.toLower();
    if (typed_.size() < 2) {
      const std::string first = ToCp1251(typed_);
      bool starts = false;
      for (int i = 1; i <= PaletteCount_; ++i) starts |= editor_.ButtonCaption(i)[0] == first[0];
      if (!starts) {
        typed_.clear();
        QApplication::beep();
        continue;
      }
      // The half-typed code shows where the next card goes.
      const int end = Edit1->fontMetrics().horizontalAdvance(Edit1->text());
      QToolTip::showText(Edit1->mapToGlobal(QPoint(end, Edit1->height())),
                         tr("%1\u2026 and then the second character of the code").arg(typed_),
                         Edit1);
      continue;
    }
    QToolTip::hideText();
    const std::string code = ToCp1251(typed_);
    typed_.clear();
    const int index = editor_.FindButton({code[0], code[1]});
    if (index == 0 || !Palette_[index]->isEnabled()) {
      QApplication::beep();  // as a click on a disabled button: nothing
      continue;
    }
    RecordEdit([&] { AddTaskCard(Palette_[index]); });
  }
}

void TForm1::TakeBackLastCard() {
  if (!TaskEditable()) return;
  if (!typed_.isEmpty()) {
    typed_.clear();
    QToolTip::hideText();
    return;
  }
  const auto size = static_cast<int>(editor_.Task().size());
  if (size < 3) return;
  // The last slot's code, through the same rules as "delete selected".
  RecordEdit([&] {
    if (editor_.DeleteSelected(size - 2, 2)) MirrorPalette();
  });
}

}  // namespace velkor
