#include "engine/deal.h"

#include <utility>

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

bool IsWild(char ch) {
  return ch == '?';
}

}  // namespace

void ShuffleChain(CardChain& chain, Random& random) {
  // Swapping in a local copy lets the generator's state stay in registers: stores through the
  // chain's byte pointer could otherwise alias it.
  CardChain local = chain;
  Card* cell = local.Data() + 1;  // cell[d] is position d + 1
  random.DrawPairs(kSwaps, kDeckSize,
                   [cell](std::uint32_t p, std::uint32_t q) { std::swap(cell[p], cell[q]); });
  chain = local;
}

void ShuffleUniform(CardChain& chain, Random& random) {
  CardChain local = chain;
  Random rng = random;
  for (int p = kDeckSize; p >= 2; --p)
    std::swap(local[p], local[1 + static_cast<int>(rng.Draw(static_cast<std::uint32_t>(p)))]);
  random = rng;
  chain = local;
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
    if (IsWild(row.code[0]) || IsWild(row.code[1])) continue;
    const Card c = tables.DeckIndex(row.code);
    if (c != kNoCard && !placing.Placed(c))
      placing.MoveToTarget(placing.PositionOf(c), row.target + 1);
  }

  // Wildcard pass, in table order.
  for (const TaskCard& row : rows) {
    const bool rankOnly = !IsWild(row.code[0]) && IsWild(row.code[1]);
    const bool suitOnly = IsWild(row.code[0]) && !IsWild(row.code[1]);
    if (rankOnly) {
      const int r = tables.RankIndex(row.code[0]);
      if (r < 0) continue;
      std::array<Card, kSuitCount> cards{};
      for (int s = 0; s < kSuitCount; ++s) cards[s] = static_cast<Card>(s * kRankCount + r);
      placing.MoveRandomToTarget(cards, row.target + 1, random);
    } else if (suitOnly) {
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
    const bool w0 = IsWild(row.code[0]), w1 = IsWild(row.code[1]);
    if (w0 && w1) continue;
    if (c == kNoCard) return false;
    const CardCode have = tables.Code(c);
    if ((!w0 && have[0] != row.code[0]) || (!w1 && have[1] != row.code[1])) return false;
  }
  return true;
}

}  // namespace velkor
