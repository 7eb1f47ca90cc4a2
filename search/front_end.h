#pragma once
// What a search step reads from and shows in its front end, as plain values. The window adapts
// it to its controls; the command line and the tests adapt it to variables. Texts are
// Windows-1251 bytes, as the engine holds them.
#include <string>

#include "engine/progress.h"

namespace velkor {

// Controls whose text the step reads, at the moment of use.
enum class Setting {
  Edit1,      // the task
  ComboBox1,  // "L(F) <="
  ComboBox2,  // CN threshold of the automatic clearing
  ComboBox3,  // "CSI >="
  ComboBox4,  // "EFL>="
  ComboBox5,  // "Power transit is" kind
  ComboBox6,  // power-transit value
  ComboBox8,  // "RV:"
};

// Check boxes whose ticked state the step reads.
enum class Check {
  CheckBox1,  // "all"
  CheckBox2,  // "filtered"
  CheckBox3,  // "Clear at CN >"
};

enum class ResultList { ListBox1, ListBox2, ListBox3 };
enum class Caption { GroupBox3, GroupBox4, GroupBox5 };

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual std::string Text(Setting s) const = 0;
  virtual bool Ticked(Check c) const = 0;
  // Enabled state of ComboBox6 when the controls were last locked (SavedEnabled).
  virtual bool SavedEnabledComboBox6() const = 0;
  // Inserts a line at index 0 of a result list.
  virtual void InsertLine(ResultList list, const std::string& line) = 0;
  virtual int LineCount(ResultList list) const = 0;
  virtual void SetCaption(Caption c, const std::string& text) = 0;
  // Removes every line of ListBox1, then ListBox2, then ListBox3.
  virtual void ClearLists() = 0;
  // The progress window of the build of the layouts.
  virtual Progress& BuildProgress() = 0;
};

}  // namespace velkor
