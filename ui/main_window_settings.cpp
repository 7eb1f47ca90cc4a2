// The power-transit value box, the notation switch, task files and the About window.
#include <QComboBox>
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

const QString kTaskFileName = QStringLiteral("*.vkt");
const QString kTaskFileSuffix = QStringLiteral("vkt");

// Kinds and notation names are compared exactly, so read them without loss.
std::string Exact(const QComboBox* box) {
  return box->currentText().toStdString();
}

}  // namespace

void TForm1::ComboBox5Change() {
  const auto state = ComboBox6ForKind(Exact(ComboBox5), calculator_.Tables().Ranks(),
                                      calculator_.Tables().Suits());
  if (!state) return;
  if (state->items) {
    ComboBox6->clear();
    for (const std::string& item : *state->items) ComboBox6->addItem(FromCp1251(item));
  }
  ComboBox6->setEnabled(state->enabled);
  ComboBox6->setEditText(FromCp1251(state->text));
}

void TForm1::ComboBox9Change() {
  std::string value = ToCp1251(ComboBox6->currentText());
  const Notation target = NotationOfText(Exact(ComboBox9));
  const NotationMapping mapping = MappingTo(target);
  calculator_.SetNotation(target);
  RestartFull();  // also when the task reads the same in both, as "** " does
  editor_.SetTask(TranslateTask(editor_.Task(), mapping));
  if (ComboBox6->isEnabled()) value = TranslatePowerTransitValue(value, mapping);
  PaletteCount_ = 0;
  BuildPalette(false);
  ComboBox5Change();
  ComboBox6->setEditText(FromCp1251(value));
}

void TForm1::Button4Click() {
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  QString failure;
  const QString name = dialogs_.SaveFileName(this, kTaskFileName, kTaskFileSuffix);
  if (!name.isEmpty()) {
    try {
      WriteTaskFile(name, editor_.Task());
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
  QString failure;
  const QString name = dialogs_.OpenFileName(this, kTaskFileName, kTaskFileSuffix);
  std::optional<std::string> firstLine;
  if (!name.isEmpty()) {
    try {
      firstLine = ReadTaskForOpen(name);
    } catch (const std::exception& e) {
      failure = ErrorMessage(e);  // before the task is touched
    }
  }
  if (firstLine) {
    const TaskLine line = ParseTaskLine(*firstLine);
    if (line.notation) {
      {
        const QSignalBlocker quiet(ComboBox9);  // the switch runs once, below
        ComboBox9->setEditText(FromCp1251(NotationText(*line.notation)));
      }
      ComboBox9Change();
    }
    editor_.ClearTask();
    // Laying out the whole text at every code would make a long file take minutes.
    holdEdit1_ = true;
    for (const CardCode code : line.codes)
      if (const int index = editor_.FindButton(code); index != 0) editor_.AddTaskCard(index);
    holdEdit1_ = false;
    Edit1->setText(FromCp1251(editor_.Task()));
    calculator_.TaskChanged();
    MirrorPalette();
  }
  Button3->setEnabled(true);
  Button4->setEnabled(true);
  if (!failure.isNull()) ShowError(failure);
}

void TForm1::Button8Click() {
  ShowGuide();
}

}  // namespace velkor
