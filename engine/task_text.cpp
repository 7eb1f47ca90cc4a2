#include "engine/task_text.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <numeric>

#include "engine/errors.h"

namespace velkor {
namespace {

enum class RowKind { Fixed, RankOnly, SuitOnly, AnyCard, Bad };

RowKind KindOf(CardCode c, const NotationTables& t) {
  if (c[0] == '?' && c[1] == '?') return RowKind::AnyCard;
  if (c[1] == '?') return t.RankIndex(c[0]) >= 0 ? RowKind::RankOnly : RowKind::Bad;
  if (c[0] == '?') return t.SuitIndex(c[1]) >= 0 ? RowKind::SuitOnly : RowKind::Bad;
  return t.DeckIndex(c) != kNoCard ? RowKind::Fixed : RowKind::Bad;
}

// Kuhn's augmenting paths: can every card-taking row get a card of its own?
class RowMatcher {
 public:
  explicit RowMatcher(std::vector<std::bitset<kDeckSize>> fits) : fits_(std::move(fits)) {
    owner_.fill(-1);
  }
  int FirstUnserved() {
    for (int row = 0; row < static_cast<int>(fits_.size()); ++row) {
      seen_.reset();
      if (!Augment(row)) return row;
    }
    return -1;
  }

 private:
  bool Augment(int row) {
    for (int card = 0; card < kDeckSize; ++card) {
      if (!fits_[row][card] || seen_[card]) continue;
      seen_[card] = true;
      if (owner_[card] < 0 || Augment(owner_[card])) {
        owner_[card] = row;
        return true;
      }
    }
    return false;
  }
  std::vector<std::bitset<kDeckSize>> fits_;
  std::array<int, kDeckSize> owner_{};
  std::bitset<kDeckSize> seen_;
};

// C(n, k) in 64 bits, nullopt on overflow.
std::optional<std::uint64_t> Binomial(std::uint64_t n, std::uint64_t k) {
  if (k > n) return 0;
  k = std::min(k, n - k);
  std::uint64_t r = 1;
  for (std::uint64_t i = 0; i < k; ++i) {
    // r * (n - i) / (i + 1) is C(n, i + 1); divide first so that only the result can overflow.
    const std::uint64_t g = std::gcd(r, i + 1);
    if (__builtin_mul_overflow(r / g, (n - i) / ((i + 1) / g), &r)) return std::nullopt;
  }
  return r;
}

}  // namespace

int TaskLength(std::string_view task) {
  const int slots = SlotCount(task);
  for (int k = 1; k <= slots; ++k)
    if (IsGap(SlotCode(task, k))) return 36;
  return slots;
}

bool IsCardOrWildcard(CardCode code, const NotationTables& tables) {
  const RowKind kind = KindOf(code, tables);
  return kind != RowKind::Bad && kind != RowKind::AnyCard;
}

std::string CodeText(CardCode code) {
  return std::string{code[0], code[1]};
}

TaskAnalysis AnalyseTask(std::string_view task) {
  TaskAnalysis a;
  const int slots = SlotCount(task);
  int offset = 0;
  for (int k = 1; k <= slots; ++k) {
    const CardCode code = SlotCode(task, k);
    if (IsGap(code)) {
      ++a.GapCount;
      offset = 0;
    } else {
      a.TaskCards.push_back(TaskCard{code, a.GapCount, offset++, 0});
    }
  }
  a.MaxBlock = a.GapCount;
  a.BlockMaxOffset.assign(static_cast<std::size_t>(a.MaxBlock) + 1, -1);
  for (const TaskCard& row : a.TaskCards)
    a.BlockMaxOffset[row.block] = std::max(a.BlockMaxOffset[row.block], row.offset);
  return a;
}

std::optional<std::uint64_t> CountLayouts(const TaskAnalysis& a) {
  // Runs of adjacent gaps count as one gap.
  std::uint64_t gaps = 0;
  for (int b = 1; b <= a.MaxBlock; ++b)
    if (b == 1 || a.BlockMaxOffset[b - 1] >= 0) ++gaps;
  if (gaps == 0) return 1;
  const auto cards = static_cast<std::uint64_t>(a.TaskCardCount());
  if (cards > kDeckSize) return 0;
  return Binomial(kDeckSize - cards + gaps - 1, gaps - 1);
}

void CheckTask(const TaskAnalysis& a, const NotationTables& t, bool listed) {
  const int rows = a.TaskCardCount();
  if (rows > kMaxTaskRows)
    throw TaskRefused("the task holds " + std::to_string(rows) + " task cards; the tables hold " +
                      std::to_string(kMaxTaskRows));
  if (a.GapCount > kMaxGaps)
    throw TaskRefused("the task holds " + std::to_string(a.GapCount) + " gaps; at most " +
                      std::to_string(kMaxGaps) + " are allowed");
  if (rows > kDeckSize)
    throw TaskRefused("the task holds " + std::to_string(rows) +
                      " task cards; the chain has only 36 places");

  std::vector<std::bitset<kDeckSize>> fits;
  std::vector<int> rowOf;
  std::bitset<kDeckSize> fixedCards;
  for (int k = 0; k < rows; ++k) {
    const CardCode c = a.TaskCards[k].code;
    std::bitset<kDeckSize> f;
    switch (KindOf(c, t)) {
      case RowKind::Bad:
        throw TaskRefused('"' + CodeText(c) + "\" is no card or wildcard of the " +
                          (t.NotationId() == Notation::Ru ? "Ru" : "En") + " notation");
      case RowKind::AnyCard:
        continue;
      case RowKind::Fixed:
        if (fixedCards[t.DeckIndex(c)])
          throw TaskRefused("no deal can fit the task: the card \"" + CodeText(c) +
                            "\" stands twice in it");
        fixedCards.set(t.DeckIndex(c));
        f.set(t.DeckIndex(c));
        break;
      case RowKind::RankOnly:
        for (int s = 0; s < kSuitCount; ++s) f.set(s * kRankCount + t.RankIndex(c[0]));
        break;
      case RowKind::SuitOnly:
        for (int r = 0; r < kRankCount; ++r) f.set(t.SuitIndex(c[1]) * kRankCount + r);
        break;
    }
    fits.push_back(f);
    rowOf.push_back(k);
  }
  // The fixed cards are matched first, so that a wildcard that no card is left for is named,
  // not the fixed card that comes after it ("6? ** 6s 6d 6c 6h " names "6?").
  std::vector<std::size_t> order(fits.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_partition(order.begin(), order.end(),
                        [&](std::size_t k) { return fits[k].count() == 1; });
  std::vector<std::bitset<kDeckSize>> ordered;
  for (std::size_t k : order) ordered.push_back(fits[k]);
  if (const int first = RowMatcher(std::move(ordered)).FirstUnserved(); first >= 0) {
    const int unserved = static_cast<int>(order[static_cast<std::size_t>(first)]);
    const CardCode c = a.TaskCards[rowOf[unserved]].code;
    throw TaskRefused("no deal can fit the task: no card is left for \"" + CodeText(c) +
                      "\" (task card " + std::to_string(rowOf[unserved] + 1) +
                      ") once the other task cards have theirs");
  }

  if (!listed) return;
  const auto count = CountLayouts(a);
  if (!count || *count > static_cast<std::uint64_t>(kMaxVariantCount))
    throw TaskRefused(
        "the task has " +
        (count ? std::to_string(*count) : std::string("more than 18446744073709551615")) +
        " block layouts; at most 2147483647 can be listed");
}

}  // namespace velkor
