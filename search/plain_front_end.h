#pragma once
// A front end of plain values: the window's controls as variables with their initial texts and
// states, for programs and tests that search without a window.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/progress.h"
#include "search/front_end.h"
#include "search/settings.h"

namespace velkor {

class PlainFrontEnd : public FrontEnd {
 public:
  // keepLines: hold the lines themselves; otherwise only count them.
  explicit PlainFrontEnd(bool keepLines = true) : keepLines_(keepLines) {}

  std::map<Setting, std::string> texts = InitialTexts();
  std::map<Check, bool> ticks = InitialTicks();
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

  static std::map<Setting, std::string> InitialTexts() {
    std::map<Setting, std::string> t;
    for (const Setting s : kSettings) t[s] = InfoOf(s).initial;
    return t;
  }
  static std::map<Check, bool> InitialTicks() {
    std::map<Check, bool> t;
    for (const Check c : kChecks) t[c] = InfoOf(c).initial;
    return t;
  }

 private:
  bool keepLines_;
  std::array<int, 3> counts_{};
};

}  // namespace velkor
