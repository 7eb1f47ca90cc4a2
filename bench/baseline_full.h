#pragma once
// The full search's chains as main had them on 2026-12-25 (43f4ce2), kept as the baseline of the
// benchmarks: every chain that fits the task dealt and folded card by card, none cut, each handed
// to the step on its own. Kept apart from the engine's enumeration and card-by-card fold, which go
// on changing.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/card_matches.h"
#include "engine/engine.h"
#include "engine/enumeration.h"
#include "search/deal_source.h"
#include "search/full_search.h"

namespace velkor::bench {

// That day's FoldState: the fold of a chain dealt card by card, with the tables it needs on the
// way; a result's tables come from FoldChain.
class BaselineFoldState {
 public:
  void Push(Card c) {
    if (dealt_ < 3) before_[static_cast<std::size_t>(dealt_)] = c;
    ++dealt_;
    pos_[static_cast<std::size_t>(++len_)] = c;
    Card* pos = pos_.data();
    const int undealt = kDeckSize - dealt_;
    int i = i_, s = s_, n = n_, marker = marker_, last = len_;
    for (;;) {
      if (i + 1 > last) break;
      if (undealt == 0 && i + 2 > last && i > marker) {
        marker = i;
        for (int p = 0; p < 3; ++p) csi_[p] = pos[p + 1] == before_[p] ? 'Y' : 'n';
      }
      if (Matches(pos[i - 1], pos[i + 1])) {
        if (n == kNone) {
          const int f = ++segCount_;
          segLen_[f] = static_cast<std::int8_t>(s + 1);
          segRest_[f] = static_cast<std::int8_t>(s + 1);
          segCard_[f] = pos[i + 1];
          s = 0;
          n = i + 1;
        }
        std::memmove(pos + i - 1, pos + i, static_cast<std::size_t>(last - i + 1));
        pos[last--] = kNoCard;
        --segRest_[segCount_];
        --n;
        i = std::max(2, i - 2);
        if (i >= n) n = kNone;
        continue;
      }
      ++i;
      if (n == kNone) {
        ++s;
      } else if (i >= n) {
        n = kNone;
      }
    }
    len_ = static_cast<std::int8_t>(last);
    i_ = static_cast<std::int8_t>(i);
    s_ = static_cast<std::int8_t>(s);
    n_ = static_cast<std::int8_t>(n);
    marker_ = static_cast<std::int8_t>(marker);
  }
  int Remaining() const { return len_ < 2 ? 2 : len_; }

 private:
  static constexpr int kNone = 0;
  std::array<Card, kDeckSize + 3> pos_ = [] {
    std::array<Card, kDeckSize + 3> a{};
    a.fill(kNoCard);
    return a;
  }();
  std::array<std::int8_t, kDeckSize + 1> segLen_{}, segRest_{};
  std::array<Card, kDeckSize + 1> segCard_{};
  std::array<Card, 3> before_{};
  std::array<char, 3> csi_{'n', 'n', 'n'};
  std::int8_t len_ = 0, dealt_ = 0, segCount_ = 0;
  std::int8_t i_ = 2, s_ = 2, n_ = kNone, marker_ = -1;
};

// That day's ChainEnumerator over the whole task.
class BaselineEnumerator {
 public:
  explicit BaselineEnumerator(const FitPattern& pattern) : pattern_(&pattern) { Start(); }

  void Start() {
    states_[0] = FitPattern::kStart;
    left_[0] = kWholeDeck;
    cand_[0] = pattern_->NextCards(states_[0]);
    fold_[0] = BaselineFoldState{};
    depth_ = 0;
  }

  bool Next() {
    while (depth_ >= 0 && depth_ < kDeckSize) {
      CardMask& cand = cand_[static_cast<std::size_t>(depth_)];
      if (!cand) {
        --depth_;
        continue;
      }
      const auto c = static_cast<Card>(std::countr_zero(cand));
      cand &= cand - 1;
      if (!Enter(depth_, c)) continue;
      if (depth_ + 1 == kDeckSize) return true;
      ++depth_;
      if (pattern_->Forced(states_[static_cast<std::size_t>(depth_)])) {
        FillForced();
        return true;
      }
    }
    return false;
  }

  CardChain Chain() const {
    CardChain chain;
    for (int p = 1; p <= kDeckSize; ++p) chain[p] = chain_[static_cast<std::size_t>(p - 1)];
    return chain;
  }
  const BaselineFoldState& Fold() const { return fold_[kDeckSize]; }

 private:
  bool Enter(int d, Card c) {
    const auto ud = static_cast<std::size_t>(d);
    const CardMask left = left_[ud] & ~(1ull << c);
    const std::uint64_t states = pattern_->Completable(pattern_->Step(states_[ud], c), left);
    if (!states) return false;
    chain_[ud] = c;
    states_[ud + 1] = states;
    left_[ud + 1] = left;
    cand_[ud + 1] = left & pattern_->NextCards(states);
    fold_[ud + 1] = fold_[ud];
    fold_[ud + 1].Push(c);
    return true;
  }

  void FillForced() {
    const auto from = static_cast<std::size_t>(depth_);
    const int row = std::countr_zero(states_[from]);
    BaselineFoldState& fold = fold_[kDeckSize];
    fold = fold_[from];
    for (std::size_t d = from; d < kDeckSize; ++d) {
      const Card c = pattern_->FixedCard(row + static_cast<int>(d - from));
      chain_[d] = c;
      cand_[d] = 0;
      fold.Push(c);
    }
    depth_ = kDeckSize - 1;
  }

  const FitPattern* pattern_;
  int depth_ = 0;
  std::array<Card, kDeckSize> chain_{};
  std::array<std::uint64_t, kDeckSize + 1> states_{};
  std::array<CardMask, kDeckSize + 1> left_{}, cand_{};
  std::array<BaselineFoldState, kDeckSize + 1> fold_{};
};

// That day's full step in today's step frame: the next chain, one at a time, a result when it
// folds down to two cards.
class BaselineFullDeals final : public DealSource {
 public:
  BaselineFullDeals(Engine& engine, BaselineEnumerator& chains, FullTotals& totals)
      : engine_(engine), chains_(chains), totals_(totals) {}
  bool Prepare(const std::string&) override { return false; }
  DealScope Begin() override { return {"GM: Full", false}; }
  bool Next() override {
    done_ = !chains_.Next();
    return !done_;
  }
  bool Deal() override {
    if (chains_.Fold().Remaining() != 2) return false;
    // The result's tables folded anew (that day copied them out of the fold state: a full fold
    // for one chain in some three hundred makes the baseline a little slower); the engine's
    // ChainAfter stays empty, the fold line two cards shorter.
    engine_.Chain() = chains_.Chain();
    engine_.ChainBefore() = engine_.Chain();
    engine_.FoldChain();
    return true;
  }
  void Ended(int deals) override { totals_.dealt.fetch_add(deals, std::memory_order_relaxed); }
  void Recorded(bool passed) override {
    totals_.results.fetch_add(1, std::memory_order_relaxed);
    if (passed) totals_.passed.fetch_add(1, std::memory_order_relaxed);
  }
  bool Done() const { return done_; }

 private:
  Engine& engine_;
  BaselineEnumerator& chains_;
  FullTotals& totals_;
  bool done_ = false;
};

}  // namespace velkor::bench
