#pragma once
// Carrying card characters from one notation to the other, by equal position in the alphabets.
// Texts are Windows-1251 bytes.
#include <string>
#include <string_view>

#include "engine/notation.h"

namespace velkor {

// The alphabets a switch maps from and to (ranks 9 characters, suits 4).
struct NotationMapping {
  std::string_view fromRanks, fromSuits, toRanks, toSuits;
};

// The mapping of the switch that makes `target` current: En to Ru for Ru, Ru to En for En.
NotationMapping MappingTo(Notation target);

// The notation that a "Defs:" text selects: exactly "Ru" is Ru, any other text En.
Notation NotationOfText(std::string_view text);
// "Ru" or "En".
std::string_view NotationText(Notation n);

// A rank character takes the rank at its position in toRanks; then, as it now is, a suit
// character takes the suit at its position in toSuits. Other characters stay.
void TranslateChar(char& ch, std::string_view fromRanks, std::string_view fromSuits,
                   std::string_view toRanks, std::string_view toSuits);

// Every character of the task, first to last.
std::string TranslateTask(std::string_view task, std::string_view fromRanks,
                          std::string_view fromSuits, std::string_view toRanks,
                          std::string_view toSuits);
std::string TranslateTask(std::string_view task, const NotationMapping& m);

// The power-transit value: its first and second characters only, as far as it has them.
std::string TranslatePowerTransitValue(std::string_view value, const NotationMapping& m);

}  // namespace velkor
