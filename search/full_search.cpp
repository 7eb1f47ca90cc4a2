/*
 * Feeds a searcher chain by chain, moving to the queue's next subtree whenever the current one
 * yields nothing more.
 */
#include "search/full_search.h"

namespace velkor {

ChainCount SubtreeQueue::Count() const {
  ChainCount sum;
  for (const Subtree& t : trees_) sum += t.count;
  return sum;
}

std::uint64_t ChainFeed::NextRun(std::uint64_t most) {
  while (!done_) {
    if (const std::uint64_t n = e_.NextRun(most)) return n;
    const Subtree* t = queue_->Take();
    if (!t) {
      done_ = true;
      break;
    }
    // Loops back rather than returning, so a subtree without chains is passed over.
    e_.Start(t->prefix);
  }
  return 0;
}

CardChain ChainFeed::Chain() const {
  CardChain chain;
  for (int p = 1; p <= kDeckSize; ++p) chain[p] = e_.Cards()[static_cast<std::size_t>(p - 1)];
  return chain;
}

}  // namespace velkor
