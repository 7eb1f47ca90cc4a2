#include "engine/deal.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/early_reject.h"

namespace velkor {
namespace {

constexpr int kSwaps = 1000;

// The chain with an inverse table, so a card's position is found without a search.
class PlacingChain {
 public:
  PlacingChain(CardChain& chain, PlacedFlags& flags) : chain_(chain), flags_(flags) {
    for (int p = 1; p <= kDeckSize; ++p) where_[chain[p]] = static_cast<std::uint8_t>(p);
  }
  int PositionOf(Card c) const { return where_[c]; }
  bool Placed(Card c) const { return flags_[c] != 0; }

  // Swaps position p with the target position and marks the card now at the target.
  void MoveToTarget(int p, int targetPos) {
    const Card moved = chain_[p];
    const Card displaced = chain_[targetPos];
    chain_[targetPos] = moved;
    chain_[p] = displaced;
    where_[moved] = static_cast<std::uint8_t>(targetPos);
    where_[displaced] = static_cast<std::uint8_t>(p);
    flags_[moved] = 1;
  }

  // Takes a random unplaced card among `cards` (by increasing chain position) to the target.
  template <std::size_t N>
  void MoveRandomToTarget(const std::array<Card, N>& cards, int targetPos, Random& random) {
    std::array<std::uint8_t, N> candidates{};
    std::size_t m = 0;
    for (Card c : cards)
      if (!Placed(c)) candidates[m++] = where_[c];
    if (m == 0) return;  // nothing left of this rank or suit: the deal will not fit
    // Insertion sort: at most nine positions.
    for (std::size_t i = 1; i < m; ++i)
      for (std::size_t j = i; j > 0 && candidates[j - 1] > candidates[j]; --j)
        std::swap(candidates[j - 1], candidates[j]);
    MoveToTarget(candidates[random.Draw(static_cast<std::uint32_t>(m))], targetPos);
  }

 private:
  CardChain& chain_;
  PlacedFlags& flags_;
  std::array<std::uint8_t, kDeckSize> where_{};
};

constexpr std::uint64_t kAllCards = (1ull << kDeckSize) - 1;

std::uint64_t RankMask(int r) {
  std::uint64_t m = 0;
  for (int s = 0; s < kSuitCount; ++s) m |= 1ull << (s * kRankCount + r);
  return m;
}

// The cards still to deal, in any order (the draws are uniform): a card is taken out by moving
// the last one into its place.
struct Undealt {
  static constexpr std::array<Card, kDeckSize> kDeck = [] {
    std::array<Card, kDeckSize> d{};
    for (int c = 0; c < kDeckSize; ++c) d[static_cast<std::size_t>(c)] = static_cast<Card>(c);
    return d;
  }();
  std::array<Card, kDeckSize> cards = kDeck;
  std::array<std::uint8_t, kDeckSize> where = kDeck;  // index of each card in `cards`
  int n = kDeckSize;
  std::uint64_t mask = kAllCards;

