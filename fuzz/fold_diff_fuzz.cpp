// The engine's fold against the plain reference fold on any compact chain of cards, repeats
// allowed, with any chain as dealt and any leftovers in the tables: the two must agree on the
// chain, every table entry and the CSI flags.
#include <cstddef>
#include <cstdint>

#include "engine/chain.h"
#include "engine/reference/reference_fold.h"
#include "fuzz/fuzz_check.h"

using namespace velkor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };

  // Byte 0: the chain's length; then its cards; then the chain as dealt, positions 1..3 (a byte
  // of 36 or more keeps the dealt card); then leftovers of an earlier fold.
  const int length = next() % (kDeckSize + 1);
  CardChain chain;
  for (int p = 1; p <= length; ++p) chain[p] = static_cast<Card>(next() % kDeckSize);
  CardChain before = chain;
  for (int p = 1; p <= 3; ++p)
    if (const std::uint8_t b = next(); b < kDeckSize) before[p] = b;
  FoldTables tables;
  tables.SegCount = next() % 35;
  for (int f = 0; f < 37; ++f) {
    tables.SegLen[f] = next();
    tables.SegRest[f] = static_cast<std::int8_t>(next());
    tables.SegCard[f] = next() % kDeckSize;
  }
  for (char& c : tables.CsiFlags) c = next() & 1 ? 'Y' : 'n';

  CardChain fast = chain, plain = chain;
  FoldTables fastTables = tables, plainTables = tables;
  FoldChain(fast, before, fastTables);
  reference::FoldChain(plain, before, plainTables);
  FUZZ_CHECK(fast == plain);
  FUZZ_CHECK(fastTables.SegCount == plainTables.SegCount);
  FUZZ_CHECK(fastTables.SegLen == plainTables.SegLen);
  FUZZ_CHECK(fastTables.SegRest == plainTables.SegRest);
  FUZZ_CHECK(fastTables.SegCard == plainTables.SegCard);
  FUZZ_CHECK(fastTables.CsiFlags == plainTables.CsiFlags);
  return 0;
}
