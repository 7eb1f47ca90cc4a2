#include "engine/part_plan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/fold_state.h"

namespace velkor {
namespace {

// A generator of the planner's own (SplitMix64), seeded by a subtree's prefix, so that every
// part draws the same probes and plans the same parts.
class ProbeRandom {
 public:
  explicit ProbeRandom(const std::vector<Card>& prefix) {
    for (Card c : prefix) state_ = (state_ ^ c) * 0x100000001B3ull;
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

 private:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t state_ = 0xCBF29CE484222325ull;
};

// A prefix as the enumeration holds it.
struct Node {
  std::array<Card, kDeckSize> chain{};
  int depth = 0;
  std::uint64_t states = FitPattern::kStart;
  CardMask left = kWholeDeck;
  FoldState fold;
};

constexpr CardMask Bit(Card c) {
  return 1ull << c;
}

// The nodes that the pruned enumeration enters below a prefix, a cut subtree counting one and a
// result kResultWork, estimated by probes down random paths (Knuth's estimate of a tree's size:
// each node on the path stands for as many as there were ways to go on to it). Exact where the
// enumeration has one way on, as below fixed cards. It counts the cards it tries, so that a plan
// can keep to a budget that is the same for every part.
class WorkEstimate {
 public:
  explicit WorkEstimate(const FitPattern& pattern) : pattern_(&pattern) {}

  std::uint64_t Tried() const { return tried_; }

  // What probes of the subtree have found: the sum of their estimates, and how many.
  struct Probes {
    double sum = 0;
    int count = 0;
    double Work() const { return count > 0 ? sum / count : 0; }
  };

  // The subtree's root and its random source; `cut` when its chains are all dealt as cut (a
  // part's subtree below a card that cannot be taken out), which is one node's work.
  struct Root {
    Node node;
    ProbeRandom random;
    bool cut = false;
    std::optional<double> exact;  // a small subtree's work, counted node by node
  };
  Root RootOf(const Subtree& tree) {
    const std::vector<Card>& prefix = tree.prefix;
    Root r{Node{}, ProbeRandom(prefix), false, std::nullopt};
    bool hopeless = false;
    for (Card c : prefix) {
      Node& n = r.node;
      const int d = n.depth;
      n.left &= ~Bit(c);
      n.states = pattern_->Completable(pattern_->Step(n.states, c), n.left, kDeckSize - 1 - d);
      hopeless =
          hopeless || (d >= 1 && ChainEnumerator::Hopeless(n.chain[static_cast<std::size_t>(d - 1)],
                                                           d, c, n.left));
      n.chain[static_cast<std::size_t>(d)] = c;
      n.fold.Push(c);
      ++n.depth;
    }
    r.cut = hopeless && r.node.depth < kDeckSize &&
            ChainEnumerator::ExactCount(*pattern_, r.node.states, r.node.left).has_value();
    if (r.cut) r.exact = 1;
    if (!r.exact && tree.count.approx <= kCountedBelow) r.exact = Full(r.node);
    return r;
  }

  void Probe(Root& root, Probes& probes) {
    ++probes.count;
    probes.sum += root.exact ? *root.exact : Walk(root.node, root.random);
  }

  // Subtrees of at most so many chains are counted in full: a few probes would cost as much.
  static constexpr double kCountedBelow = 8192;

 private:
  double Walk(Node n, ProbeRandom& random) {
    double nodes = 0, weight = 1;
    for (;;) {
      nodes += weight;
      if (pattern_->Forced(n.states) && n.depth < kDeckSize) {  // the fixed cards to the end
        const int row = std::countr_zero(n.states);
        for (int d = n.depth; d < kDeckSize; ++d)
          n.fold.Push(pattern_->FixedCard(row + d - n.depth));
        nodes += weight * (kDeckSize - n.depth);
        n.depth = kDeckSize;
      }
      if (n.depth == kDeckSize) {
        if (n.fold.Remaining() == 2) nodes += weight * kResultWork;
        break;
      }
      // The last few levels, where the results are, in full: a path alone finds a result or not,
      // and those weigh much.
      if (kDeckSize - n.depth <= kInFull) {
        nodes += weight * (Full(n) - 1);
        break;
      }
      next_.clear();
      const int cut =
          Children(n, [&](Card c, std::uint64_t states) { next_.emplace_back(c, states); });
      nodes += weight * cut;
      if (next_.empty()) break;
      weight *= static_cast<double>(next_.size());
      const auto [c, states] = next_[random.Below(next_.size())];
      Enter(n, c, states);
    }
    return nodes;
  }

