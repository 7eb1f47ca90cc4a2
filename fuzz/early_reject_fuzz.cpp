// The early test and the exact decision against the plain reference fold: a chain of 36 cards
// (repeats allowed) that folds down to two must pass the test, and the decision must say
// whether it does. Byte 0 narrows the cards to a few ranks and suits, where results are common;
// the next 36 bytes are the cards.
#include <cstddef>
#include <cstdint>

#include "engine/chain.h"
#include "engine/early_reject.h"
#include "engine/reference/reference_fold.h"
#include "fuzz/fuzz_check.h"

using namespace velkor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  const std::uint8_t narrow = next();
  const int ranks = 1 + (narrow & 0x0F) % kRankCount;
  const int suits = 1 + (narrow >> 4) % kSuitCount;
  CardChain chain;
  for (int p = 1; p <= kDeckSize; ++p) {
    const std::uint8_t b = next();
    chain[p] = static_cast<Card>((b / ranks) % suits * kRankCount + b % ranks);
  }
  CardChain folded = chain;
  FoldTables tables;
  reference::FoldChain(folded, chain, tables);
  const bool result = RemainingCards(folded) == 2;
  if (result) FUZZ_CHECK(MayFoldDownToTwo(chain));
  FUZZ_CHECK(FoldsDownToTwo(chain) == result);
  return 0;
}
