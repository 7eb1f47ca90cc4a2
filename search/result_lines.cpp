#include "search/result_lines.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace velkor {
namespace {

void AppendNumber(std::string& out, std::int64_t n) {
  // Without a string of its own: a result line takes some twenty numbers.
  std::array<char, 24> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
  out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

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
  std::string line;
  line.reserve(2 * kDeckSize + 2 * static_cast<std::size_t>(fold.SegCount));
  int p = 1;
  for (int f = 1; f <= fold.SegCount; ++f) {
    line += '<';
    for (const int end = p + fold.SegLen[f]; p < end && p <= kDeckSize; ++p)
      AppendCode(line, tables.Code(before[p]));
    line += '>';
  }
  for (; p <= kDeckSize && !before.Empty(p); ++p) AppendCode(line, tables.Code(before[p]));
  return line;
}

std::string FoldText(const CardChain& after, const FoldTables& fold, const NotationTables& tables) {
  std::string line;
  line.reserve(96 + 6 * static_cast<std::size_t>(fold.SegCount));
  for (int p = 1; p <= kDeckSize && !after.Empty(p); ++p) {
    if (p > 1) line += '-';
    AppendCode(line, tables.Code(after[p]));
  }
  line += "  //  EFL=";
  AppendNumber(line, Efl(fold));
  line += "  [";
  line.append(fold.CsiFlags.data(), fold.CsiFlags.size());
  line += "]  F(";
  AppendNumber(line, fold.SegCount);
  line += "): ";
  for (int f = 1; f <= fold.SegCount; ++f) {
    if (f > 1) line += ':';
    AppendNumber(line, fold.SegLen[f]);
  }
  line += "  //  (";
  for (int f = 1; f <= fold.SegCount; ++f) {
    if (f > 1) line += ',';
    AppendNumber(line, FoldCount(fold, f));
  }
  line += ')';
  return line;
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
