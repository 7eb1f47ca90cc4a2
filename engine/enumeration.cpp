#include "engine/enumeration.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>

#include "engine/early_reject.h"
#include "engine/row_matching.h"

namespace velkor {
namespace {

constexpr std::size_t kMaxHallUnions = 1024;

constexpr CardMask Bit(Card c) {
  return 1ull << c;
}
constexpr CardMask RankCards(int r) {
  CardMask m = 0;
  for (int s = 0; s < kSuitCount; ++s) m |= Bit(static_cast<Card>(s * kRankCount + r));
  return m;
}
constexpr CardMask SuitCards(int s) {
  return 0x1FFull << (s * kRankCount);
}
int Count(CardMask m) {
  return CardCount(m);
}

// The cards of `cards` that share neither rank nor suit with another of them: alone in their
// suit and alone in their rank.
CardMask LoneCards(CardMask cards) {
  std::array<CardMask, kSuitCount> suit{};
  CardMask aloneInSuit = 0;
  for (int s = 0; s < kSuitCount; ++s) {
    suit[static_cast<std::size_t>(s)] = (cards >> (s * kRankCount)) & SuitCards(0);
    if (OneCard(suit[static_cast<std::size_t>(s)])) aloneInSuit |= cards & SuitCards(s);
  }
  // Over the suits side by side: the ranks held at least once, and at least twice.
  CardMask once = 0, twice = 0;
  for (const CardMask w : suit) {
    twice |= once & w;
    once |= w;
  }
  CardMask aloneInRank = once & ~twice;
  for (int s = 1; s < kSuitCount; ++s) aloneInRank |= aloneInRank << kRankCount;
  return aloneInSuit & aloneInRank;
}

// n! for the n that fit 64 bits.
constexpr std::array<std::uint64_t, 21> kFactorials = [] {
  std::array<std::uint64_t, 21> f{};
  f[0] = 1;
  for (std::size_t n = 1; n < f.size(); ++n) f[n] = f[n - 1] * n;
  return f;
}();

ChainCount Factorial(int n) {
  ChainCount r = ChainCount::Of(1);
  for (int i = 2; i <= n; ++i) r = r * ChainCount::Of(static_cast<std::uint64_t>(i));
  return r;
}

}  // namespace

FitPattern::FitPattern(const TaskAnalysis& a, const NotationTables& t) {
  rows_ = a.TaskCardCount();
  std::vector<CardMask> admitted(static_cast<std::size_t>(rows_));
  std::vector<int> kind(static_cast<std::size_t>(rows_));  // 0 fixed, 1 rank, 2 suit, 3 any
  std::vector<int> cls(static_cast<std::size_t>(rows_));
  for (int k = 0; k < rows_; ++k) {
    const CardCode c = a.TaskCards[static_cast<std::size_t>(k)].code;
    const auto uk = static_cast<std::size_t>(k);
    const CodeKind codeKind = KindOfCode(c);
    kind[uk] = codeKind == CodeKind::Fixed      ? 0
               : codeKind == CodeKind::RankOnly ? 1
               : codeKind == CodeKind::SuitOnly ? 2
                                                : 3;
    if (codeKind == CodeKind::RankOnly) cls[uk] = t.RankIndex(c[0]);
    if (codeKind == CodeKind::SuitOnly) cls[uk] = t.SuitIndex(c[1]);
    admitted[uk] = CardsOfCode(c, t);
    for (CardMask m = admitted[uk]; m; m &= m - 1) admits_[std::countr_zero(m)] |= 1ull << k;
    if (kind[uk] == 0) gapCards_ &= ~admitted[uk];
  }
  for (int k = 0; k < rows_; ++k) {
    const auto uk = static_cast<std::size_t>(k);
    rowCards_[uk] = kind[uk] == 0 ? admitted[uk] : admitted[uk] & gapCards_;
  }
  auto block = [&](int k) { return a.TaskCards[static_cast<std::size_t>(k)].block; };
  for (int j = 0; j <= rows_; ++j) {
    const bool gap = rows_ == 0   ? a.GapCount > 0
                     : j == 0     ? block(0) > 0
                     : j == rows_ ? a.GapCount > block(rows_ - 1)
                                  : block(j) > block(j - 1);
    if (gap) gapMask_ |= 1ull << j;
  }
  for (int j = rows_; j >= 0; --j) {
    const bool fixedNext =
        j == rows_ || (kind[static_cast<std::size_t>(j)] == 0 && ((forcedMask_ >> (j + 1)) & 1));
    if (fixedNext && !((gapMask_ >> j) & 1)) forcedMask_ |= 1ull << j;
  }

  suffix_.resize(static_cast<std::size_t>(rows_) + 1);
  for (int j = 0; j <= rows_; ++j) {
    Suffix& x = suffix_[static_cast<std::size_t>(j)];
    x.rows = rows_ - j;
    for (int k = j; k <= rows_; ++k) x.gaps += static_cast<int>((gapMask_ >> k) & 1);
    for (int k = j; k < rows_; ++k) {
      const auto uk = static_cast<std::size_t>(k);
      if (kind[uk] == 0) x.fixed |= admitted[uk];
      if (kind[uk] == 0) x.fixedCount = Count(x.fixed);
      if (kind[uk] == 1 || kind[uk] == 2) x.wildRows.push_back(admitted[uk]);
      if (kind[uk] == 1 && cls[uk] >= 0) ++x.rankDemand[static_cast<std::size_t>(cls[uk])];
      if (kind[uk] == 2 && cls[uk] >= 0) ++x.suitDemand[static_cast<std::size_t>(cls[uk])];
    }
    std::vector<int> ranks, suits;
    for (int r = 0; r < kRankCount; ++r)
      if (x.rankDemand[static_cast<std::size_t>(r)]) ranks.push_back(r);
    for (int s = 0; s < kSuitCount; ++s)
      if (x.suitDemand[static_cast<std::size_t>(s)]) suits.push_back(s);
    const std::size_t unions = (std::size_t{1} << (ranks.size() + suits.size())) - 1;
    x.matcher = unions > kMaxHallUnions;
    if (x.matcher) continue;
    // Hall's condition over the classes: rows of the ranks A and suits B need as many cards.
    for (std::size_t set = 1; set <= unions; ++set) {
      CardMask mask = 0;
      int demand = 0;
      for (std::size_t i = 0; i < ranks.size() + suits.size(); ++i) {
        if (!((set >> i) & 1)) continue;
        if (i < ranks.size()) {
          mask |= RankCards(ranks[i]);
          demand += x.rankDemand[static_cast<std::size_t>(ranks[i])];
        } else {
          const int s = suits[i - ranks.size()];
          mask |= SuitCards(s);
          demand += x.suitDemand[static_cast<std::size_t>(s)];
        }
      }
      x.hall.emplace_back(mask, demand);
    }
  }
}

bool FitPattern::Serves(const Suffix& x, CardMask left, int n) const {
  if (n < x.rows || (x.gaps == 0 && n != x.rows) || (x.fixed & ~left)) return false;
  const CardMask free = left & ~x.fixed;
  if (x.matcher) return FirstUnmatchedRow(x.wildRows, free) < 0;
  for (const auto& [mask, demand] : x.hall)
    if (Count(free & mask) < demand) return false;
  return true;
}

std::uint64_t FitPattern::Completable(std::uint64_t states, CardMask left, int n) const {
  std::uint64_t serving = 0;
  for (std::uint64_t m = states; m; m &= m - 1) {
    const int j = std::countr_zero(m);
    if (j <= rows_ && Serves(suffix_[static_cast<std::size_t>(j)], left, n)) serving |= 1ull << j;
  }
  return serving;
}

ChainCount FitPattern::Ways(const Suffix& x, CardMask left, int n) const {
  if (!Serves(x, left, n)) return ChainCount::Of(0);
  const int extra = n - x.rows;
  const ChainCount layouts =
      x.gaps == 0 ? ChainCount::Of(1) : Binomial(extra + x.gaps - 1, x.gaps - 1);
  const CardMask free = left & ~x.fixed;

  // Rank rows take cards rank by rank; the state counts the cards they took of each suit, which
  // the suit rows then cannot take.
  std::map<int, ChainCount> ways{{0, ChainCount::Of(1)}};
  int taken = 0;
  ChainCount orders = ChainCount::Of(1);  // the rows of one class take their cards in any order
  for (int r = 0; r < kRankCount; ++r) {
    const int want = x.rankDemand[static_cast<std::size_t>(r)];
    if (want == 0) continue;
    taken += want;
    orders = orders * Factorial(want);
    std::map<int, ChainCount> next;
    for (const auto& [key, count] : ways)
      for (unsigned pick = 0; pick < (1u << kSuitCount); ++pick) {
        if (std::popcount(pick) != want) continue;
        int k = key;
        bool ok = true;
        for (int s = 0, scale = 1; s < kSuitCount; ++s, scale *= 10) {
          if (!((pick >> s) & 1)) continue;
          ok = ok && (free & Bit(static_cast<Card>(s * kRankCount + r)));
          k += scale;
        }
        if (ok) next[k] += count;
      }
    ways = std::move(next);
  }
  ChainCount total = ChainCount::Of(0);
  for (const auto& [key, count] : ways) {
    ChainCount term = count;
    for (int s = 0, k = key; s < kSuitCount; ++s, k /= 10) {
      const int want = x.suitDemand[static_cast<std::size_t>(s)];
      term = term * Binomial(Count(free & SuitCards(s)) - k % 10, want);
    }
    total += term;
  }
  for (int s = 0; s < kSuitCount; ++s) {
    taken += x.suitDemand[static_cast<std::size_t>(s)];
    orders = orders * Factorial(x.suitDemand[static_cast<std::size_t>(s)]);
  }
  // The other cards fill the any-card rows and the gaps in any order.
  ChainCount result = layouts * total * orders * Factorial(Count(free) - taken);
  if (layouts.exact != 1ull) result.bound = result.bound || !(result.exact && *result.exact == 0);
  return result;
}

ChainCount FitPattern::Completions(std::uint64_t states, CardMask left) const {
  const int n = Count(left);
  ChainCount sum = ChainCount::Of(0);
  int contributors = 0;
  for (; states; states &= states - 1) {
    const int j = std::countr_zero(states);
    if (j > rows_) continue;
    const ChainCount w = Ways(suffix_[static_cast<std::size_t>(j)], left, n);
    if (!(w.exact && *w.exact == 0)) ++contributors;
    sum += w;
  }
  // Completions from two states may give the same chain.
  if (contributors > 1) sum.bound = true;
  return sum;
}

std::optional<std::uint64_t> FitPattern::QuickCompletions(std::uint64_t states, CardMask left,
                                                          int n) const {
  if (!OneCard(states)) return std::nullopt;
  const int j = std::countr_zero(states);
  if (j > rows_) return std::nullopt;
  const Suffix& x = suffix_[static_cast<std::size_t>(j)];
  if (x.gaps != 0 || !x.wildRows.empty()) return std::nullopt;
  if ((x.fixed & ~left) || n != x.rows) return 0;
  const int free = x.rows - x.fixedCount;
  if (free >= static_cast<int>(kFactorials.size())) return std::nullopt;  // past 64 bits
  return kFactorials[static_cast<std::size_t>(free)];
}

ChainCount CountChains(const FitPattern& pattern) {
  return pattern.Completions(FitPattern::kStart, kWholeDeck);
}

// Inlined into the loop of NextRun, which calls it for every card tried.
[[gnu::always_inline]] inline bool ChainEnumerator::Enter(int d, Card c) {
  const auto ud = static_cast<std::size_t>(d);
  const CardMask left = left_[ud] & ~Bit(c);
  // A state that no cards can finish now never will: it is dropped.
  // Positions 1..d + 1 hold cards, so `left` holds the other 35 - d.
  const std::uint64_t states =
      pattern_->Completable(pattern_->Step(states_[ud], c), left, kDeckSize - 1 - d);
  if (!states) return false;
  // With c at position d + 1, the cards at d + 2.. are `left`: position d can be taken out only
  // if it meets one of them. Else every chain below is no result; cut them if they can be
  // counted exactly (a count over several layouts may count a chain twice).
  if (pruned_ && d >= 1 && Hopeless(chain_[ud - 1], d, c, left)) {
    if (const std::uint64_t n = CutChains(states, left, kDeckSize - 1 - d)) {
      skip_ = n;
      return false;
    }
  }
  chain_[ud] = c;
  states_[ud + 1] = states;
  left_[ud + 1] = left;
  cand_[ud + 1] = left & pattern_->NextCards(states);
  fold_[ud + 1] = fold_[ud];
  fold_[ud + 1].Push(c);
  return true;
}

bool ChainEnumerator::Hopeless(Card before, int d, Card c, CardMask left) {
  // Position d meets none of the cards to come.
  if (d <= kDeckSize - 2 && !MatchesOneOf(before, left)) return true;
  if (d + 1 > kDeckSize - 2) return false;
  // c, at d + 1, meets none of them either: it never meets one two places on.
  if (!MatchesOneOf(c, left)) return true;
  // A card to come that meets no other card to come can only stand at 35 or 36. (Looked for only
  // near the end, where few cards are left: with many, every card meets another.)
  if (d < kDeckSize - 13) return false;
  CardMask lone = LoneCards(left);
  lone &= lone - 1;
  lone &= lone - 1;
  return lone != 0;  // more than two
}

void ChainEnumerator::Start(std::span<const Card> prefix) {
  states_[0] = FitPattern::kStart;
  left_[0] = kWholeDeck;
  cand_[0] = pattern_->NextCards(states_[0]);
  fold_[0] = FoldState{};
  base_ = static_cast<int>(prefix.size());
  depth_ = base_;
  skip_ = 0;
  // The prefix itself is never cut: its chains are the caller's to deal.
  const bool pruned = std::exchange(pruned_, false);
  for (int d = 0; d < base_; ++d)
    if (prefix[static_cast<std::size_t>(d)] >= kDeckSize ||
        !(left_[static_cast<std::size_t>(d)] & Bit(prefix[static_cast<std::size_t>(d)])) ||
        !Enter(d, prefix[static_cast<std::size_t>(d)])) {
      depth_ = -1;  // no chain begins so
      break;
    }
  pruned_ = pruned;
  leafPending_ = depth_ == kDeckSize;
  if (pruned_ && depth_ == base_ && base_ < kDeckSize && CutOnTheWay()) cand_[base_] = 0;
}

bool ChainEnumerator::CutOnTheWay() {
  // A part's subtree can lie below a card that the enumeration from the first position would
  // have cut at: its chains are then dealt as the cut chains they are, not folded one by one.
  for (int d = 1; d < base_; ++d) {
    const auto ud = static_cast<std::size_t>(d);
    if (!Hopeless(chain_[ud - 1], d, chain_[ud], left_[ud + 1])) continue;
    const auto ub = static_cast<std::size_t>(base_);
    const std::uint64_t n = CutChains(states_[ub], left_[ub], kDeckSize - base_);
    if (n == 0) return false;
    skip_ = n;
    return true;
  }
  return false;
}

std::uint64_t ChainEnumerator::CutChains(std::uint64_t states, CardMask left, int n) const {
  // A number, not an optional: returned through memory, the optional's flag stalls the load
  // that reads it back, on every cut.
  if (const std::optional<std::uint64_t> quick = pattern_->QuickCompletions(states, left, n))
    return *quick;
  const ChainCount count = pattern_->Completions(states, left);
  return count.exact && !count.bound ? *count.exact : 0;
}

std::optional<std::uint64_t> ChainEnumerator::ExactCount(const FitPattern& pattern,
                                                         std::uint64_t states, CardMask left,
                                                         int n) {
  if (std::optional<std::uint64_t> quick = pattern.QuickCompletions(states, left, n)) return quick;
  const ChainCount count = pattern.Completions(states, left);
  if (count.exact && !count.bound) return count.exact;
  return std::nullopt;
}

bool ChainEnumerator::ResumeAfter(const std::array<Card, kDeckSize>& last) {
  if (depth_ < base_) return false;
  for (int d = 0; d < base_; ++d)
    if (chain_[static_cast<std::size_t>(d)] != last[static_cast<std::size_t>(d)]) return false;
  leafPending_ = false;
  skip_ = 0;
  struct Restore {
    bool& flag;
    bool was;
    ~Restore() { flag = was; }
  } restore{pruned_, std::exchange(pruned_, false)};  // `last` was dealt, so nothing is cut
  for (int d = base_; d < kDeckSize; ++d) {
    const auto ud = static_cast<std::size_t>(d);
    const Card c = last[ud];
    if (c >= kDeckSize || !(cand_[ud] & Bit(c)) || !Enter(d, c)) return false;
    cand_[ud] &= ~((Bit(c) << 1) - 1);  // the cards after c at this position
  }
  depth_ = kDeckSize - 1;
  return true;
}

std::uint64_t ChainEnumerator::NextRun(std::uint64_t most) {
  skipped_ = false;
  if (leafPending_) {
    leafPending_ = false;
    return 1;
  }
  std::uint64_t run = 0;  // chains of cut subtrees passed so far
  // A chain found after a run waits for the next call: the run is handed out first.
  auto leaf = [&]() -> std::uint64_t {
    if (run == 0) return 1;
    leafPending_ = true;
    skipped_ = true;
    return run;
  };
  while (depth_ >= base_ && depth_ < kDeckSize) {
    if (skip_ > 0) {
      const std::uint64_t k = std::min(skip_, most - run);
      skip_ -= k;
      run += k;
      if (run == most) break;
      continue;
    }
    CardMask& cand = cand_[static_cast<std::size_t>(depth_)];
    if (!cand) {
      --depth_;
      continue;
    }
    const auto c = static_cast<Card>(std::countr_zero(cand));
    cand &= cand - 1;
    if (!Enter(depth_, c)) continue;
    if (depth_ + 1 == kDeckSize) return leaf();
    ++depth_;
    if (pattern_->Forced(states_[static_cast<std::size_t>(depth_)])) {
      FillForced();
      return leaf();
    }
  }
  skipped_ = run > 0;
  return run;
}

void ChainEnumerator::FillForced() {
  // The levels below are never entered from here again: backtracking finds them empty, and the
  // next Enter above them makes them anew.
  const auto from = static_cast<std::size_t>(depth_);
  const int row = std::countr_zero(states_[from]);
  FoldState& fold = fold_[kDeckSize];
  fold = fold_[from];
  for (std::size_t d = from; d < kDeckSize; ++d) {
    const Card c = pattern_->FixedCard(row + static_cast<int>(d - from));
    chain_[d] = c;
    cand_[d] = 0;
    fold.Push(c);
  }
  depth_ = kDeckSize - 1;
}

namespace {

struct PrefixState {
  std::uint64_t states = FitPattern::kStart;
  CardMask left = kWholeDeck;
};

PrefixState Replay(const FitPattern& p, const std::vector<Card>& prefix) {
  PrefixState s;
  for (Card c : prefix) {
    s.states = p.Step(s.states, c);
    s.left &= ~Bit(c);
  }
  return s;
}

void Expand(const FitPattern& p, const Subtree& tree, std::vector<Subtree>& out) {
  const PrefixState at = Replay(p, tree.prefix);
  for (CardMask m = at.left & p.NextCards(at.states); m; m &= m - 1) {
    const auto c = static_cast<Card>(std::countr_zero(m));
    const std::uint64_t states = p.Step(at.states, c);
    const CardMask left = at.left & ~Bit(c);
    if (!p.CanComplete(states, left)) continue;
    Subtree child{tree.prefix, p.Completions(states, left)};
    child.prefix.push_back(c);
    out.push_back(std::move(child));
  }
}

}  // namespace

std::vector<Subtree> RefineSubtrees(const FitPattern& pattern, std::vector<Subtree> trees,
                                    std::size_t atLeast, int maxDepth) {
  // A prefix of 35 cards holds one chain: past it a subtree cannot be cut finer.
  maxDepth = std::min(maxDepth, kDeckSize - 1);
  bool grew = true;
  while (grew && trees.size() < atLeast) {
    grew = false;
    std::vector<Subtree> next;
    for (Subtree& t : trees) {
      if (static_cast<int>(t.prefix.size()) >= maxDepth) {
        next.push_back(std::move(t));
        continue;
      }
      Expand(pattern, t, next);
      grew = true;
    }
    trees = std::move(next);
  }
  return trees;
}

std::vector<Subtree> SplitSubtrees(const FitPattern& pattern, std::size_t atLeast, int maxDepth) {
  const PrefixState root;
  if (!pattern.CanComplete(root.states, root.left)) return {};
  std::vector<Subtree> trees{Subtree{{}, CountChains(pattern)}};
  return RefineSubtrees(pattern, std::move(trees), atLeast, maxDepth);
}

}  // namespace velkor
