#include "ui/window_front_end.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "ui/codec.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"

namespace velkor {

std::string WindowFrontEnd::Text(Setting s) const {
  const QComboBox* box = nullptr;
  switch (s) {
    case Setting::Edit1:
      return form_.Editor().Task();  // the bytes that Edit1 shows
    case Setting::ComboBox1:
      box = form_.ComboBox1;
      break;
    case Setting::ComboBox2:
      box = form_.ComboBox2;
      break;
    case Setting::ComboBox3:
      box = form_.ComboBox3;
      break;
    case Setting::ComboBox4:
      box = form_.ComboBox4;
      break;
    case Setting::ComboBox5:
      box = form_.ComboBox5;
      break;
    case Setting::ComboBox6:
      box = form_.ComboBox6;
      break;
    case Setting::ComboBox8:
      box = form_.ComboBox8;
      break;
  }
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

void WindowFrontEnd::InsertLine(ResultList list, const std::string& line) {
  List(list)->InsertLine(0, FromCp1251(line));
}

int WindowFrontEnd::LineCount(ResultList list) const {
  return List(list)->count();
}

void WindowFrontEnd::SetCaption(Caption c, const std::string& text) {
  // A caption counts the lines of its list and CN, which the refresh reads again.
  if (form_.Running()) {
    deferred_ = true;
    return;
  }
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
