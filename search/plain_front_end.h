#pragma once
// A front end of plain values: the window's controls as variables with their initial texts and
// states, for programs and tests that search without a window.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/progress.h"
#include "search/front_end.h"

namespace velkor {

class PlainFrontEnd : public FrontEnd {
 public:
  // keepLines: hold the lines themselves; otherwise only count them.
  explicit PlainFrontEnd(bool keepLines = true) : keepLines_(keepLines) {}

  std::map<Setting, std::string> texts{
      {Setting::Edit1, ""},        {Setting::ComboBox1, "8"},  {Setting::ComboBox2, "250000"},
      {Setting::ComboBox3, "3n"},  {Setting::ComboBox4, "1"},  {Setting::ComboBox5, "undefined"},
      {Setting::ComboBox6, "N/A"}, {Setting::ComboBox8, "One"}};
  std::map<Check, bool> ticks{
      {Check::CheckBox1, false}, {Check::CheckBox2, true}, {Check::CheckBox3, true}};
  bool comboBox6Enabled = false;
  std::array<std::vector<std::string>, 3> lists;  // index 0 is the top line
  SilentProgress progress;

  std::string Text(Setting s) const override { return texts.at(s); }
  bool Ticked(Check c) const override { return ticks.at(c); }
  bool SavedEnabledComboBox6() const override { return comboBox6Enabled; }
  void InsertLine(ResultList list, const std::string& line) override {
    const auto i = static_cast<std::size_t>(list);
    ++counts_[i];
    if (keepLines_) lists[i].insert(lists[i].begin(), line);
  }
  int LineCount(ResultList list) const override { return counts_[static_cast<std::size_t>(list)]; }
  void SetCaption(Caption c, const std::string& text) override { captions[c] = text; }
  void ClearLists() override {
    for (auto& l : lists) l.clear();
    counts_.fill(0);
  }
  Progress& BuildProgress() override { return progress; }

  std::map<Caption, std::string> captions;

 private:
  bool keepLines_;
  std::array<int, 3> counts_{};
};

}  // namespace velkor
