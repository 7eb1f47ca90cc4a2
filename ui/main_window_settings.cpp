// The power-transit value box, the notation switch, task files and the About window.
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSignalBlocker>

#include "editing/power_transit.h"
#include "editing/task_line.h"
#include "editing/translate.h"
#include "ui/about_window.h"
#include "ui/codec.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/task_file.h"

namespace velkor {
namespace {

const QString kTaskFileSuffix = QStringLiteral("vkt");

// Kinds and notation names are compared exactly, so read them without loss.
std::string Exact(const QComboBox* box) {
  return box->currentText().toStdString();
}

}  // namespace

// When ComboBox6ForKind gives no result, ComboBox6 stays exactly as it is. Otherwise its list is
// replaced just when the result carries items, while the enabled state and the text are set either
// way.
void TForm1::ComboBox5Change() {
  const auto state =
      ComboBox6ForKind(Exact(ComboBox5), session_.Tables().Ranks(), session_.Tables().Suits());
  if (!state) return;
  if (state->items) {
    ComboBox6->clear();
    for (const std::string& item : *state->items) ComboBox6->addItem(FromCp1251(item));
  }
  ComboBox6->setEnabled(state->enabled);
  // Comes after the refill: Qt selects the first item added to an empty combo box, which would
  // overwrite a text set earlier.
  ComboBox6->setEditText(FromCp1251(state->text));
}

void TForm1::ComboBox9Change() {
  // Read before anything changes, because ComboBox5Change below can replace the text of ComboBox6.
  // The last line puts this value back, translated if the box was enabled.
  std::string value = ToCp1251(ComboBox6->currentText());
  const Notation target = NotationOfText(Exact(ComboBox9));
  const NotationMapping mapping = MappingTo(target);
  session_.SetNotation(target);
  RestartFull();  // also when the task reads the same in both, as "** " does
  editor_.SetTask(TranslateTask(editor_.Task(), mapping));
  if (ComboBox6->isEnabled()) value = TranslatePowerTransitValue(value, mapping);
  PaletteCount_ = 0;
  BuildPalette(false);
  ComboBox5Change();
  ComboBox6->setEditText(FromCp1251(value));
}

void TForm1::Button4Click() {
  // Both file buttons stay disabled while the dialog is open and return before a failure is shown.
  // An empty name writes nothing.
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  QString failure;
  const QString name = dialogs_.SaveFileName(this, TaskDialogName(), kTaskFileSuffix);
  if (!name.isEmpty()) {
    try {
      WriteTaskFile(name, editor_.Task());
      TaskFileUsed(name);
    } catch (const std::exception& e) {
      failure = ErrorMessage(e);
    }
  }
  Button3->setEnabled(true);
  Button4->setEnabled(true);
  if (!failure.isNull()) ShowError(failure);
}

void TForm1::Button3Click() {
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  const QString name = dialogs_.OpenFileName(this, TaskDialogName(), kTaskFileSuffix);
  Button3->setEnabled(true);
  Button4->setEnabled(true);
  // Passing false means that a file found missing is passed over silently; OpenTaskFile passes
  // true and gets an error shown.
  if (!name.isEmpty()) OpenTask(name, false);
}

void TForm1::OpenTaskFile(const QString& name) {
  OpenTask(name, true);
}

void TForm1::OpenTask(const QString& name, bool missingIsError) {
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  QString failure, note;
  std::optional<std::string> firstLine;
  try {
    firstLine = ReadTaskForOpen(name);
  } catch (const std::exception& e) {
    failure = ErrorMessage(e);  // before the task is touched
  }
  // A missing file arrives here as no line and no exception; a read error has already set failure
  // and keeps its own message.
  if (!firstLine && failure.isNull() && missingIsError)
    failure = TaskFileError(name, tr("does not exist")).Message();
  if (firstLine) {
    TaskFileUsed(name);
    const TaskLine line = ParseTaskLine(*firstLine);
    std::vector<std::string> left;
    // left is read right after this call, so RecordEdit must have run the lambda by then.
    RecordEdit([&] { left = ReplayTask(line); });
    if (!left.empty())
      note = LeftOutMessage(QLatin1Char('"') + QDir::toNativeSeparators(name) + QLatin1Char('"'),
                            left);
  }
  Button3->setEnabled(true);
  Button4->setEnabled(true);
  // At most one of the two messages shows: failure can be set just when no line was read, note
  // just when one was.
  if (!failure.isNull()) ShowError(failure);
  if (!note.isNull()) dialogs_.ShowMessage(this, note);
}

void TForm1::Button8Click() {
  ShowGuide();
}

}  // namespace velkor
