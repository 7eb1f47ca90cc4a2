/*
 * Builds each notation's tables up front, so that characters and deck indices convert by array
 * lookup.
 */
#include "engine/notation.h"

namespace velkor {

NotationTables::NotationTables(Notation n)
    : notation_(n),
      ranks_(n == Notation::Ru ? RanksRu : RanksEn),
      suits_(n == Notation::Ru ? SuitsRu : SuitsEn) {
  // Bytes outside the alphabet keep -1, which DeckIndex turns into kNoCard.
  rankOf_.fill(-1);
  suitOf_.fill(-1);
  for (int r = 0; r < kRankCount; ++r)
    rankOf_[static_cast<unsigned char>(ranks_[r])] = static_cast<std::int8_t>(r);
  for (int s = 0; s < kSuitCount; ++s)
    suitOf_[static_cast<unsigned char>(suits_[s])] = static_cast<std::int8_t>(s);
  // Index 13 gets rank 4 and suit 1; DeckIndex reverses it as 1 * 9 + 4.
  for (int t = 0; t < kDeckSize; ++t)
    deck_[t] = CardCode{ranks_[t % kRankCount], suits_[t / kRankCount]};
}

Card NotationTables::DeckIndex(CardCode code) const {
  const int r = RankIndex(code[0]);
  const int s = SuitIndex(code[1]);
  if (r < 0 || s < 0) return kNoCard;
  return static_cast<Card>(s * kRankCount + r);
}

// Both tables are built on the first call and last until the program exits.
const NotationTables& TablesFor(Notation n) {
  static const NotationTables ru(Notation::Ru);
  static const NotationTables en(Notation::En);
  return n == Notation::Ru ? ru : en;
}

}  // namespace velkor
