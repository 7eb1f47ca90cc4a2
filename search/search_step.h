#pragma once
// The search step: up to 1000 deals, the first that folds down to two cards is a result.
#include <cstdint>

#include "engine/engine.h"
#include "search/front_end.h"

namespace velkor {

class Search {
 public:
  Search(Engine& engine, FrontEnd& frontEnd);

  // One search step. An error (IoError, TaskRefused, SettingError) ends it after every log it
  // opened is closed and StepBusy is false again; the error then reaches the caller.
  void SearchStep();

  // The clearing of the results ("Clear Results", and the automatic clearing at the CN threshold).
  void ClearResults();

  bool StepBusy() const { return StepBusy_; }
  bool StepFound() const { return StepFound_; }
  std::int64_t FoundCount() const { return FoundCount_; }
  std::int64_t TriedCount() const { return TriedCount_; }

 private:
  // (implementation details belong to the search library)
  Engine& engine_;
  FrontEnd& frontEnd_;
  bool StepBusy_ = false;
  bool StepFound_ = false;
  std::int64_t FoundCount_ = 0;
  std::int64_t TriedCount_ = 0;
};

}  // namespace velkor
