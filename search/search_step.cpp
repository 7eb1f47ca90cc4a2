#include "search/search_step.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/task_text.h"
#include "search/filters.h"
#include "search/result_lines.h"
#include "search/settings.h"

namespace velkor {
namespace {

// StepBusy is true from the start of a step to its end, however it ends.
class BusyFlag {
 public:
  explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyFlag() { flag_ = false; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  bool& flag_;
};

// The logs of one step: opened in order on construction, closed at the end of the step or, when
// an error ends it, by the destructor.
class StepLogs {
 public:
  explicit StepLogs(Logs* logs) : logs_(logs) {
    if (logs_) logs_->OpenAll();
  }
  ~StepLogs() {
    if (logs_) logs_->CloseQuietly();
  }
  StepLogs(const StepLogs&) = delete;
  StepLogs& operator=(const StepLogs&) = delete;
  void Close() {
    if (Logs* logs = std::exchange(logs_, nullptr)) logs->CloseAll();
  }

 private:
  Logs* logs_;
};

// Merges the step's counts into the shared statistics at the end of the step, however it ends:
// the deals of a step that failed were made and counted by CN too.
class MergeAtEnd {
 public:
  MergeAtEnd(StatCounts& counts, Statistics& into) : counts_(counts), into_(into) {}
  ~MergeAtEnd() {
    counts_.filterDeals = counts_.deals;
    into_.Merge(counts_);
    counts_ = StatCounts{};
  }
  MergeAtEnd(const MergeAtEnd&) = delete;
  MergeAtEnd& operator=(const MergeAtEnd&) = delete;

 private:
  StatCounts& counts_;
  Statistics& into_;
};

}  // namespace

// The deals of one step, counted here and added to the shared tally at once: before an automatic
// clearing and at the end of the step, however it ends. Between those, TriedCount is what this
// searcher last saw plus its own deals, which is exact with one searcher.
// The controls are locked for the whole step, so "Clear at CN >" and its threshold cannot change
// in it: the box is read once, and the threshold converted at its first use, after the first deal
// is counted (a bad text still ends the step with that deal counted), never while unticked.
class Search::StepDeals {
 public:
  explicit StepDeals(Search& search)
      : search_(search),
        tally_(search.shared_->tally),
        seen_(tally_.TriedCount()),
        clearing_(search.frontEnd_.Ticked(Check::CheckBox3)) {}
  ~StepDeals() { Flush(); }
  StepDeals(const StepDeals&) = delete;
  StepDeals& operator=(const StepDeals&) = delete;

  // One more deal, in CN and in the step's statistics; past the threshold, the automatic
  // clearing, and the deal goes on.
  void Add() {
    ++search_.stepCounts_.deals;
    ++pending_;
    if (!clearing_) return;
    if (!thresholdRead_) {
      threshold_ = ReadWholeNumber(search_.frontEnd_, Setting::ComboBox2);
      thresholdRead_ = true;
    }
    if (threshold_ < seen_ + pending_) Clear();
  }

  // Whether AddMany may count a run: once the threshold was read, so that a bad text still ends
  // the step with only the run's first deal counted.
  bool ManyAtOnce() const { return !clearing_ || thresholdRead_; }

  // n deals at once, as n calls of Add count them: each clearing at the deal that passes the
  // threshold, the deals after it counted anew.
  void AddMany(std::int64_t n) {
    search_.stepCounts_.deals += static_cast<std::uint64_t>(n);
    while (clearing_) {
      // The deals that leave CN at or below the threshold; the one after them clears.
      const std::int64_t below = threshold_ - (seen_ + pending_);
      if (below >= n) break;
      const std::int64_t k = std::max<std::int64_t>(below + 1, 1);
      pending_ += k;
      n -= k;
      Clear();
    }
    pending_ += n;
  }

  // The other searchers' deals reach this one's view only here: if together they passed the
  // threshold, clear now (with one searcher Add has cleared at the exact deal).
  void Finish() {
    Flush();
    if (clearing_ && thresholdRead_ && threshold_ < tally_.TriedCount())
      search_.ClearAbove(threshold_);
  }

 private:
  void Flush() {
    if (pending_ != 0) tally_.AddTried(std::exchange(pending_, 0));
  }
  void Clear() {
    Flush();
    search_.ClearAbove(threshold_);
    seen_ = tally_.TriedCount();  // after this clearing, or another searcher's
  }

