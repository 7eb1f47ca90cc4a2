#pragma once
// Cards, tasks and power-transit values typed at the command line, checked and turned into the
// engine's Windows-1251 codes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/text_codec.h"
#include "engine/notation.h"

namespace velkor::cli {

// A dealt chain: the 36 distinct cards of one notation, one argument each or several in one
// argument separated by blanks. Throws UsageError naming the first bad argument.
struct DealtChain {
  Notation notation = Notation::Ru;
  std::array<Card, kDeckSize> cards{};  // position 1 first
};
DealtChain ReadChain(const std::vector<std::string>& args, Codec& codec);

// A chain line as the logs hold it: an optional number and ". ", then the 36 cards in angle
// brackets, one pair per fold segment. UTF-8, or Windows-1251 bytes when the text is not valid
// UTF-8. nullopt when the text holds no "<"; a malformed line throws UsageError.
struct LoggedChain {
  DealtChain dealt;
  std::int64_t number = 1;
  std::vector<int> segments;  // cards in each pair of brackets, in order
};
std::optional<LoggedChain> ReadChainLine(const std::vector<std::string>& args, Codec& codec);

// A task as the task box could hold it: slots of a code and a space (the last space may be
// missing), every code a card, a wildcard or a gap of one notation, and a gap or 36 slots.
// Throws UsageError.
struct TaskInput {
  std::string text;                  // Windows-1251, each slot with its space
  std::optional<Notation> notation;  // the notation its codes show, if any
};
TaskInput ReadTask(std::string_view utf8, Codec& codec);

// A card or a rank-only or suit-only wildcard in either notation, written in the given one.
// Throws UsageError.
std::string ReadCardValue(std::string_view utf8, Notation notation, Codec& codec);

}  // namespace velkor::cli
