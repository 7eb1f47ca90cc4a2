/*
 * Cuts a task text into blocks of task cards at its gaps, counts the ways those blocks can lie in
 * the 36-card chain, and refuses tasks that cannot be held or dealt. AnalyseTask does not look at
 * whether a code is valid; CheckTask does that on its result, then turns the codes into card masks
 * for FirstUnmatchedRow. The functions share no state: the notation comes in through the tables
 * passed to them.
 */
#include "engine/task_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <numeric>

#include "engine/chain_count.h"
#include "engine/errors.h"
#include "engine/row_matching.h"

namespace velkor {
namespace {

enum class RowKind { Fixed, RankOnly, SuitOnly, AnyCard, Bad };

// KindOfCode looks only at the question marks; here the other character must also be known to the
// tables, so a wildcard with a foreign rank or suit is Bad.
RowKind KindOf(CardCode c, const NotationTables& t) {
  switch (KindOfCode(c)) {
    case CodeKind::AnyCard:
      return RowKind::AnyCard;
    case CodeKind::RankOnly:
      return t.RankIndex(c[0]) >= 0 ? RowKind::RankOnly : RowKind::Bad;
    case CodeKind::SuitOnly:
      return t.SuitIndex(c[1]) >= 0 ? RowKind::SuitOnly : RowKind::Bad;
    case CodeKind::Fixed:
      break;
  }
  return t.DeckIndex(c) != kNoCard ? RowKind::Fixed : RowKind::Bad;
}

}  // namespace

std::uint64_t CardsOfCode(CardCode c, const NotationTables& t) {
  std::uint64_t m = 0;
  switch (KindOfCode(c)) {
    case CodeKind::AnyCard:
      return (1ull << kDeckSize) - 1;
    case CodeKind::RankOnly:
      // A card's bit is suit * 9 + rank, so a rank takes every ninth bit: rank 2 gives bits 2, 11,
      // 20 and 29. A suit is nine bits in a row: suit 2 gives bits 18 to 26.
      if (const int r = t.RankIndex(c[0]); r >= 0)
        for (int s = 0; s < kSuitCount; ++s) m |= 1ull << (s * kRankCount + r);
      return m;
    case CodeKind::SuitOnly:
      if (const int s = t.SuitIndex(c[1]); s >= 0) m = 0x1FFull << (s * kRankCount);
      return m;
    case CodeKind::Fixed:
      break;
  }
  const Card card = t.DeckIndex(c);
  return card == kNoCard ? 0 : 1ull << card;
}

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
    // Each gap opens a new block, even an empty one: a card, two gaps and a card give blocks 0 and
    // 2 one card each, and BlockMaxOffset becomes 0, -1, 0.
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
  // Gap b follows block b - 1; when that block is empty, the gap touches the one before it and is
  // not counted again. The first gap has none before it, so it counts even at the start of the
  // task.
  for (int b = 1; b <= a.MaxBlock; ++b)
    if (b == 1 || a.BlockMaxOffset[b - 1] >= 0) ++gaps;
  if (gaps == 0) return 1;
  const int cards = a.TaskCardCount();
  if (cards > kDeckSize) return 0;
  const int g = static_cast<int>(gaps);
  // The free cards are shared out among g gaps, any of which may get none. With 34 task cards and
  // two gaps, 2 cards are free and Binomial(3, 1) gives 3 layouts: 0+2, 1+1, 2+0.
  return Binomial(kDeckSize - cards + g - 1, g - 1).exact;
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

  std::vector<std::uint64_t> fits;
  std::vector<int> rowOf;
  std::bitset<kDeckSize> fixedCards;
  for (int k = 0; k < rows; ++k) {
    const CardCode c = a.TaskCards[k].code;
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
        break;
      case RowKind::RankOnly:
      case RowKind::SuitOnly:
        break;
    }
    const std::uint64_t f = CardsOfCode(c, t);
    fits.push_back(f);
    rowOf.push_back(k);
  }
  // The fixed cards are matched first, so that a wildcard that no card is left for is named,
  // not the fixed card that comes after it ("6? ** 6s 6d 6c 6h " names "6?").
  std::vector<std::size_t> order(fits.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_partition(order.begin(), order.end(),
                        [&](std::size_t k) { return std::popcount(fits[k]) == 1; });
  std::vector<std::uint64_t> ordered;
  for (std::size_t k : order) ordered.push_back(fits[k]);
  if (const int first = FirstUnmatchedRow(ordered, (1ull << kDeckSize) - 1); first >= 0) {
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
