/*
 * Builds the numbered text line that tells which card was taken out, between which others, and in
 * which segment.
 */
#include "search/take_out_line.h"

namespace velkor {

std::string TakeOutLine(int step, const TakeOut& t, const NotationTables& tables) {
  std::string line = std::to_string(step) + ". ";
  AppendCode(line, tables.Code(t.taken));
  line += " taken out: ";
  // The comma goes after the card equal to t.right.
  for (const Card c : {t.taken, t.between, t.right}) {
    AppendCode(line, tables.Code(c));
    line += c == t.right ? ", " : " ";
  }
  line += t.sameRank ? "same rank" : "same suit";
  line += ", segment " + std::to_string(t.segment);
  return line;
}

}  // namespace velkor
