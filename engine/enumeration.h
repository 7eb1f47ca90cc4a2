#pragma once
// Every chain that fits a task, each once, in lexicographic order of the cards' deck indices
// (position 1 first): a chain fits when some block layout puts at every row's target a card the
// row admits, gaps of any length, none included.
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/chain_count.h"
#include "engine/fold_state.h"
#include "engine/notation.h"
#include "engine/task_text.h"

namespace velkor {

// Bit t stands for card t (DeckTemplate index).
using CardMask = std::uint64_t;
inline constexpr CardMask kWholeDeck = (1ull << kDeckSize) - 1;

// Whether the mask holds exactly one card: without a population count, which is a library call
// where the build may not use the processor's instruction.
constexpr bool OneCard(CardMask m) {
  return m != 0 && (m & (m - 1)) == 0;
}
// How many cards the mask holds, inline on every processor.
constexpr int CardCount(CardMask m) {
#if defined(__x86_64__) && !defined(__POPCNT__)
  m -= (m >> 1) & 0x5555555555555555ull;
  m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
  m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((m * 0x0101010101010101ull) >> 56);
#else
  return std::popcount(m);
#endif
}

// The task as an automaton over the cards of a chain: state j means "j rows matched"; a state
// before a gap may also take any card and stay.
class FitPattern {
 public:
  FitPattern(const TaskAnalysis& analysis, const NotationTables& tables);

  int Rows() const { return rows_; }
  static constexpr std::uint64_t kStart = 1;

  std::uint64_t Step(std::uint64_t states, Card c) const {
    return (states & gapMask_) | ((states & admits_[c]) << 1);
  }
  // The cards that may come next: any card while a state stands in a gap, else those that the
  // next row of some state admits (a card no state takes would end every state).
  CardMask NextCards(std::uint64_t states) const {
    CardMask cards = states & gapMask_ ? gapCards_ : 0;
    for (; states; states &= states - 1) cards |= rowCards_[std::countr_zero(states)];
    return cards;
  }
  // Whether the states are one, from which only fixed rows follow, without a gap: the rest of
  // the chain is those rows' cards in order.
  bool Forced(std::uint64_t states) const { return OneCard(states) && (states & forcedMask_); }
  // The card of fixed row j + 1.
  Card FixedCard(int j) const {
    return static_cast<Card>(std::countr_zero(rowCards_[static_cast<std::size_t>(j)]));
  }
  // Those of the states from which the cards `left` can finish the chain.
  std::uint64_t Completable(std::uint64_t states, CardMask left) const {
    return Completable(states, left, std::popcount(left));
  }
  // The same, told that `left` holds n cards.
  std::uint64_t Completable(std::uint64_t states, CardMask left, int n) const;
  // Whether the cards `left` can finish the chain from one of the states.
  bool CanComplete(std::uint64_t states, CardMask left) const {
    return Completable(states, left) != 0;
  }
  // How many ways the cards `left` finish the chain (a bound when the ways may repeat a chain).
  ChainCount Completions(std::uint64_t states, CardMask left) const;
  // The same, exactly and at once, where one state is left and only fixed and any-card rows
  // follow it without a gap; else nothing.
  std::optional<std::uint64_t> QuickCompletions(std::uint64_t states, CardMask left) const {
    return QuickCompletions(states, left, std::popcount(left));
  }
  // The same, told that `left` holds n cards.
  std::optional<std::uint64_t> QuickCompletions(std::uint64_t states, CardMask left, int n) const;

 private:
  // What rows j+1..Rows still need, for state j.
  struct Suffix {
    CardMask fixed = 0;
    int fixedCount = 0;  // cards in `fixed`
    int rows = 0;
    int gaps = 0;  // distinct gaps still open to cards, the current one included
    std::array<int, kRankCount> rankDemand{};
    std::array<int, kSuitCount> suitDemand{};
    std::vector<CardMask> wildRows;              // admitted cards of each rank or suit row
    std::vector<std::pair<CardMask, int>> hall;  // every union of rank and suit classes
    bool matcher = false;                        // too many unions: match row by row
  };
  bool Serves(const Suffix& x, CardMask left, int n) const;
  ChainCount Ways(const Suffix& x, CardMask left, int n) const;

