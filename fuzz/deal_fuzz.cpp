// FoldChain and PlaceTaskCards on arbitrary permutations and task rows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/chain.h"
#include "engine/deal.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace velkor;

// Consumes the input byte by byte; zeros once it runs out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool Empty() const { return pos_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

std::uint64_t CardSet(const CardChain& chain, int from, int to) {
  std::uint64_t set = 0;
  for (int p = from; p <= to; ++p)
    if (!chain.Empty(p)) set |= 1ull << chain[p];
  return set;
}

void CheckFold(const CardChain& dealt) {
  CardChain chain = dealt;
  FoldTables fold;
  FoldChain(chain, dealt, fold);
  const int left = RemainingCards(chain);
  FUZZ_CHECK(left >= 2 && left <= 36);
  for (int p = 1; p <= 36; ++p) FUZZ_CHECK(chain.Empty(p) == (p > left));  // compact
  FUZZ_CHECK((CardSet(chain, 1, 36) & ~CardSet(dealt, 1, 36)) == 0);       // only dealt cards
  FUZZ_CHECK(chain[left] == dealt[36]);                                    // the last card stays
  int lengths = 0, folds = 0;
  for (int f = 1; f <= fold.SegCount; ++f) {
    lengths += fold.SegLen[f];
    folds += fold.SegLen[f] - fold.SegRest[f];
    FUZZ_CHECK(fold.SegLen[f] - fold.SegRest[f] >= 1);
    FUZZ_CHECK(lengths <= 36 && dealt[lengths] == fold.SegCard[f]);
  }
  FUZZ_CHECK(folds == 36 - left);
  if (left == 2) FUZZ_CHECK(lengths == 36);
  for (char c : fold.CsiFlags) FUZZ_CHECK(c == 'Y' || c == 'n');
  // The remaining cards keep their dealt order.
  int p = 1;
  for (int q = 1; q <= 36 && p <= left; ++q)
    if (dealt[q] == chain[p]) ++p;
  FUZZ_CHECK(p == left + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  // A permutation from the bytes (Fisher-Yates), so every ordering can be reached.
  CardChain chain;
  InitChain(chain);
  for (int p = 36; p >= 2; --p) std::swap(chain[p], chain[1 + in.Next() % p]);
  CheckFold(chain);

  // Task rows: codes over the notation's characters and wildcards, any targets.
  const NotationTables& t = TablesFor(in.Next() & 1 ? Notation::En : Notation::Ru);
  std::vector<TaskCard> rows;
  while (!in.Empty() && rows.size() < 40) {
    const std::uint8_t kind = in.Next(), value = in.Next(), target = in.Next();
    CardCode code{'?', '?'};
    if (kind % 4 == 0) code = t.Code(static_cast<Card>(value % 36));
    if (kind % 4 == 1) code = {t.Ranks()[value % 9], '?'};
    if (kind % 4 == 2) code = {'?', t.Suits()[value % 4]};
    rows.push_back(TaskCard{code, 0, 0, target % 36});
  }
  const CardChain before = chain;
  Random random(size);
  PlacedFlags flags{};
  const bool fits = PlaceTaskCards(chain, rows, t, random, flags);
  FUZZ_CHECK(CardSet(chain, 1, 36) == (1ull << 36) - 1);  // still a permutation
  FUZZ_CHECK(CardSet(before, 1, 36) == (1ull << 36) - 1);
  if (fits) {
    for (const TaskCard& row : rows) {
      const CardCode have = t.Code(chain[row.target + 1]);
      FUZZ_CHECK(row.code[0] == '?' || row.code[0] == have[0]);
      FUZZ_CHECK(row.code[1] == '?' || row.code[1] == have[1]);
    }
  }
  // With distinct targets every placed card stands at the target of some row.
  std::uint64_t targets = 0;
  bool distinct = true;
  for (const TaskCard& row : rows) {
    distinct &= !((targets >> row.target) & 1);
    targets |= 1ull << row.target;
  }
  for (int c = 0; c < 36 && distinct; ++c) {
    if (!flags[c]) continue;
    bool atTarget = false;
    for (const TaskCard& row : rows) atTarget |= chain[row.target + 1] == c;
    FUZZ_CHECK(atTarget);
  }
  CheckFold(chain);
  return 0;
}
