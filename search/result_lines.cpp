#include "search/result_lines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace velkor {
namespace {

void AppendNumber(std::string& out, std::int64_t n) {
  // Without a string of its own: a result line takes some twenty numbers.
  std::array<char, 24> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
  out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

// A line written into a buffer of its longest length and made a string once: a result's two
// lines are some two hundred characters and twenty numbers.
template <std::size_t kMost>
class LineBuffer {
 public:
  void Put(char c) { text_[size_++] = c; }
  void Put(std::string_view s) {
    std::copy(s.begin(), s.end(), text_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += s.size();
  }
  void Put(CardCode code) {
    text_[size_++] = code[0];
    text_[size_++] = code[1];
  }
  void Number(std::int64_t n) {
    // Lengths and counts of segments: one or two digits, nearly always.
    if (n >= 0 && n < 100) {
      if (n >= 10) text_[size_++] = static_cast<char>('0' + n / 10);
      text_[size_++] = static_cast<char>('0' + n % 10);
      return;
    }
    char* at = text_.data() + size_;
    size_ = static_cast<std::size_t>(std::to_chars(at, text_.data() + kMost, n).ptr - text_.data());
  }
  std::string Text() const { return {text_.data(), size_}; }

 private:
  std::array<char, kMost> text_;
  std::size_t size_ = 0;
};

void AppendPrefix(std::string& out, std::int64_t n) {
  AppendNumber(out, n);
  out += ". ";
}

}  // namespace

int Efl(const FoldTables& fold) {
  int efl = 0;
  for (int f = 1; f <= fold.SegCount; ++f) efl = std::max(efl, FoldCount(fold, f));
  return efl;
}

std::string ChainLine(std::int64_t n, const CardChain& before, const FoldTables& fold,
                      const NotationTables& tables) {
  return Numbered(n, ChainText(before, fold, tables));
}

std::string FoldLine(std::int64_t n, const CardChain& after, const FoldTables& fold,
                     const NotationTables& tables) {
  return Numbered(n, FoldText(after, fold, tables));
}

std::string Numbered(std::int64_t n, std::string_view text) {
  std::string line;
  line.reserve(24 + text.size());
  AppendPrefix(line, n);
  line += text;
  return line;
}

std::string ChainText(const CardChain& before, const FoldTables& fold,
                      const NotationTables& tables) {
  LineBuffer<4 * kDeckSize> line;  // every card, and a segment's brackets around each
  int p = 1;
  for (int f = 1; f <= fold.SegCount; ++f) {
    line.Put('<');
    for (const int end = p + fold.SegLen[f]; p < end && p <= kDeckSize; ++p)
      line.Put(tables.Code(before[p]));
    line.Put('>');
  }
  for (; p <= kDeckSize && !before.Empty(p); ++p) line.Put(tables.Code(before[p]));
  return line.Text();
}

std::string FoldText(const CardChain& after, const FoldTables& fold, const NotationTables& tables) {
  // The cards with their dashes, the words and flags, and a length and a count for each of up
  // to 36 segments with their separators, room left for numbers of any size.
  constexpr std::size_t kNumber = 1 + 11;
  LineBuffer<3 * kDeckSize + 32 + (2 + 2 * kDeckSize) * kNumber> line;
  for (int p = 1; p <= kDeckSize && !after.Empty(p); ++p) {
    if (p > 1) line.Put('-');
    line.Put(tables.Code(after[p]));
  }
  line.Put("  //  EFL=");
  line.Number(Efl(fold));
  line.Put("  [");
  line.Put(std::string_view(fold.CsiFlags.data(), fold.CsiFlags.size()));
  line.Put("]  F(");
  line.Number(fold.SegCount);
  line.Put("): ");
  for (int f = 1; f <= fold.SegCount; ++f) {
    if (f > 1) line.Put(':');
    line.Number(fold.SegLen[f]);
  }
  line.Put("  //  (");
  for (int f = 1; f <= fold.SegCount; ++f) {
    if (f > 1) line.Put(',');
    line.Number(FoldCount(fold, f));
  }
  line.Put(')');
  return line.Text();
}

FoldedChain FoldCards(std::int64_t n, const std::array<Card, kDeckSize>& cards,
                      const NotationTables& tables) {
  CardChain before;
  for (int p = 1; p <= kDeckSize; ++p) before[p] = cards[static_cast<std::size_t>(p - 1)];
  CardChain after = before;
  FoldTables fold;
  FoldChain(after, before, fold);
  return {ChainLine(n, before, fold, tables), FoldLine(n, after, fold, tables),
          std::vector<int>(fold.SegLen.begin() + 1, fold.SegLen.begin() + 1 + fold.SegCount)};
}

}  // namespace velkor
