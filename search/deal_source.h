#pragma once
// Where the chains of a search step come from. The step's frame (its counts, its result, the
// filters, the logs, the clearing) is the same whatever deals; a source only says what the step
// needs first and hands the next chain to the engine.
#include <string>
#include <utility>

#include "engine/engine.h"
#include "search/front_end.h"
#include "search/full_search.h"

namespace velkor {

// The scope of a step's statistics: the "RV:" text it stands for, and whether the layout is kept
// for the run (one layout's figures) or drawn every step.
struct DealScope {
  std::string rv;
  bool kept = false;
};

class DealSource {
 public:
  virtual ~DealSource() = default;
  // Before the step's logs open: what the chains need first. Returns whether the task's layouts
  // were built anew.
  virtual bool Prepare(const std::string& task) = 0;
  // With the logs open, before the first deal.
  virtual DealScope Begin() = 0;
  // Whether one more chain is there; advances to it.
  virtual bool Next() = 0;
  // Advances over up to `most` (at least 1) chains at once and returns how many, 0 when none is
  // left. More than one only when none of them can be a result but maybe the last, so that the
  // step counts them without asking for each.
  virtual int NextRun(int /*most*/) { return Next() ? 1 : 0; }
  // Whether the chains of the last NextRun are known to be no results: Deal is not asked.
  // Otherwise Deal tells it of the last one.
  virtual bool NoResults() const { return false; }
  // Deals that chain into the engine: true when it fits the task and folds down to two cards.
  virtual bool Deal() = 0;
  // At the step's end however it ends, with the number of chains it dealt.
  virtual void Ended(int /*deals*/) {}
  // With the results' lock held: the step's result was recorded.
  virtual void Recorded(bool /*passed*/) {}
};

// A random step: the task's layouts built at the first step, a layout drawn per step when "RV:"
// asks for it, then deals until the step's end.
class RandomDeals final : public DealSource {
 public:
  RandomDeals(Engine& engine, FrontEnd& frontEnd) : engine_(engine), frontEnd_(frontEnd) {}
  bool Prepare(const std::string& task) override;
  DealScope Begin() override;
  bool Next() override {
    dealtRun_ = false;
    return true;
  }
  // The engine deals the run itself, up to its first result: the same chains in the same order
  // as one by one, without a call through the step for each. A run of one is dealt by Deal, as
  // before: the step may end at counting it (a threshold that is no number), and then deals
  // nothing.
  int NextRun(int most) override {
    dealtRun_ = most > 1;
    return dealtRun_ ? engine_.DealUntilResult(most) : 1;
  }
  bool NoResults() const override { return dealtRun_ && engine_.RemainingCards() != 2; }
  bool Deal() override {
    if (std::exchange(dealtRun_, false)) return engine_.RemainingCards() == 2;
    return engine_.Deal() && engine_.RemainingCards() == 2;
  }

 private:
  Engine& engine_;
  FrontEnd& frontEnd_;
  bool dealtRun_ = false;  // the last chain was dealt by NextRun
};

// A step of "GM: Full": the next chains of the feed, every layout of the task in turn, so that
// "RV:" means nothing; the run's totals count what it dealt and found.
class FullDeals final : public DealSource {
 public:
  FullDeals(Engine& engine, ChainFeed& feed, FullTotals& totals)
      : engine_(engine), feed_(feed), totals_(totals) {}
  bool Prepare(const std::string&) override { return false; }  // no layouts
  DealScope Begin() override;
  bool Next() override { return feed_.Next(); }
  int NextRun(int most) override {
    return static_cast<int>(feed_.NextRun(static_cast<std::uint64_t>(most)));
  }
  bool NoResults() const override { return feed_.Skipped(); }
  bool Deal() override;
  void Ended(int deals) override { totals_.dealt.fetch_add(deals, std::memory_order_relaxed); }
  void Recorded(bool passed) override;

 private:
  Engine& engine_;
  ChainFeed& feed_;
  FullTotals& totals_;
};

}  // namespace velkor
