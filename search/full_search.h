#pragma once
// The chains of a full search: the enumeration cut into subtrees, which the searchers of a run
// take one at a time, and the totals of the run, which the clearings of the results leave alone.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/enumeration.h"

namespace velkor {

// Subtrees in the enumeration's order, handed out first to last.
class SubtreeQueue {
 public:
  explicit SubtreeQueue(std::vector<Subtree> trees) : trees_(std::move(trees)) {}
  // The next subtree not yet taken, or none.
  const Subtree* Take() {
    const std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
    return k < trees_.size() ? &trees_[k] : nullptr;
  }
  const std::vector<Subtree>& Trees() const { return trees_; }
  // The chains of every subtree (a bound when one of them is).
  ChainCount Count() const;

 private:
  std::vector<Subtree> trees_;
  std::atomic<std::size_t> next_{0};
};

// One searcher's chains: its current subtree, then the next one it takes.
class ChainFeed {
 public:
  // Pruned (ChainEnumerator), the chains that cannot be results are dealt without cards or fold.
  ChainFeed(const FitPattern& pattern, SubtreeQueue& queue, bool pruned = true)
      : queue_(&queue), e_(pattern, pruned) {
    e_.Clear();  // no chain until the first subtree is taken
  }
  // The next chain; false once no subtree is left.
  bool Next() { return NextRun(1) != 0; }
  // The next chains, as ChainEnumerator::NextRun hands them out; 0 once no subtree is left.
  std::uint64_t NextRun(std::uint64_t most);
  bool Done() const { return done_; }
  const std::array<Card, kDeckSize>& Cards() const { return e_.Cards(); }
  const FoldState& Fold() const { return e_.Fold(); }
  // Whether the last chains lie in cut subtrees: no results, Cards and Fold are not them.
  bool Skipped() const { return e_.Skipped(); }
  // A chain of the feed as the engine's chain.
  CardChain Chain() const;

 private:
  SubtreeQueue* queue_;
  ChainEnumerator e_;
  bool done_ = false;
};

// What a full run has dealt and found, apart from CN and the result numbers.
struct FullTotals {
  std::atomic<std::int64_t> dealt{0}, results{0}, passed{0};
};

}  // namespace velkor
