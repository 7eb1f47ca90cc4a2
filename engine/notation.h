#pragma once
// Card notations Ru and En, their alphabets and deck tables. Card characters are Windows-1251
// bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velkor {

enum class Notation { Ru, En };

inline constexpr int kDeckSize = 36;
inline constexpr int kRankCount = 9;
inline constexpr int kSuitCount = 4;

// Two characters: rank then suit ("?" and "*" for wildcards and the gap).
using CardCode = std::array<char, 2>;

// A card held as its index t into DeckTemplate (rank t % 9, suit t / 9), so that both notations
// share one chain representation; kNoCard marks a position emptied by folding.
using Card = std::uint8_t;
inline constexpr Card kNoCard = 0xFF;

inline constexpr std::string_view RanksRu{"6789X\xC2\xC4\xCA\xD2", 9};  // 6 7 8 9 X В Д К Т
inline constexpr std::string_view SuitsRu{"\xEF\xE1\xEA\xF7", 4};       // п б к ч
inline constexpr std::string_view RanksEn{"6789XJQKA", 9};
inline constexpr std::string_view SuitsEn{"sdch", 4};

// DeckTemplate, Ranks and Suits of one notation, always used together.
class NotationTables {
 public:
  explicit NotationTables(Notation n);

  Notation NotationId() const { return notation_; }
  std::string_view Ranks() const { return ranks_; }
  std::string_view Suits() const { return suits_; }
  const std::array<CardCode, kDeckSize>& DeckTemplate() const { return deck_; }

  CardCode Code(Card c) const { return deck_[c]; }
  // 0-based position in Ranks / Suits, or -1.
  int RankIndex(char ch) const { return rankOf_[static_cast<unsigned char>(ch)]; }
  int SuitIndex(char ch) const { return suitOf_[static_cast<unsigned char>(ch)]; }
  // Deck index of a code, or kNoCard when the code is no card of this notation.
  Card DeckIndex(CardCode code) const;

 private:
  Notation notation_;
  std::string_view ranks_, suits_;
  std::array<CardCode, kDeckSize> deck_{};
  std::array<std::int8_t, 256> rankOf_{}, suitOf_{};
};

// The built-in tables: DeckRu / DeckEn with their alphabets.
const NotationTables& TablesFor(Notation n);

// Appends the two characters of a code.
inline void AppendCode(std::string& out, CardCode code) {
  out.push_back(code[0]);
  out.push_back(code[1]);
}

}  // namespace velkor
