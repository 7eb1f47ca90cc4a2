/*
 * Parses the number before ". ", drops the brackets, then tries the codes in each notation until
 * one gives 36 distinct cards.
 */
#include "search/chain_line_reader.h"

#include <array>
#include <charconv>
#include <string>

namespace velkor {

std::optional<ReadChainLineResult> ReadResultChainLine(std::string_view line) {
  ReadChainLineResult out;
  const std::size_t dot = line.find(". ");
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const auto [end, error] = std::from_chars(line.data(), line.data() + dot, out.number);
  // The digits must reach the dot: "12. " gives 12, while "12a. " is refused.
  if (error != std::errc() || end != line.data() + dot) return std::nullopt;
  std::string codes;
  for (const char ch : line.substr(dot + 2))
    if (ch != '<' && ch != '>') codes += ch;
  if (codes.size() != 2 * kDeckSize) return std::nullopt;
  for (const Notation n : {Notation::Ru, Notation::En}) {
    const NotationTables& tables = TablesFor(n);
    std::array<bool, kDeckSize> seen{};
    bool whole = true;
    for (int p = 1; p <= kDeckSize && whole; ++p) {
      const Card c = tables.DeckIndex({codes[2 * p - 2], codes[2 * p - 1]});
      // The missing card is ruled out before it could index seen.
      whole = c != kNoCard && !seen[c];
      if (whole) seen[c] = true;
      // A failed first notation leaves cards here; a successful second overwrites all 36.
      out.dealt[p] = c;
    }
    if (whole) {
      out.notation = n;
      return out;
    }
  }
  return std::nullopt;
}

}  // namespace velkor
