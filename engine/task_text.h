#pragma once
// The task text: slots of a two-character code and a space, and its analysis into blocks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/notation.h"

namespace velkor {

inline constexpr int kMaxTaskRows = 100;
inline constexpr int kMaxGaps = 100;
inline constexpr std::int64_t kMaxVariantCount = 2147483647;

// Whole slots of the text (its length divided by 3).
inline int SlotCount(std::string_view task) {
  return static_cast<int>(task.size() / 3);
}

// Code of slot k (1-based).
inline CardCode SlotCode(std::string_view task, int k) {
  return CardCode{task[3 * k - 3], task[3 * k - 2]};
}

inline bool IsGap(CardCode c) {
  return c[0] == '*' && c[1] == '*';
}

// What a task code asks of its position, by its wildcards alone: a card, any card of a rank, any
// card of a suit, or any card at all.
enum class CodeKind { Fixed, RankOnly, SuitOnly, AnyCard };
inline CodeKind KindOfCode(CardCode c) {
  const bool anyRank = c[0] == '?', anySuit = c[1] == '?';
  if (anyRank && anySuit) return CodeKind::AnyCard;
  if (anySuit) return CodeKind::RankOnly;
  return anyRank ? CodeKind::SuitOnly : CodeKind::Fixed;
}

// The cards a code admits (bit t: card t, the DeckTemplate index); none for a code that is no
// card or wildcard of the notation.
std::uint64_t CardsOfCode(CardCode c, const NotationTables& tables);

// Task length L: the number of whole slots, or 36 as soon as a slot is "**".
int TaskLength(std::string_view task);

// One non-gap slot of the task.
struct TaskCard {
  CardCode code{};
  int block = 0;   // number of gaps before the slot
  int offset = 0;  // task cards of the same block before it
  int target = 0;  // 0-based chain position in the drawn layout
};

// The task cut at its gaps into blocks 0..MaxBlock.
struct TaskAnalysis {
  std::vector<TaskCard> TaskCards;
  int GapCount = 0;
  int MaxBlock = 0;
  std::vector<int> BlockMaxOffset;  // per block, -1 when it holds no card

  int TaskCardCount() const { return static_cast<int>(TaskCards.size()); }
  int BlockLength(int block) const { return BlockMaxOffset[block] + 1; }
};

TaskAnalysis AnalyseTask(std::string_view task);

// Number of block layouts, counted as if adjacent gaps were one; nullopt past 64 bits.
// Meaningful for a task that fits the chain (at most 36 task cards).
std::optional<std::uint64_t> CountLayouts(const TaskAnalysis& analysis);

// Throws TaskRefused when the layouts cannot hold the task or no deal can fit it: more than 36
// task cards, more rows or gaps than the tables hold, a code that is no card or wildcard of the
// notation, a card twice or wildcards that the cards cannot serve, or too many layouts.
// A full search lists no layouts: `listed` false leaves out the limit on their number.
void CheckTask(const TaskAnalysis& analysis, const NotationTables& tables, bool listed = true);

// Whether the code is a card, a rank-only or a suit-only wildcard of the notation ("??" is not).
bool IsCardOrWildcard(CardCode code, const NotationTables& tables);

// The task as a front end shows it in messages: the codes joined by spaces.
std::string CodeText(CardCode code);

}  // namespace velkor
