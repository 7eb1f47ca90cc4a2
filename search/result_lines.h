#pragma once
// The two text lines of a result: the chain as dealt with its segments in angle brackets, and the
// cards left with the fold statistics. Card characters are those of the given notation.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chain.h"
#include "engine/notation.h"

namespace velkor {

// Folds made while segment f (1-based) was open.
inline int FoldCount(const FoldTables& fold, int f) {
  return fold.SegLen[f] - fold.SegRest[f];
}

// The most folds made in one segment; 0 without segments.
int Efl(const FoldTables& fold);

// «N. <cards of segment 1><...><cards of segment F>». Cards after the last segment, which only a
// chain that did not fold down to two cards has, follow the last ">" without brackets.
std::string ChainLine(std::int64_t n, const CardChain& before, const FoldTables& fold,
                      const NotationTables& tables);

// «N. c1-c2  //  EFL=e  [YYn]  F(f): l1:l2:...  //  (k1,k2,...)»: every card left, joined by "-".
std::string FoldLine(std::int64_t n, const CardChain& after, const FoldTables& fold,
                     const NotationTables& tables);

// The same lines without «N. », which Numbered puts before them: a searcher of a run makes them
// before it takes the lock under which results get their numbers.
std::string ChainText(const CardChain& before, const FoldTables& fold,
                      const NotationTables& tables);
std::string FoldText(const CardChain& after, const FoldTables& fold, const NotationTables& tables);
std::string Numbered(std::int64_t n, std::string_view text);

// A chain of 36 cards (position 1 first) folded as a result is: its two lines and the length of
// each of its segments.
struct FoldedChain {
  std::string chainLine, foldLine;
  std::vector<int> segments;
};
FoldedChain FoldCards(std::int64_t n, const std::array<Card, kDeckSize>& cards,
                      const NotationTables& tables);

}  // namespace velkor
