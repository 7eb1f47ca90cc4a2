#pragma once
// The deal of the search step as main had it on 2026-12-25 (43f4ce2), kept as the baseline of
// the benchmarks: every chain shuffled whole (that day's generator and swap loop, kept here so
// that work on today's leaves the baseline as it was), its task cards placed through a position
// table built on every deal, copied, folded in full and copied again, whether it can be a result
// or not; and, for the window, that day's opening and closing of the four logs at every step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/chain.h"
#include "engine/deal.h"
#include "engine/engine.h"
#include "search/deal_source.h"
#include "search/logs.h"

namespace velkor::bench {

// That day's random source: xoshiro256** with Lemire's bounded draw, and its loop of pairs.
class BaselineRandom {
 public:
  explicit BaselineRandom(std::uint64_t seed) {
    for (auto& word : s_) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
  }
  std::uint64_t Next64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  std::uint32_t Draw(std::uint32_t n) { return Bounded(Next32(), n); }
  void DrawPair(std::uint32_t n, std::uint32_t& first, std::uint32_t& second) {
    if (!haveHalf_) {
      const std::uint64_t v = Next64();
      if (!FastPair(v, n, first, second)) SlowPair(v, n, first, second);
      return;
    }
    first = Draw(n);
    second = Draw(n);
  }
  template <typename Pair>
  void DrawPairs(int count, std::uint32_t n, Pair&& pair) {
    BaselineRandom rng = *this;
    for (int k = 0; k < count;) {
      std::uint32_t first, second;
      if (rng.haveHalf_) {
        rng.DrawPair(n, first, second);
        pair(first, second);
        ++k;
        continue;
      }
      for (; k < count; ++k) {
        const std::uint64_t v = rng.Next64();
        if (!FastPair(v, n, first, second)) [[unlikely]] {
          rng.SlowPair(v, n, first, second);
          pair(first, second);
          ++k;
          break;
        }
        pair(first, second);
      }
    }
    *this = rng;
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static bool FastPair(std::uint64_t v, std::uint32_t n, std::uint32_t& first,
                       std::uint32_t& second) {
    const std::uint64_t m1 = (v & 0xFFFFFFFFu) * n;
    const std::uint64_t m2 = (v >> 32) * n;
    if (static_cast<std::uint32_t>(m1) < n || static_cast<std::uint32_t>(m2) < n) return false;
    first = static_cast<std::uint32_t>(m1 >> 32);
    second = static_cast<std::uint32_t>(m2 >> 32);
    return true;
  }
  void SlowPair(std::uint64_t v, std::uint32_t n, std::uint32_t& first, std::uint32_t& second) {
    half_ = static_cast<std::uint32_t>(v >> 32);
    haveHalf_ = true;
    first = Bounded(static_cast<std::uint32_t>(v), n);
    second = Draw(n);
  }
  std::uint32_t Next32() {
    if (haveHalf_) {
      haveHalf_ = false;
      return half_;
    }
    const std::uint64_t v = Next64();
    half_ = static_cast<std::uint32_t>(v >> 32);
    haveHalf_ = true;
    return static_cast<std::uint32_t>(v);
  }
  std::uint32_t Bounded(std::uint32_t x, std::uint32_t n) {
    std::uint64_t m = static_cast<std::uint64_t>(x) * n;
    auto low = static_cast<std::uint32_t>(m);
    if (low < n) {
      const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
      while (low < threshold) {
        m = static_cast<std::uint64_t>(Next32()) * n;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<std::uint32_t>(m >> 32);
  }
  std::uint64_t s_[4];
  std::uint32_t half_ = 0;
  bool haveHalf_ = false;
};

// That day's 1000 swaps and uniform shuffle.
inline void BaselineShuffleChain(CardChain& chain, BaselineRandom& random) {
  CardChain local = chain;
  Card* cell = local.Data() + 1;
  random.DrawPairs(1000, kDeckSize,
                   [cell](std::uint32_t p, std::uint32_t q) { std::swap(cell[p], cell[q]); });
  chain = local;
}
inline void BaselineShuffleUniform(CardChain& chain, BaselineRandom& random) {
  CardChain local = chain;
  BaselineRandom rng = random;
  for (int p = kDeckSize; p >= 2; --p)
    std::swap(local[p], local[1 + static_cast<int>(rng.Draw(static_cast<std::uint32_t>(p)))]);
  random = rng;
  chain = local;
}

// That day's opening of one log for a step: created when missing, refused when a FIFO or a
// socket, and a last line without LF ended. Closed by the destructor.
class BaselineLog {
 public:
  explicit BaselineLog(const char* name) {
    constexpr int kFlags = O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC;
    fd_ = ::open(name, O_RDWR | kFlags, 0666);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    char last = '\n';
    if (S_ISREG(st.st_mode) && st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) == 1 &&
        last != '\n') {
      // That day's append: the length first, then the bytes (a failure ended the step).
      struct stat again {};
      if (::fstat(fd_, &again) != 0 || ::write(fd_, "\r\n", 2) != 2) return;
    }
  }
  ~BaselineLog() {
    if (fd_ >= 0) ::close(fd_);
  }
  BaselineLog(const BaselineLog&) = delete;
  BaselineLog& operator=(const BaselineLog&) = delete;

 private:
  int fd_ = -1;
};

// PlaceTaskCards of that day.
inline bool BaselinePlaceTaskCards(CardChain& chain, std::span<const TaskCard> rows,
                                   const NotationTables& tables, BaselineRandom& random,
                                   PlacedFlags& flags) {
  flags.fill(0);
  std::array<std::uint8_t, kDeckSize> where{};
  for (int p = 1; p <= kDeckSize; ++p) where[chain[p]] = static_cast<std::uint8_t>(p);
  auto moveToTarget = [&](int p, int targetPos) {
    const Card moved = chain[p];
    const Card displaced = chain[targetPos];
    chain[targetPos] = moved;
    chain[p] = displaced;
    where[moved] = static_cast<std::uint8_t>(targetPos);
    where[displaced] = static_cast<std::uint8_t>(p);
    flags[moved] = 1;
  };
  auto moveRandom = [&](auto cards, int targetPos) {
    std::array<std::uint8_t, kRankCount> candidates{};
    std::size_t m = 0;
    for (Card c : cards)
      if (!flags[c]) candidates[m++] = where[c];
    if (m == 0) return;
    for (std::size_t i = 1; i < m; ++i)
      for (std::size_t j = i; j > 0 && candidates[j - 1] > candidates[j]; --j)
        std::swap(candidates[j - 1], candidates[j]);
    moveToTarget(candidates[random.Draw(static_cast<std::uint32_t>(m))], targetPos);
  };
  auto wild = [](char ch) { return ch == '?'; };
  for (const TaskCard& row : rows) {
    if (wild(row.code[0]) || wild(row.code[1])) continue;
    const Card c = tables.DeckIndex(row.code);
    if (c != kNoCard && !flags[c]) moveToTarget(where[c], row.target + 1);
  }
  for (const TaskCard& row : rows) {
    if (!wild(row.code[0]) && wild(row.code[1])) {
      const int r = tables.RankIndex(row.code[0]);
      if (r < 0) continue;
      std::array<Card, kSuitCount> cards{};
      for (int s = 0; s < kSuitCount; ++s) cards[s] = static_cast<Card>(s * kRankCount + r);
      moveRandom(cards, row.target + 1);
    } else if (wild(row.code[0]) && !wild(row.code[1])) {
      const int s = tables.SuitIndex(row.code[1]);
      if (s < 0) continue;
      std::array<Card, kRankCount> cards{};
      for (int r = 0; r < kRankCount; ++r) cards[r] = static_cast<Card>(s * kRankCount + r);
      moveRandom(cards, row.target + 1);
    }
  }
  for (const TaskCard& row : rows) {
    const Card c = chain[row.target + 1];
    const bool w0 = wild(row.code[0]), w1 = wild(row.code[1]);
    if (w0 && w1) continue;
    if (c == kNoCard) return false;
    const CardCode have = tables.Code(c);
    if ((!w0 && have[0] != row.code[0]) || (!w1 && have[1] != row.code[1])) return false;
  }
  return true;
}

// That day's random step: the source of today's step frame with that day's deal in the engine's
// chain and fold tables, from that day's random source (kept by the caller across steps). The
// chain after the fold is copied as it was, into a copy of its own (the engine keeps its own
// ChainAfter private). With `windowLogs` the step opens and closes the four logs as that day's
// window did; the frame's search then keeps its logs open (a search of a run), so that results
// are written but nothing of today's opening is counted.
class BaselineDeals final : public DealSource {
 public:
  BaselineDeals(Engine& engine, FrontEnd& frontEnd, Shuffle shuffle, BaselineRandom& random,
                bool windowLogs = false)
      : engine_(engine),
        random_(engine, frontEnd),
        shuffle_(shuffle),
        rng_(random),
        windowLogs_(windowLogs) {}
  bool Prepare(const std::string& task) override { return random_.Prepare(task); }
  DealScope Begin() override {
    if (windowLogs_)
      for (std::size_t k = 0; k < kLogNames.size(); ++k) logs_[k].emplace(kLogNames[k]);
    return random_.Begin();
  }
  void Ended(int /*deals*/) override {
    for (auto& log : logs_) log.reset();
  }
  bool Next() override { return true; }
  bool Deal() override {
    engine_.InitChain();
    if (shuffle_ == Shuffle::Uniform)
      BaselineShuffleUniform(engine_.Chain(), rng_);
    else
      BaselineShuffleChain(engine_.Chain(), rng_);
    const bool fits = BaselinePlaceTaskCards(engine_.Chain(), engine_.TaskLayouts().TaskCards(),
                                             engine_.Tables(), rng_, placed_);
    engine_.ChainBefore() = engine_.Chain();
    engine_.FoldChain();
    after_ = engine_.Chain();
    return fits && engine_.RemainingCards() == 2;
  }

 private:
  Engine& engine_;
  RandomDeals random_;
  Shuffle shuffle_;
  BaselineRandom& rng_;
  bool windowLogs_;
  std::array<std::optional<BaselineLog>, 4> logs_;
  PlacedFlags placed_{};
  CardChain after_;
};

}  // namespace velkor::bench