  // The work below n, every node counted, n itself too.
  double Full(const Node& n) {
    if (pattern_->Forced(n.states) || n.depth == kDeckSize) {
      FoldState fold = n.fold;
      const int row = std::countr_zero(n.states);
      for (int d = n.depth; d < kDeckSize; ++d) fold.Push(pattern_->FixedCard(row + d - n.depth));
      return 1 + (kDeckSize - n.depth) + (fold.Remaining() == 2 ? kResultWork : 0);
    }
    double work = 1;
    const int cut = Children(n, [&](Card c, std::uint64_t states) {
      Node child = n;
      Enter(child, c, states);
      work += Full(child);
    });
    return work + cut;  // whole numbers all, so the order of the sum changes nothing
  }

  // Hands live(card, states) each child of n that the enumeration enters, in its order, and
  // returns how many it cuts (one node each: their chains are dealt as cut).
  template <typename Live>
  int Children(const Node& n, Live&& live) {
    int cut = 0;
    for (CardMask m = n.left & pattern_->NextCards(n.states); m; m &= m - 1) {
      const auto c = static_cast<Card>(std::countr_zero(m));
      const CardMask left = n.left & ~Bit(c);
      ++tried_;
      const std::uint64_t states =
          pattern_->Completable(pattern_->Step(n.states, c), left, kDeckSize - 1 - n.depth);
      if (!states) continue;
      if (n.depth >= 1 &&
          ChainEnumerator::Hopeless(n.chain[static_cast<std::size_t>(n.depth - 1)], n.depth, c,
                                    left) &&
          Countable(states, left)) {
        ++cut;
        continue;
      }
      live(c, states);
    }
    return cut;
  }

  static void Enter(Node& n, Card c, std::uint64_t states) {
    n.chain[static_cast<std::size_t>(n.depth)] = c;
    n.left &= ~Bit(c);
    n.states = states;
    n.fold.Push(c);
    ++n.depth;
  }
  static constexpr int kInFull = 4;

  // Whether the enumeration can count the chains that follow, and so cuts them: asked again and
  // again of the same nodes by the probes of a small task, and costly to tell.
  bool Countable(std::uint64_t states, CardMask left) {
    const std::pair<std::uint64_t, CardMask> key{states, left};
    if (const auto it = countable_.find(key); it != countable_.end()) return it->second;
    if (countable_.size() >= kMostRemembered) countable_.clear();
    return countable_[key] = ChainEnumerator::ExactCount(*pattern_, states, left).has_value();
  }

  struct KeyHash {
    std::size_t operator()(const std::pair<std::uint64_t, CardMask>& k) const {
      return static_cast<std::size_t>((k.first * 0x9E3779B97F4A7C15ull) ^ k.second);
    }
  };
  static constexpr std::size_t kMostRemembered = std::size_t{1} << 16;

