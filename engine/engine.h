#pragma once
// One calculator's engine state: notation, chain and copies, fold tables, layouts, random source.
// Tests, benchmarks and threads each make their own.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/chain.h"
#include "engine/deal.h"
#include "engine/fold_state.h"
#include "engine/layouts.h"
#include "engine/notation.h"
#include "engine/progress.h"
#include "engine/random.h"

namespace velkor {

// On a cache line of its own: each searcher thread of a run owns one engine, and the random state
// at the end of one, written with every draw, must not share a line with the chain at the start
// of the next one made.
class alignas(64) Engine {
 public:
  explicit Engine(std::uint64_t seed = Random::ClockSeed(),
                  std::filesystem::path variantsFile = "variants");
  // Layouts reached by number, without a file.
  Engine(std::uint64_t seed, UnlistedLayouts unlisted);

  // Notation: DeckTemplate, Ranks and Suits together.
  void SetNotation(Notation n) { tables_ = &TablesFor(n); }
  const NotationTables& Tables() const { return *tables_; }

  // One deal as the search step makes it: InitChain, ShuffleChain (or the uniform shuffle),
  // PlaceTaskCards, copy to ChainBefore, FoldChain, copy to ChainAfter. Returns whether the deal
  // fits the task. Only a result is folded and copied: for a chain that does not fit or does not
  // fold down to two the fold is left out, RemainingCards() is 36, and ChainBefore, ChainAfter
  // and the fold tables keep the last result's. With Shuffle::Early the deal is DealFromLast: a
  // deal that stops early, or whose task cannot be served, counts as a deal without a result
  // (RemainingCards() 36, Chain not a dealt chain).
  bool Deal();
  // Deals up to `most` chains (at least one) as Deal does, one after another, and stops at the
  // first result; returns how many it dealt. The last of them is a result when
  // RemainingCards() is 2.
  int DealUntilResult(int most);
  // The window deals with the 1000 swaps; the command line may choose the uniform shuffle.
  void SetShuffle(Shuffle shuffle) { shuffle_ = shuffle; }

  // A chain dealt by the enumeration, already folded: it stands as if Deal had made it.
  void TakeDealt(const CardChain& dealt, const FoldState& fold) {
    chainBefore_ = dealt;
    fold.CopyOut(chainAfter_, fold_);
    chain_ = chainAfter_;
    folded_ = true;
  }

  void InitChain() {
    folded_ = false;
    velkor::InitChain(chain_);
  }
  void ShuffleChain() { velkor::ShuffleChain(chain_, random_); }
  bool PlaceTaskCards() {
    return velkor::PlaceTaskCards(chain_, layouts_.TaskCards(), *tables_, random_, placed_);
  }
  void FoldChain() {
    velkor::FoldChain(chain_, chainBefore_, fold_);
    folded_ = true;
  }
  // 36 for a chain not folded since InitChain (and for a deal that stopped early, which holds
  // only a part of a chain), without looking at it.
  int RemainingCards() const { return folded_ ? velkor::RemainingCards(chain_) : kDeckSize; }

  void BuildVariants(std::string_view task, Progress& progress) {
    layouts_.BuildVariants(task, *tables_, progress, random_);
  }
  void PickVariant() { layouts_.PickVariant(random_); }

  CardChain& Chain() { return chain_; }
  const CardChain& Chain() const { return chain_; }
  CardChain& ChainBefore() { return chainBefore_; }
  const CardChain& ChainBefore() const { return chainBefore_; }
  const CardChain& ChainAfter() const { return chainAfter_; }
  const FoldTables& Fold() const { return fold_; }
  Layouts& TaskLayouts() { return layouts_; }
  const Layouts& TaskLayouts() const { return layouts_; }
  Random& RandomSource() { return random_; }

 private:
  // A result: its chain as dealt, folded, and as folded.
  void FoldResult();

  const NotationTables* tables_;
  CardChain chain_, chainBefore_, chainAfter_;
  FoldTables fold_;
  PlacedFlags placed_{};
  Layouts layouts_;
  Random random_;
  Shuffle shuffle_ = Shuffle::Swaps;
  bool folded_ = false;
};

}  // namespace velkor