  int rows_ = 0;
  std::array<std::uint64_t, kDeckSize> admits_{};  // bit j: row j + 1 admits the card
  // Entry j: the cards that row j + 1 can take; a card the task fixes stands at its own row only,
  // never at a wildcard row or in a gap.
  std::array<CardMask, 64> rowCards_{};
  CardMask gapCards_ = kWholeDeck;
  std::uint64_t forcedMask_ = 0;  // bit j: rows j + 1.. are fixed, without a gap
  std::uint64_t gapMask_ = 0;     // bit j: a gap follows row j
  std::vector<Suffix> suffix_;
};

// The number of chains that fit the task.
ChainCount CountChains(const FitPattern& pattern);

// Depth-first over positions 1..36, cutting every prefix that no layout can complete, with the
// fold carried along the prefix. Restricted to the chains that begin with a given prefix.
//
// Pruned, it also cuts every subtree whose prefix holds a card at 1..34 that meets no card of its
// rank or suit among the cards still to come (those stand two or more places to its right once
// the next position is dealt), when the subtree's chains can be counted exactly: no chain there
// can fold down to two cards. Its chains are still dealt, in their place in the order, as chains
// that are no result (Skipped), without their cards or fold.
class ChainEnumerator {
 public:
  explicit ChainEnumerator(const FitPattern& pattern, bool pruned = false)
      : pattern_(&pattern), pruned_(pruned) {
    Start({});
  }

  // The chains that begin with `prefix` (a prefix that some chain completes), from the first.
  void Start(std::span<const Card> prefix);
  // No chain at all, until the next Start.
  void Clear() {
    depth_ = -1;
    leafPending_ = false;
    skip_ = 0;
  }
  // Goes on after `last`, a chain of the current prefix that was dealt before.
  // False when `last` is no chain of the prefix.
  bool ResumeAfter(const std::array<Card, kDeckSize>& last);

  // The next chain; false once every chain of the prefix was dealt.
  bool Next() { return NextRun(1) != 0; }
  // The next chains, up to `most` (at least 1) of them: one chain that may be a result (1, and
  // Skipped is false), or a run of consecutive chains of cut subtrees (1..most, Skipped true);
  // 0 once every chain of the prefix was dealt.
  std::uint64_t NextRun(std::uint64_t most);
  // Whether the chains last dealt lie in cut subtrees: no results, and Cards and Fold are not them.
  bool Skipped() const { return skipped_; }
  // The chain last dealt by Next, positions 1..36 as entries 0..35.
  const std::array<Card, kDeckSize>& Cards() const { return chain_; }
  // Its fold, done.
  const FoldState& Fold() const { return fold_[kDeckSize]; }

  // With `before` at position d and c at d + 1: whether no chain of the cards `left` to come
  // can pass the early test. (The planning of parts asks it too, to tell where the work is.)
  static bool Hopeless(Card before, int d, Card c, CardMask left);
  // The chains that follow states with the cards `left`, where they can be counted exactly: a
  // Hopeless subtree is cut only then.
  static std::optional<std::uint64_t> ExactCount(const FitPattern& pattern, std::uint64_t states,
                                                 CardMask left) {
    return ExactCount(pattern, states, left, CardCount(left));
  }
  // The same, told that `left` holds n cards.
  static std::optional<std::uint64_t> ExactCount(const FitPattern& pattern, std::uint64_t states,
                                                 CardMask left, int n);

 private:
  bool Enter(int d, Card c);
  // ExactCount of the enumeration's own pattern, told that `left` holds n cards, as a number:
  // 0 where the chains cannot be counted exactly (a subtree that a chain completes holds one).
  std::uint64_t CutChains(std::uint64_t states, CardMask left, int n) const;
  // From depth_, where the state is forced: the fixed cards to the end, folded at once.
  void FillForced();
  // After Start: whether a card of the prefix can no longer be taken out and the prefix's chains
  // can be counted exactly; if so they are all to be dealt as cut (skip_).
  bool CutOnTheWay();

  const FitPattern* pattern_;
  bool pruned_ = false;
  bool skipped_ = false;
  std::uint64_t skip_ = 0;  // chains of a cut subtree still to deal
  int base_ = 0, depth_ = 0;
  bool leafPending_ = false;
  std::array<Card, kDeckSize> chain_{};
  std::array<std::uint64_t, kDeckSize + 1> states_{};
  std::array<CardMask, kDeckSize + 1> left_{}, cand_{};
  std::array<FoldState, kDeckSize + 1> fold_{};
};

// Prefixes that split the enumeration, in its order, each with its count of chains.
struct Subtree {
  std::vector<Card> prefix;
  ChainCount count;
};

// The root's subtrees expanded level by level until there are at least `atLeast` of them (or
// the prefixes are `maxDepth` long, at most 35).
std::vector<Subtree> SplitSubtrees(const FitPattern& pattern, std::size_t atLeast,
                                   int maxDepth = kDeckSize - 1);
// Each subtree shorter than `maxDepth` expanded the same way, keeping the order.
std::vector<Subtree> RefineSubtrees(const FitPattern& pattern, std::vector<Subtree> trees,
                                    std::size_t atLeast, int maxDepth = kDeckSize - 1);

}  // namespace velkor
