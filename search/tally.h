#pragma once
// FoundCount and TriedCount, with the lock that orders the results and the clearings. A window's
// search has its own; the searchers of one command-line run share one, so that result numbers
// stay unique and CN counts the deals of every thread.
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>

#include "search/logs.h"
#include "search/statistics.h"

namespace velkor {

class Tally {
 public:
  // More deals (one by default); returns TriedCount after them.
  std::int64_t AddTried(std::int64_t deals = 1) {
    return tried_.fetch_add(deals, std::memory_order_relaxed) + deals;
  }
  std::int64_t TriedCount() const { return tried_.load(std::memory_order_relaxed); }
  std::int64_t FoundCount() const { return found_.load(std::memory_order_relaxed); }
  // Deals since the tally was made, clearings included.
  std::int64_t AllTried() const {
    return cleared_.load(std::memory_order_relaxed) + tried_.load(std::memory_order_relaxed);
  }

  // Held while a result is numbered and recorded, and while the results are cleared.
  std::mutex& Mutex() { return mutex_; }

  // With the mutex held: the number of a new result.
  std::int64_t AddFound() { return found_.fetch_add(1, std::memory_order_relaxed) + 1; }
  // Clearings since the tally was made.
  std::int64_t Clearings() const { return clearings_.load(std::memory_order_relaxed); }
  // With the mutex held: a result's chain line went into the first list, a passed one's fold line
  // into the third, even if a log then failed to take them.
  void AddListed() { listed_.fetch_add(1, std::memory_order_relaxed); }
  void AddListedPassed() { listedPassed_.fetch_add(1, std::memory_order_relaxed); }
  // Results listed since the tally was made, clearings included; and those that passed.
  std::int64_t Listed() const { return listed_.load(std::memory_order_relaxed); }
  std::int64_t ListedPassed() const { return listedPassed_.load(std::memory_order_relaxed); }

  // With the mutex held: FoundCount and TriedCount back to 0.
  void Reset() {
    clearings_.fetch_add(1, std::memory_order_relaxed);
    found_.store(0, std::memory_order_relaxed);
    cleared_.fetch_add(tried_.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
  }

 private:
  std::atomic<std::int64_t> tried_{0};
  std::atomic<std::int64_t> found_{0};
  std::atomic<std::int64_t> cleared_{0};  // deals dropped from TriedCount by clearings
  std::atomic<std::int64_t> clearings_{0};
  std::atomic<std::int64_t> listed_{0}, listedPassed_{0};
  std::mutex mutex_;
};

// A run that stops after so many results, or so many that pass, records none past them; used with
// the tally's mutex held.
struct ResultQuota {
  std::int64_t results = INT64_MAX, passed = INT64_MAX;  // the limits
  std::int64_t recorded = 0, recordedPassed = 0;
  bool Full() const { return recorded >= results || recordedPassed >= passed; }
};

// What the searchers of one run share: the counters, the statistics, and one writer of the logs,
// which its owner opens before the first step and closes after the last.
struct SharedResults {
  Tally tally;
  ResultQuota quota;
  Logs logs;
  Statistics statistics;
};

}  // namespace velkor
