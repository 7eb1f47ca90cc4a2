/*
 * Carries a search step's requests to the main window's widgets and back. Settings leave as
 * Windows-1251 bytes and result lines come in as such bytes, so text is converted here at the
 * border. Lines enter their lists at once, but captions set in Run mode are only noted in
 * deferred_, for whoever calls TakeDeferredCaptions to act on.
 */
#include "ui/window_front_end.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "ui/codec.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"

namespace velkor {

// May return null, so callers must check, as WindowFrontEnd::Text does.
QComboBox* TForm1::SettingBox(Setting s) const {
  switch (s) {
    case Setting::Edit1:
      return nullptr;  // the task box is the editor's
    case Setting::ComboBox1:
      return ComboBox1;
    case Setting::ComboBox2:
      return ComboBox2;
    case Setting::ComboBox3:
      return ComboBox3;
    case Setting::ComboBox4:
      return ComboBox4;
    case Setting::ComboBox5:
      return ComboBox5;
    case Setting::ComboBox6:
      return ComboBox6;
    case Setting::ComboBox8:
      return ComboBox8;
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new setting is not handled.
  return nullptr;
}

std::string WindowFrontEnd::Text(Setting s) const {
  if (s == Setting::Edit1) return form_.Editor().Task();  // the bytes that Edit1 shows
  const QComboBox* box = form_.SettingBox(s);
  return box == nullptr ? std::string() : ToCp1251(box->currentText());
}

bool WindowFrontEnd::Ticked(Check c) const {
  switch (c) {
    case Check::CheckBox1:
      return form_.CheckBox1->isChecked();
    case Check::CheckBox2:
      return form_.CheckBox2->isChecked();
    case Check::CheckBox3:
      return form_.CheckBox3->isChecked();
  }
  return false;
}

bool WindowFrontEnd::SavedEnabledComboBox6() const {
  return form_.SavedEnabledOf(form_.ComboBox6);
}

ResultListBox* WindowFrontEnd::List(ResultList list) const {
  switch (list) {
    case ResultList::ListBox1:
      return form_.ListBox1;
    case ResultList::ListBox2:
      return form_.ListBox2;
    case ResultList::ListBox3:
      return form_.ListBox3;
  }
  return form_.ListBox1;
}

// Row 0 puts the newest line on top.
void WindowFrontEnd::InsertLine(ResultList list, const std::string& line) {
  List(list)->InsertLine(0, FromCp1251(line));
}

int WindowFrontEnd::LineCount(ResultList list) const {
  return List(list)->count();
}

void WindowFrontEnd::SetCaption(Caption c, const std::string& text) {
  // A caption counts the lines of its list and CN, which the refresh reads again.
  if (form_.Running()) {
    // The text itself is dropped, not queued: only the fact that a caption was due survives.
    deferred_ = true;
    return;
  }
  // Whatever is neither GroupBox3 nor GroupBox4 lands in GroupBox5, so a new Caption value needs
  // its own branch.
  QGroupBox* box = c == Caption::GroupBox3   ? form_.GroupBox3
                   : c == Caption::GroupBox4 ? form_.GroupBox4
                                             : form_.GroupBox5;
  SetGroupCaption(box, FromCp1251(text));
}

void WindowFrontEnd::ClearLists() {
  form_.ListBox1->clear();
  form_.ListBox2->clear();
  form_.ListBox3->clear();
}

Progress& WindowFrontEnd::BuildProgress() {
  return *form_.Form2;
}

}  // namespace velkor
