/*
 * Converts card text by running TranslateChar over a copy, byte by byte, so the length never
 * changes. MappingTo picks the four alphabets from the target alone, taking the source to be the
 * other notation.
 */
#include "editing/translate.h"

namespace velkor {

NotationMapping MappingTo(Notation target) {
  if (target == Notation::Ru) return {RanksEn, SuitsEn, RanksRu, SuitsRu};
  return {RanksRu, SuitsRu, RanksEn, SuitsEn};
}

Notation NotationOfText(std::string_view text) {
  return text == "Ru" ? Notation::Ru : Notation::En;
}

std::string_view NotationText(Notation n) {
  return n == Notation::Ru ? "Ru" : "En";
}

void TranslateChar(char& ch, std::string_view fromRanks, std::string_view fromSuits,
                   std::string_view toRanks, std::string_view toSuits) {
  // Alphabets of unequal length map only the positions both have.
  if (const auto i = fromRanks.find(ch); i != std::string_view::npos && i < toRanks.size())
    ch = toRanks[i];
  // This lookup sees the result of the rank step, so the order of the two counts wherever a new
  // rank character also occurs in fromSuits.
  if (const auto j = fromSuits.find(ch); j != std::string_view::npos && j < toSuits.size())
    ch = toSuits[j];
}

std::string TranslateTask(std::string_view task, std::string_view fromRanks,
                          std::string_view fromSuits, std::string_view toRanks,
                          std::string_view toSuits) {
  std::string out(task);
  for (char& ch : out) TranslateChar(ch, fromRanks, fromSuits, toRanks, toSuits);
  return out;
}

std::string TranslateTask(std::string_view task, const NotationMapping& m) {
  return TranslateTask(task, m.fromRanks, m.fromSuits, m.toRanks, m.toSuits);
}

std::string TranslatePowerTransitValue(std::string_view value, const NotationMapping& m) {
  std::string out(value);
  // The size test covers values of no or one character; from the third character on, the value is
  // copied unchanged.
  for (std::size_t i = 0; i < out.size() && i < 2; ++i)
    TranslateChar(out[i], m.fromRanks, m.fromSuits, m.toRanks, m.toSuits);
  return out;
}

}  // namespace velkor