  void Take(Card c) {
    const std::uint8_t j = where[c];
    const Card last = cards[static_cast<std::size_t>(--n)];
    cards[j] = last;
    where[last] = j;
    mask &= ~(1ull << c);
  }
};

// The task's card at each position (kNoCard where the deal draws one), taken from the undealt
// cards. False when the task cannot be served.
bool TaskCardsAt(std::span<const TaskCard> rows, const NotationTables& tables, Random& random,
                 std::array<Card, kDeckSize + 1>& at, Undealt& undealt) {
  at.fill(kNoCard);
  auto take = [&](int target, Card c) {
    if (target < 0 || target >= kDeckSize || at[target + 1] != kNoCard) return false;
    at[target + 1] = c;
    undealt.Take(c);
    return true;
  };
  for (const TaskCard& row : rows) {
    if (KindOfCode(row.code) != CodeKind::Fixed) continue;
    const Card c = tables.DeckIndex(row.code);
    if (c == kNoCard || !((undealt.mask >> c) & 1) || !take(row.target, c)) return false;
  }
  for (const TaskCard& row : rows) {
    const CodeKind kind = KindOfCode(row.code);
    if (kind == CodeKind::Fixed || kind == CodeKind::AnyCard) continue;
    const int r = kind == CodeKind::RankOnly ? tables.RankIndex(row.code[0]) : -1;
    const int s = kind == CodeKind::SuitOnly ? tables.SuitIndex(row.code[1]) : -1;
    if (r < 0 && s < 0) return false;
    std::uint64_t candidates = undealt.mask & (r >= 0 ? RankMask(r) : 0x1FFull << (s * kRankCount));
    const int m = std::popcount(candidates);
    if (m == 0) return false;
    // Which of the candidates does not matter for the distribution: the draw is uniform.
    for (auto k = random.Draw(static_cast<std::uint32_t>(m)); k > 0; --k)
      candidates &= candidates - 1;
    if (!take(row.target, static_cast<Card>(std::countr_zero(candidates)))) return false;
  }
  return true;
}

// From position 36 down: a task card where the task puts one, else a uniform draw among the
// cards left; each position p <= 34 is tested as soon as it is dealt, against p + 2..36.
template <bool kTask>
bool DealDown(CardChain& chain, const std::array<Card, kDeckSize + 1>& at, Undealt& undealt,
              Random& random) {
  Card* cards = undealt.cards.data();
  int n = undealt.n;
  Random rng = random;  // in registers: stores of card bytes could alias it
  Card* pos = chain.Data();
  std::uint64_t right = 0;  // the cards at p + 2..36
  bool whole = true;
  for (int p = kDeckSize; p >= 1; --p) {
    Card c = kTask ? at[static_cast<std::size_t>(p)] : kNoCard;
    if (c == kNoCard) {
      const auto j = rng.Draw(static_cast<std::uint32_t>(n));
      c = cards[j];
      cards[j] = cards[--n];
    }
    pos[p] = c;
    if (p <= kDeckSize - 2) {
      right |= 1ull << pos[p + 2];
      if (!MatchesOneOf(c, right)) {
        whole = false;
        break;
      }
    }
  }
  random = rng;
  return whole;
}

}  // namespace

void ShuffleChain(CardChain& chain, Random& random) {
  // The swaps work on a plain local copy of positions 1..36 (cell d is position d + 1): stores
  // through the chain's byte pointer could otherwise alias the generator's state, and the cells
  // stay at fixed offsets from the stack pointer, with no address to form for each swap.
  std::array<Card, kDeckSize> cells;
  std::copy_n(chain.Data() + 1, cells.size(), cells.data());
  random.DrawPairs<kDeckSize>(
      kSwaps, [&cells](std::uint32_t p, std::uint32_t q) { std::swap(cells[p], cells[q]); });
  std::copy_n(cells.data(), cells.size(), chain.Data() + 1);
}

void ShuffleUniform(CardChain& chain, Random& random) {
  CardChain local = chain;
  Random rng = random;
  for (int p = kDeckSize; p >= 2; --p)
    std::swap(local[p], local[1 + static_cast<int>(rng.Draw(static_cast<std::uint32_t>(p)))]);
  random = rng;
  chain = local;
}

bool DealFromLast(CardChain& chain, std::span<const TaskCard> rows, const NotationTables& tables,
                  Random& random) {
  std::array<Card, kDeckSize + 1> at;
  Undealt undealt;
  if (rows.empty()) return DealDown<false>(chain, at, undealt, random);
  if (!TaskCardsAt(rows, tables, random, at, undealt)) return false;
  return DealDown<true>(chain, at, undealt, random);
}

int PlacedFlag(const PlacedFlags& flags, const NotationTables& tables, CardCode code) {
  const Card c = tables.DeckIndex(code);
  return c == kNoCard ? -1 : flags[c];
}

bool PlaceTaskCards(CardChain& chain, std::span<const TaskCard> rows, const NotationTables& tables,
                    Random& random, PlacedFlags& flags) {
  flags.fill(0);
  if (rows.empty()) return true;  // nothing to place: no table to build
  PlacingChain placing(chain, flags);

  // Fixed pass: every card code goes to its target first.
  for (const TaskCard& row : rows) {
    if (KindOfCode(row.code) != CodeKind::Fixed) continue;
    const Card c = tables.DeckIndex(row.code);
    if (c != kNoCard && !placing.Placed(c))
      placing.MoveToTarget(placing.PositionOf(c), row.target + 1);
  }

  // Wildcard pass, in table order.
  for (const TaskCard& row : rows) {
    const CodeKind kind = KindOfCode(row.code);
    if (kind == CodeKind::RankOnly) {
      const int r = tables.RankIndex(row.code[0]);
      if (r < 0) continue;
      std::array<Card, kSuitCount> cards{};
      for (int s = 0; s < kSuitCount; ++s) cards[s] = static_cast<Card>(s * kRankCount + r);
      placing.MoveRandomToTarget(cards, row.target + 1, random);
    } else if (kind == CodeKind::SuitOnly) {
      const int s = tables.SuitIndex(row.code[1]);
      if (s < 0) continue;
      std::array<Card, kRankCount> cards{};
      for (int r = 0; r < kRankCount; ++r) cards[r] = static_cast<Card>(s * kRankCount + r);
      placing.MoveRandomToTarget(cards, row.target + 1, random);
    }
  }

  // Does every card-taking row hold a matching card at its target?
  for (const TaskCard& row : rows) {
    const Card c = chain[row.target + 1];
    const CodeKind kind = KindOfCode(row.code);
    if (kind == CodeKind::AnyCard) continue;
    if (c == kNoCard) return false;
    const CardCode have = tables.Code(c);
    if ((kind != CodeKind::SuitOnly && have[0] != row.code[0]) ||
        (kind != CodeKind::RankOnly && have[1] != row.code[1]))
      return false;
  }
  return true;
}

}  // namespace velkor
