#pragma once
// The deal of the search step as main had it on 2026-12-25 (43f4ce2), kept as the baseline of
// the benchmarks: every chain shuffled whole, its task cards placed through a position table
// built on every deal, copied, folded in full and copied again, whether it can be a result or not.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "engine/chain.h"
#include "engine/deal.h"
#include "engine/engine.h"
#include "search/deal_source.h"

namespace velkor::bench {

// PlaceTaskCards of that day.
inline bool BaselinePlaceTaskCards(CardChain& chain, std::span<const TaskCard> rows,
                                   const NotationTables& tables, Random& random,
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
// chain, fold tables and random source. The chain after the fold is copied as it was, into a
// copy of its own (the engine keeps its own ChainAfter private).
class BaselineDeals final : public DealSource {
 public:
  BaselineDeals(Engine& engine, FrontEnd& frontEnd, Shuffle shuffle)
      : engine_(engine), random_(engine, frontEnd), shuffle_(shuffle) {}
  bool Prepare(const std::string& task) override { return random_.Prepare(task); }
  DealScope Begin() override { return random_.Begin(); }
  bool Next() override { return true; }
  bool Deal() override {
    engine_.InitChain();
    if (shuffle_ == Shuffle::Uniform)
      ShuffleUniform(engine_.Chain(), engine_.RandomSource());
    else
      engine_.ShuffleChain();
    const bool fits = BaselinePlaceTaskCards(engine_.Chain(), engine_.TaskLayouts().TaskCards(),
                                             engine_.Tables(), engine_.RandomSource(), placed_);
    engine_.ChainBefore() = engine_.Chain();
    engine_.FoldChain();
    after_ = engine_.Chain();
    return fits && engine_.RemainingCards() == 2;
  }

 private:
  Engine& engine_;
  RandomDeals random_;
  Shuffle shuffle_;
  PlacedFlags placed_{};
  CardChain after_;
};

}  // namespace velkor::bench
