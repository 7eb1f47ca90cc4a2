#pragma once
// The search step's view of the main window: settings read from the real controls at the moment
// of use, lines and captions put into them.
#include <string>
#include <utility>

#include "search/front_end.h"

namespace velkor {

class TForm1;
class ResultListBox;

class WindowFrontEnd : public FrontEnd {
 public:
  explicit WindowFrontEnd(TForm1& form) : form_(form) {}

  std::string Text(Setting s) const override;
  bool Ticked(Check c) const override;
  bool SavedEnabledComboBox6() const override;
  void InsertLine(ResultList list, const std::string& line) override;
  int LineCount(ResultList list) const override;
  void SetCaption(Caption c, const std::string& text) override;
  void ClearLists() override;
  Progress& BuildProgress() override;

  // In Run mode the results panel is painted only by its refresh, so a step's captions wait for
  // it (or for the end of Run mode): whether a step set captions since the last call.
  bool TakeDeferredCaptions() { return std::exchange(deferred_, false); }

 private:
  ResultListBox* List(ResultList list) const;
  TForm1& form_;
  bool deferred_ = false;
};

}  // namespace velkor