  Search& search_;
  Tally& tally_;
  std::int64_t seen_;
  std::int64_t pending_ = 0;
  const bool clearing_;
  bool thresholdRead_ = false;
  std::int64_t threshold_ = 0;
};

Search::Search(Engine& engine, FrontEnd& frontEnd)
    : engine_(engine),
      frontEnd_(frontEnd),
      own_(std::make_unique<SharedResults>()),
      shared_(own_.get()) {}

Search::Search(Engine& engine, FrontEnd& frontEnd, SharedResults& shared)
    : engine_(engine), frontEnd_(frontEnd), shared_(&shared) {}

Search::~Search() = default;

void Search::Step(DealSource& source) {
  // 1, 2. A step under way is not entered again; StepBusy holds until this one ends.
  if (StepBusy_) return;
  const BusyFlag busy(StepBusy_);
  // 3, 4. Task length.
  const std::string task = frontEnd_.Text(Setting::Edit1);
  if (TaskLength(task) < kDeckSize) return;
  // 5. What the chains need first (the layouts of the task).
  const bool newLayouts = source.Prepare(task);
  // 6. Logs (a shared run keeps them open from its start to its end).
  StepLogs logs(own_ ? &own_->logs : nullptr);
  // 7. A layout per step. The statistics belong to this task, "RV:" and notation; the step's
  // counts join them at its end.
  const DealScope scope = source.Begin();
  shared_->statistics.Observe(ScopeKey(task, scope.rv, engine_.Tables().NotationId()), scope.kept,
                              newLayouts);
  const MergeAtEnd merge(stepCounts_, shared_->statistics);
  // 8, 9. Up to kDealsPerStep deals, until one folds down to two cards.
  DealLoop(source);
  // Its lines are made before the lock that the searchers of a run share.
  const ResultTexts texts = StepFound_ ? TextsOfResult() : ResultTexts{};
  {
    const std::lock_guard lock(shared_->tally.Mutex());
    // 10. A result gets the next number, its lines, its logs and the filters; a run that has all
    // the results it asked for records no more.
    ResultQuota& quota = shared_->quota;
    if (StepFound_ && !quota.Full()) {
      const bool passed = RecordResult(shared_->tally.AddFound(), texts);
      source.Recorded(passed);
      ++quota.recorded;
      quota.recordedPassed += passed;
    }
    // 11. The counts in the captions.
    SetCaptions();
  }
  // 12. Closing the logs; a failure to close is the step's error.
  logs.Close();
}

void Search::DealLoop(DealSource& source) {
  StepFound_ = false;
  StepDeals counted(*this);
  int deals = 0;
  // The source hears of the step's chains once, however the step ends.
  struct TellEnd {
    DealSource& source;
    const int& deals;
    ~TellEnd() { source.Ended(deals); }
  } tellEnd{source, deals};
  while (deals < kDealsPerStep) {
    // A run of chains that are no results is counted at once.
    const int n = source.NextRun(counted.ManyAtOnce() ? kDealsPerStep - deals : 1);
    if (n == 0) break;
    deals += n;
    // 9.1, 9.2 Automatic clearing; the deal goes on (a bad threshold still leaves this one
    // counted).
    if (n == 1)
      counted.Add();
    else
      counted.AddMany(n);
    if (source.NoResults()) continue;
    // 9.3 to 9.9. A deal that could not serve every task card is tried but is no result; a
    // fitting deal that leaves two cards is the step's result.
    if (source.Deal()) {
      StepFound_ = true;
      break;
    }
  }
  counted.Finish();
}

Search::ResultTexts Search::TextsOfResult() const {
  const NotationTables& tables = engine_.Tables();
  const FoldTables& fold = engine_.Fold();
  return {ChainText(engine_.ChainBefore(), fold, tables),
          FoldText(engine_.ChainAfter(), fold, tables)};
}

bool Search::RecordResult(std::int64_t n, const ResultTexts& texts) {
  const NotationTables& tables = engine_.Tables();
  const FoldTables& fold = engine_.Fold();
  // 1. The chain line into ListBox1.
  const std::string chainLine = Numbered(n, texts.chain);
  frontEnd_.InsertLine(ResultList::ListBox1, chainLine);
  shared_->tally.AddListed();
  // 2. The power-transit condition, read now, then the fold line into ListBox2.
  const bool powerTransit = PowerTransit(frontEnd_, fold, tables);
  const std::string foldLine = Numbered(n, texts.fold);
  frontEnd_.InsertLine(ResultList::ListBox2, foldLine);
  stepCounts_.AddResult(fold);
  // 3. Every result into the "all" logs when CheckBox1 is ticked.
  Logs& logs = shared_->logs;
  if (frontEnd_.Ticked(Check::CheckBox1)) {
    logs.Write(Log::RsAll, chainLine);
    logs.Write(Log::RfAll, foldLine);
  }
  // 4. The filters.
  if (!PassesFilters(frontEnd_, fold, powerTransit)) return false;
  // 5. A result that passes: ListBox3, and the "filtered" logs when CheckBox2 is ticked.
  ++stepCounts_.passed;
  frontEnd_.InsertLine(ResultList::ListBox3, foldLine);
  shared_->tally.AddListedPassed();
  if (frontEnd_.Ticked(Check::CheckBox2)) {
    logs.Write(Log::RsFiltered, chainLine);
    logs.Write(Log::RfFiltered, foldLine);
  }
  return true;
}

void Search::SetCaptions() {
  const std::int64_t tried = shared_->tally.TriedCount();
  frontEnd_.SetCaption(
      Caption::GroupBox3,
      CaptionText(Caption::GroupBox3, frontEnd_.LineCount(ResultList::ListBox1), tried));
  frontEnd_.SetCaption(
      Caption::GroupBox4,
      CaptionText(Caption::GroupBox4, frontEnd_.LineCount(ResultList::ListBox2), tried));
  frontEnd_.SetCaption(
      Caption::GroupBox5,
      CaptionText(Caption::GroupBox5, frontEnd_.LineCount(ResultList::ListBox3), tried));
}

void Search::ClearResults() {
  const std::lock_guard lock(shared_->tally.Mutex());
  ClearLocked();
}

void Search::ClearAbove(std::int64_t threshold) {
  const std::lock_guard lock(shared_->tally.Mutex());
  // Another searcher of the run may have cleared since this deal was counted.
  if (threshold < shared_->tally.TriedCount()) ClearLocked();
}

void Search::ClearLocked() {
  shared_->tally.Reset();
  frontEnd_.ClearLists();
  for (const Caption c : {Caption::GroupBox3, Caption::GroupBox4, Caption::GroupBox5})
    frontEnd_.SetCaption(c, CaptionText(c, 0, 0));
}

}  // namespace velkor
