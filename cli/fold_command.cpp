#include <cstdio>

#include "cli/card_input.h"
#include "cli/commands.h"
#include "search/result_lines.h"

namespace velkor::cli {

int RunFold(const std::vector<std::string>& cards) {
  Codec codec;
  const DealtChain dealt = ReadChain(cards, codec);
  CardChain after = dealt.chain;
  FoldTables fold;
  FoldChain(after, dealt.chain, fold);
  const NotationTables& tables = TablesFor(dealt.notation);
  const std::string lines =
      ChainLine(1, dealt.chain, fold, tables) + "\n" + FoldLine(1, after, fold, tables) + "\n";
  std::fputs(codec.ToUtf8(lines).c_str(), stdout);
  return kExitOk;
}

}  // namespace velkor::cli
