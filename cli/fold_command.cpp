#include <cstdio>
#include <string>

#include "cli/card_input.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/usage_error.h"
#include "search/result_lines.h"

namespace velkor::cli {
namespace {

std::string Lengths(const std::vector<int>& lengths) {
  std::string text;
  for (int n : lengths) {
    if (!text.empty()) text += ':';
    text += std::to_string(n);
  }
  return text;
}

}  // namespace

int RunFold(const std::vector<std::string>& cards, bool check) {
  Codec codec;
  const std::optional<LoggedChain> logged = ReadChainLine(cards, codec);
  if (check && !logged)
    throw UsageError(
        "--check compares a chain line's brackets with the fold; give a chain line "
        "such as \"<6\xD0\xBF\x37\xD0\xBF><8\xD0\xBF...>\"");
  const DealtChain dealt = logged ? logged->dealt : ReadChain(cards, codec);
  const std::int64_t n = logged ? logged->number : 1;
  CardChain after = dealt.chain;
  FoldTables fold;
  FoldChain(after, dealt.chain, fold);
  const NotationTables& tables = TablesFor(dealt.notation);
  PrintOut(codec.ToUtf8(ChainLine(n, dealt.chain, fold, tables) + "\n" +
                        FoldLine(n, after, fold, tables) + "\n"));
  if (!check) return kExitOk;

  const std::vector<int> folded(fold.SegLen.begin() + 1, fold.SegLen.begin() + 1 + fold.SegCount);
  if (folded == logged->segments) return kExitOk;
  std::fprintf(stderr,
               "velkor-cli: the chain line's segments %s differ from the fold's segments %s\n",
               Lengths(logged->segments).c_str(), Lengths(folded).c_str());
  return kExitDifference;
}

}  // namespace velkor::cli
