#include "engine/hopeless_task.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/chain.h"
#include "engine/early_reject.h"
#include "engine/enumeration.h"
#include "engine/errors.h"

namespace velkor {
namespace {

constexpr std::uint64_t kDeck = (1ull << kDeckSize) - 1;

// Whether one card of `here` meets another card of `right`.
bool MeetsOne(std::uint64_t here, std::uint64_t right) {
  for (; here; here &= here - 1) {
    const int x = __builtin_ctzll(here);
    if (kMatches[static_cast<std::size_t>(x)] & right & ~(1ull << x)) return true;
  }
  return false;
}

// Tasks of at most this many chains are dealt in full to decide (a few milliseconds at most).
constexpr double kMostChainsDealt = 4096;

// Whether some chain that fits the task passes the early test: dealt by the pruned enumeration,
// which hands out the chains it cuts (none of which passes) in runs. Nullopt for a task of more
// than kMostChainsDealt chains.
std::optional<bool> SomeChainPasses(const TaskAnalysis& a, const NotationTables& t) {
  const FitPattern pattern(a, t);
  if (CountChains(pattern).approx > kMostChainsDealt) return std::nullopt;
  ChainEnumerator chains(pattern, true);
  while (chains.NextRun(~0ull) != 0) {
    if (chains.Skipped()) continue;
    CardChain chain;
    for (int p = 1; p <= kDeckSize; ++p) chain[p] = chains.Cards()[static_cast<std::size_t>(p - 1)];
    if (MayFoldDownToTwo(chain)) return true;
  }
  return false;
}

// The relaxation below: every position may take every card its slot admits.
bool RelaxedMayGiveResults(const TaskAnalysis& a, const NotationTables& t);

}  // namespace

bool MayGiveResults(const TaskAnalysis& a, const NotationTables& t) {
  if (!RelaxedMayGiveResults(a, t)) return false;
  // A card of a gap or a wildcard may stand at several positions in the relaxation; where the
  // task has few chains, they tell exactly.
  return SomeChainPasses(a, t).value_or(true);
}

namespace {

bool RelaxedMayGiveResults(const TaskAnalysis& a, const NotationTables& t) {
  const int rows = a.TaskCardCount();
  if (rows > kDeckSize) return true;  // CheckTask refuses it on its own
  // The cards each row admits; a fixed card stands at its own row only.
  std::vector<std::uint64_t> admits(static_cast<std::size_t>(rows));
  std::uint64_t fixed = 0;
  for (int k = 0; k < rows; ++k) {
    const CardCode c = a.TaskCards[static_cast<std::size_t>(k)].code;
    if (KindOfCode(c) == CodeKind::Fixed) fixed |= CardsOfCode(c, t);
  }
  const std::uint64_t free = kDeck & ~fixed;  // a gap's cards, and those of "??"
  for (int k = 0; k < rows; ++k) {
    const CardCode c = a.TaskCards[static_cast<std::size_t>(k)].code;
    // A fixed card stands at its own row; a wildcard takes the cards that no row fixes.
    const std::uint64_t m = CardsOfCode(c, t) & (KindOfCode(c) == CodeKind::Fixed ? ~0ull : free);
    admits[static_cast<std::size_t>(k)] = m;
  }
  // rightOf[k]: the cards rows k.. admit.
  std::vector<std::uint64_t> rightOf(static_cast<std::size_t>(rows) + 1, 0);
  for (int k = rows - 1; k >= 0; --k)
    rightOf[static_cast<std::size_t>(k)] =
        rightOf[static_cast<std::size_t>(k) + 1] | admits[static_cast<std::size_t>(k)];
  // Whether gap cells may stand between row k - 1 and row k (k = 0: before the first row, k =
  // rows: after the last).
  auto gapBefore = [&](int k) {
    const int left = k == 0 ? 0 : a.TaskCards[static_cast<std::size_t>(k - 1)].block;
    const int right = k == rows ? a.GapCount : a.TaskCards[static_cast<std::size_t>(k)].block;
    return k == 0 ? right > 0 : right > left;
  };

  // The chain from position 36 down. State: rows k.. placed, c cells placed, whether the cell
  // right of the next one is a gap cell, and whether a gap cell stands two or more places right
  // of it. Every placed position passed the test; can the chain be completed so?
  const int gapCells = kDeckSize - rows;
  // seen[k][c][near][far]
  std::vector<std::uint8_t> seen(static_cast<std::size_t>((rows + 1) * (kDeckSize + 1) * 4), 0);
  struct State {
    int k, c;
    bool near, far;
  };
  std::vector<State> todo{{rows, 0, false, false}};
  auto index = [&](const State& s) {
    return static_cast<std::size_t>(((s.k * (kDeckSize + 1) + s.c) * 2 + s.near) * 2 + s.far);
  };
  seen[index(todo.front())] = 1;
  while (!todo.empty()) {
    const State s = todo.back();
    todo.pop_back();
    if (s.c == kDeckSize) {
      if (s.k == 0) return true;
      continue;
    }
    const int p = kDeckSize - s.c;  // the position to fill
    // The cards two or more places right of p: the rows there, and every free card past a
    // gap cell there.
    const std::uint64_t right =
        (s.near ? rightOf[static_cast<std::size_t>(s.k)]
                : (s.k < rows ? rightOf[static_cast<std::size_t>(s.k) + 1] : 0)) |
        (s.far ? free : 0);
    auto place = [&](std::uint64_t cards, bool gap, int k) {
      if (p <= kDeckSize - 2 && !MeetsOne(cards, right)) return;
      const State next{k, s.c + 1, gap, s.far || s.near};
      if (!seen[index(next)]) {
        seen[index(next)] = 1;
        todo.push_back(next);
      }
    };
    const int gapsPlaced = s.c - (rows - s.k);
    if (s.k > 0) place(admits[static_cast<std::size_t>(s.k) - 1], false, s.k - 1);
    if (gapsPlaced < gapCells && gapBefore(s.k)) place(free, true, s.k);
  }
  return false;
}

}  // namespace

bool HopelessTask(std::string_view task, const NotationTables& tables) {
  if (TaskLength(task) < kDeckSize) return false;
  const TaskAnalysis analysis = AnalyseTask(task);
  try {
    CheckTask(analysis, tables, false);
  } catch (const TaskRefused&) {
    return false;  // refused for another reason, which the step tells
  }
  return !MayGiveResults(analysis, tables);
}

}  // namespace velkor
