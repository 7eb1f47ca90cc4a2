/*
 * Folds dealt chains and prints the chain line and fold line of each. RunFold hands cards from the
 * command line to FoldOne in one piece, or, for a lone "-", calls FoldOne for each nonblank line
 * of standard input. One Codec serves the whole run. A difference found by the check comes back as
 * an exit status, while bad input travels as an exception.
 */
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/card_input.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/usage_error.h"
#include "engine/fold_steps.h"
#include "search/result_lines.h"
#include "search/take_out_line.h"

namespace velkor::cli {
namespace {

// Joins the lengths with colons, so 6, 3 and 27 give "6:3:27"; an empty list gives empty text.
std::string Lengths(const std::vector<int>& lengths) {
  std::string text;
  for (int n : lengths) {
    if (!text.empty()) text += ':';
    text += std::to_string(n);
  }
  return text;
}

// One chain, or one chain line, as `fold` prints it, with its take-outs when `steps`;
// kExitDifference when `check` finds the brackets other than the fold's segments.
int FoldOne(const std::vector<std::string>& cards, bool check, bool steps, Codec& codec) {
  const std::optional<LoggedChain> logged = ReadChainLine(cards, codec);
  if (check && !logged)
    throw UsageError(
        "--check compares a chain line's brackets with the fold; give a chain line "
        "such as \"<6\xD0\xBF\x37\xD0\xBF><8\xD0\xBF...>\"");
  // Plain cards reach this only without `check`, which has already insisted on a chain line; they
  // fold as chain number 1.
  const DealtChain dealt = logged ? logged->dealt : ReadChain(cards, codec);
  const std::int64_t n = logged ? logged->number : 1;
  const NotationTables& tables = TablesFor(dealt.notation);
  const FoldedChain folded = FoldCards(n, dealt.cards, tables);
  std::string out = folded.chainLine + "\n" + folded.foldLine + "\n";
  if (steps) {
    CardChain chain;
    // CardChain is filled from position 1 while the dealt cards start at 0, hence the shift by
    // one.
    for (int p = 1; p <= kDeckSize; ++p) chain[p] = dealt.cards[static_cast<std::size_t>(p - 1)];
    const std::vector<TakeOut> takeOuts = FoldStepByStep(chain).takeOuts;
    for (std::size_t k = 0; k < takeOuts.size(); ++k)
      out += TakeOutLine(static_cast<int>(k) + 1, takeOuts[k], tables) + "\n";
  }
  PrintOut(codec.ToUtf8(out));
  if (!check) return kExitOk;

  // `logged` holds a value here, because `check` without a chain line has thrown above.
  if (folded.segments == logged->segments) return kExitOk;
  PrintErr("velkor-cli: the chain line's segments " + Lengths(logged->segments) +
           " differ from the fold's segments " + Lengths(folded.segments) + "\n");
  return kExitDifference;
}

}  // namespace

int RunFold(const std::vector<std::string>& cards, bool check, bool steps) {
  Codec codec;
  if (cards.size() > 1 && std::find(cards.begin(), cards.end(), "-") != cards.end())
    throw UsageError("- reads the chains from standard input and stands alone, without cards");
  if (cards != std::vector<std::string>{"-"}) return FoldOne(cards, check, steps, codec);
  // One chain or chain line a line of standard input; a bad line ends the reading.
  int status = kExitOk;
  std::string line;
  for (std::int64_t number = 1; std::getline(std::cin, line); ++number) {
    // getline removes only the line feed, so a CRLF line still ends in a carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    try {
      // A difference does not end the reading, and a later line that agrees does not clear the
      // status.
      if (FoldOne({line}, check, steps, codec) == kExitDifference) status = kExitDifference;
    } catch (const UsageError& e) {
      throw UsageError("standard input, line " + std::to_string(number) + ": " + e.what());
    }
  }
  // getline stops at the end of the input and at a read error alike; bad() tells the second apart.
  if (std::cin.bad()) throw IoError("standard input", "cannot be read");
  return status;
}

}  // namespace velkor::cli
