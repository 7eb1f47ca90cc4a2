#pragma once
// The search step: up to 1000 deals, the first that folds down to two cards is a result.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "search/deal_source.h"
#include "search/front_end.h"
#include "search/full_search.h"
#include "search/tally.h"
#include "search/whole_number.h"

namespace velkor {

// On a cache line of its own, like the engine: every searcher of a run writes its step's counts
// with each deal.
class alignas(64) Search {
 public:
  Search(Engine& engine, FrontEnd& frontEnd);
  // One searcher of a run with several threads: the counters, the clearing and the logs are the
  // shared ones, and the logs stay open between steps (their owner opens and closes them). The
  // front end may be shared too: its lines, counts and captions are only touched with the
  // tally's mutex held.
  Search(Engine& engine, FrontEnd& frontEnd, SharedResults& shared);
  ~Search();
  Search(const Search&) = delete;  // holds references to its engine and front end
  Search& operator=(const Search&) = delete;

  // One search step. An error (IoError, TaskRefused, SettingError) ends it after every log it
  // opened is closed and StepBusy is false again; the error then reaches the caller.
  void SearchStep() {
    RandomDeals deals(engine_, frontEnd_);
    Step(deals);
  }

  // One step of a full search: the next chains of the feed, up to kDealsPerStep of them or to
  // the first that folds down to two cards, each counted and recorded as a random deal is.
  // Errors as for SearchStep. Its statistics are kept apart from a random search's of the same
  // task; once the whole enumeration is dealt, the owner marks them exact (Stats().SetExact).
  void FullStep(ChainFeed& feed, FullTotals& totals) {
    FullDeals deals(engine_, feed, totals);
    Step(deals);
  }

  // A step whose chains come from `source` (made on this search's engine): up to kDealsPerStep
  // of them, until one folds down to two cards.
  void Step(DealSource& source);

  // The clearing of the results ("Clear Results", and the automatic clearing at the CN threshold).
  void ClearResults();

  Statistics& Stats() { return shared_->statistics; }
  const Statistics& Stats() const { return shared_->statistics; }

  bool StepBusy() const { return StepBusy_; }
  bool StepFound() const { return StepFound_; }
  std::int64_t FoundCount() const { return shared_->tally.FoundCount(); }
  std::int64_t TriedCount() const { return shared_->tally.TriedCount(); }
  // Deals since the search was made, clearings included.
  std::int64_t AllTriedCount() const { return shared_->tally.AllTried(); }

  static constexpr int kDealsPerStep = 1000;

 private:
  class StepDeals;  // a step's deals, counted here, with the automatic clearing
  void DealLoop(DealSource& source);
  void ClearAbove(std::int64_t threshold);
  void ClearLocked();
  // The step's result's lines but for their number.
  struct ResultTexts {
    std::string chain, fold;
  };
  ResultTexts TextsOfResult() const;
  // Both with the tally's mutex held. RecordResult returns whether the result passed the filters.
  bool RecordResult(std::int64_t n, const ResultTexts& texts);
  void SetCaptions();

  Engine& engine_;
  FrontEnd& frontEnd_;
  std::unique_ptr<SharedResults> own_;  // a window's search: its own counters, logs opened per step
  SharedResults* shared_;
  bool StepBusy_ = false;
  bool StepFound_ = false;
  StatCounts stepCounts_;  // this step's, merged into the shared statistics at its end
};

}  // namespace velkor
