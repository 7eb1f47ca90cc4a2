// The enumeration of a task against a brute force: up to six free cards under any slots (any-card,
// rank and suit rows, gaps) before or after the other cards fixed in deck order. Every order of
// the free cards that fits is dealt once, in order, with the fold FoldChain gives; the count is
// exact unless marked a bound; subtrees and a resumption rejoin to the whole.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/chain.h"
#include "engine/enumeration.h"
#include "engine/errors.h"
#include "engine/reference/reference_fit.h"
#include "engine/task_text.h"
#include "fuzz/fuzz_check.h"

using namespace velkor;

namespace {

using Cards = std::array<Card, kDeckSize>;

CardChain ChainOf(const Cards& cards) {
  CardChain chain;
  for (int p = 1; p <= kDeckSize; ++p) chain[p] = cards[static_cast<std::size_t>(p - 1)];
  return chain;
}

std::vector<Cards> Enumerate(ChainEnumerator& e) {
  std::vector<Cards> out;
  while (e.Next()) out.push_back(e.Cards());
  return out;
}

std::string Slot(char a, char b) {
  return std::string{a, b, ' '};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  const NotationTables& en = TablesFor(Notation::En);

  // Byte 0: how many cards are free (1 to 6), whether their slots come first, where a gap that
  // completes the task goes. Then the free cards, then a byte per slot over them.
  const std::uint8_t head = next();
  const int k = 1 + head % 6;
  const bool slotsFirst = (head >> 3) & 1, gapFirst = (head >> 4) & 1;
  std::vector<Card> free;
  CardMask used = 0;
  for (int i = 0; i < k; ++i) {
    auto c = static_cast<Card>(next() % kDeckSize);
    while ((used >> c) & 1) c = static_cast<Card>((c + 1) % kDeckSize);
    used |= 1ull << c;
    free.push_back(c);
  }
  // Then how many rows (so that gaps hold the rest), a byte per row, and which of the places
  // between and around the rows hold a gap.
  const int rows = next() % (k + 1);
  std::vector<std::string> slots;
  for (int i = 0; i < rows; ++i) {
    const std::uint8_t t = next();
    const CardCode some = en.Code(free[static_cast<std::size_t>(t / 8 % k)]);
    switch (t % 8) {
      case 1:
        slots.push_back(Slot(some[0], '?'));
        break;
      case 2:
        slots.push_back(Slot('?', some[1]));
        break;
      case 3:
        slots.push_back(Slot(en.Ranks()[t / 8 % kRankCount], '?'));
        break;
      case 4:
        slots.push_back(Slot('?', en.Suits()[t / 8 % kSuitCount]));
        break;
      case 5:
        slots.push_back(Slot(some[0], some[1]));
        break;  // a free card fixed after all
      default:
        slots.push_back(Slot('?', '?'));
    }
  }
  const std::uint8_t gaps = next();
  std::string region;
  bool gap = false;
  for (int i = 0; i <= rows; ++i) {
    if ((gaps >> (i % 8)) & 1) {
      region += Slot('*', '*');
      gap = true;
    }
    if (i < rows) region += slots[static_cast<std::size_t>(i)];
  }
  if (rows < k && !gap) region = gapFirst ? Slot('*', '*') + region : region + Slot('*', '*');
  std::string fixed;
  for (Card t = 0; t < kDeckSize; ++t)
    if (!((used >> t) & 1)) fixed += Slot(en.Code(t)[0], en.Code(t)[1]);
  const std::string task = slotsFirst ? region + fixed : fixed + region;
  if (TaskLength(task) < kDeckSize) return 0;
  const TaskAnalysis analysis = AnalyseTask(task);
  try {
    CheckTask(analysis, en, false);
  } catch (const TaskRefused&) {
    return 0;
  }

  // The brute force: every order of the free cards in their positions.
  std::sort(free.begin(), free.end());
  std::vector<Cards> brute;
  do {
    Cards chain{};
    std::size_t p = 0;
    auto put = [&](std::vector<Card>::const_iterator a, std::vector<Card>::const_iterator b) {
      for (; a != b; ++a) chain[p++] = *a;
    };
    std::vector<Card> rest;
    for (Card t = 0; t < kDeckSize; ++t)
      if (!((used >> t) & 1)) rest.push_back(t);
    if (slotsFirst) {
      put(free.begin(), free.end());
      put(rest.begin(), rest.end());
    } else {
      put(rest.begin(), rest.end());
      put(free.begin(), free.end());
    }
    if (reference::FitsTask(task, chain, en)) brute.push_back(chain);
  } while (std::next_permutation(free.begin(), free.end()));
  std::sort(brute.begin(), brute.end());

  const FitPattern pattern(analysis, en);
  ChainEnumerator e(pattern);
  std::vector<Cards> dealt;
  while (e.Next()) {
    dealt.push_back(e.Cards());
    CardChain chain = ChainOf(e.Cards());
    FoldTables want;
    FoldChain(chain, ChainOf(e.Cards()), want);
    CardChain after;
    FoldTables got;
    e.Fold().CopyOut(after, got);
    FUZZ_CHECK(after == chain);
    FUZZ_CHECK(got.SegCount == want.SegCount && got.SegLen == want.SegLen &&
               got.SegCard == want.SegCard && got.CsiFlags == want.CsiFlags);
  }
  FUZZ_CHECK(dealt == brute);  // in order, each once

  // Pruned, one by one and in runs, over the whole and over subtrees: as many chains, every one
  // not cut the same, no result cut, no run longer than asked.
  const std::uint64_t most = next() % 2 ? 1 + next() % 8 : ~0ull;
  const std::size_t pieces = 1 + next() % 64;
  for (const bool split : {false, true}) {
    std::vector<Subtree> trees{Subtree{{}, CountChains(pattern)}};
    if (split) trees = SplitSubtrees(pattern, pieces);
    std::size_t nth = 0;
    for (const Subtree& t : trees) {
      ChainEnumerator pruned(pattern, true);
      pruned.Start(t.prefix);
      for (std::uint64_t n; (n = split ? pruned.NextRun(most) : pruned.Next()) != 0; nth += n) {
        FUZZ_CHECK(n <= most && nth + n <= brute.size());
        if (!pruned.Skipped()) {
          FUZZ_CHECK(n == 1);
          FUZZ_CHECK(pruned.Cards() == brute[nth]);
        }
        for (std::size_t i = nth; i < nth + n; ++i) {
          CardChain folded = ChainOf(brute[i]);
          FoldTables tables;
          FoldChain(folded, ChainOf(brute[i]), tables);
          if (pruned.Skipped())
            FUZZ_CHECK(RemainingCards(folded) != 2);
          else
            FUZZ_CHECK(pruned.Fold().Remaining() == RemainingCards(folded));
        }
      }
    }
    FUZZ_CHECK(nth == brute.size());
  }

  const ChainCount count = CountChains(pattern);
  FUZZ_CHECK(count.exact.has_value());
  FUZZ_CHECK(count.bound ? *count.exact >= brute.size() : *count.exact == brute.size());

  std::vector<Cards> joined;
  for (const Subtree& t : SplitSubtrees(pattern, 1 + next() % 64)) {
    ChainEnumerator sub(pattern);
    sub.Start(t.prefix);
    const std::vector<Cards> own = Enumerate(sub);
    FUZZ_CHECK(t.count.exact.has_value());
    FUZZ_CHECK(count.bound || !t.count.bound);
    FUZZ_CHECK(t.count.bound ? *t.count.exact >= own.size() : *t.count.exact == own.size());
    joined.insert(joined.end(), own.begin(), own.end());
  }
  FUZZ_CHECK(joined == brute);

  if (!brute.empty()) {
    const std::size_t stop = next() % brute.size();
    ChainEnumerator resumed(pattern);
    FUZZ_CHECK(resumed.ResumeAfter(brute[stop]));
    FUZZ_CHECK(Enumerate(resumed) ==
               std::vector<Cards>(brute.begin() + static_cast<long>(stop) + 1, brute.end()));
  }
  return 0;
}