  const FitPattern* pattern_;
  std::uint64_t tried_ = 0;
  std::vector<std::pair<Card, std::uint64_t>> next_;
  std::unordered_map<std::pair<std::uint64_t, CardMask>, bool, KeyHash> countable_;
};

struct Weighed {
  Subtree tree;
  double work = 0;
};

// Where parts 1..parts end among subtrees of these weights: each end as near as it can be to its
// share of the whole, and every part given a subtree while there are enough of them.
std::vector<std::size_t> PartEnds(const std::vector<Weighed>& trees, int parts) {
  const std::size_t n = trees.size();
  std::vector<double> before(n + 1, 0);  // before[i]: the work of subtrees 0..i-1
  for (std::size_t i = 0; i < n; ++i) before[i + 1] = before[i] + trees[i].work;
  const auto p = static_cast<std::size_t>(parts);
  std::vector<std::size_t> ends(p, n);
  std::size_t last = 0;
  for (std::size_t j = 1; j < p; ++j) {
    const double target = before[n] * static_cast<double>(j) / static_cast<double>(parts);
    auto i = static_cast<std::size_t>(std::lower_bound(before.begin(), before.end(), target) -
                                      before.begin());
    if (i > 0 && (i > n || target - before[i - 1] < before[i] - target)) --i;
    // Room for a subtree in this part and in each one after it.
    const std::size_t least = std::min(last + 1, n), most = n >= p - j ? n - (p - j) : last;
    i = std::clamp(i, least, std::max(least, most));
    ends[j - 1] = last = std::min(i, n);
  }
  return ends;
}

// Cards tried by the probes of one plan: the first subtrees take as many rounds of a probe each
// as fit kBudget, the subtrees cut finer as many probes each, until 4 * kBudget are spent. Some
// hundredths of a second for most tasks, a few tenths at most, the same for every part.
constexpr std::uint64_t kBudget = std::uint64_t{1} << 20;
constexpr int kMostProbes = 4096, kLeastProbes = 4;
// No subtree weighs more than this share of a part's work where it can be cut finer: the parts'
// ends then fall within half of it of their shares.
constexpr double kHeaviest = 1.0 / 8;
constexpr int kRefinements = 12;

// The subtrees' work from `probes` probes each, or with none given, from as many rounds of a
// probe each as fit kBudget (at least kLeastProbes); `probes` is then set to their number.
std::vector<Weighed> Weigh(WorkEstimate& estimate, std::vector<Subtree> trees, int& probes) {
  std::vector<WorkEstimate::Root> roots;
  std::vector<WorkEstimate::Probes> found(trees.size());
  bool allExact = true;
  for (const Subtree& t : trees) {
    roots.push_back(estimate.RootOf(t));
    allExact = allExact && roots.back().exact;
  }
  const std::uint64_t stop = estimate.Tried() + kBudget;
  const int most = allExact ? 1 : probes > 0 ? probes : kMostProbes;
  int round = 0;
  for (; round < most; ++round) {
    if (probes == 0 && round >= kLeastProbes && estimate.Tried() >= stop) break;
    for (std::size_t i = 0; i < trees.size(); ++i) estimate.Probe(roots[i], found[i]);
  }
  if (!allExact) probes = round;
  std::vector<Weighed> out;
  for (std::size_t i = 0; i < trees.size(); ++i)
    out.push_back({std::move(trees[i]), found[i].Work()});
  return out;
}

}  // namespace

std::vector<std::vector<Subtree>> PartsOf(const FitPattern& pattern, int parts) {
  std::vector<std::vector<Subtree>> out(static_cast<std::size_t>(parts));
  if (parts == 1) {
    out[0] = SplitSubtrees(pattern, 1);
    return out;
  }
  WorkEstimate estimate(pattern);
  int probes = 0;
  std::vector<Weighed> trees =
      Weigh(estimate, SplitSubtrees(pattern, 4 * static_cast<std::size_t>(parts)), probes);
  // Subtrees too heavy for a part's share are cut finer, until none is, none can be, or the
  // budget is spent.
  const std::uint64_t most = 4 * kBudget;
  // The heaviest first, so that a spent budget leaves the lighter ones. Their children take
  // fewer probes each: they are many, and each a smaller share.
  int childProbes = std::max(kLeastProbes, probes / 4);
  for (int round = 0; round < kRefinements && estimate.Tried() < most; ++round) {
    double total = 0;
    for (const Weighed& w : trees) total += w.work;
    const double heaviest = total / parts * kHeaviest;
    std::vector<std::size_t> heavy;
    for (std::size_t i = 0; i < trees.size(); ++i)
      if (trees[i].work > heaviest && static_cast<int>(trees[i].tree.prefix.size()) < kDeckSize - 1)
        heavy.push_back(i);
    if (heavy.empty()) break;
    std::stable_sort(heavy.begin(), heavy.end(),
                     [&](std::size_t a, std::size_t b) { return trees[a].work > trees[b].work; });
    std::vector<std::vector<Weighed>> finer(trees.size());
    for (std::size_t i : heavy) {
      if (estimate.Tried() >= most) break;
      finer[i] = Weigh(estimate, RefineSubtrees(pattern, {trees[i].tree}, 2), childProbes);
    }
    std::vector<Weighed> next;
    for (std::size_t i = 0; i < trees.size(); ++i) {
      if (finer[i].empty()) {
        next.push_back(std::move(trees[i]));
        continue;
      }
      for (Weighed& child : finer[i]) next.push_back(std::move(child));
    }
    trees = std::move(next);
  }
  const std::vector<std::size_t> ends = PartEnds(trees, parts);
  for (std::size_t k = 0, i = 0; k < out.size(); ++k)
    for (; i < ends[k]; ++i) out[k].push_back(std::move(trees[i].tree));
  return out;
}

std::vector<Subtree> PartOf(const FitPattern& pattern, int part, int parts) {
  return std::move(PartsOf(pattern, parts)[static_cast<std::size_t>(part - 1)]);
}

}  // namespace velkor
