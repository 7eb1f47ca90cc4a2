#include "engine/engine.h"

#include "engine/early_reject.h"

namespace velkor {

Engine::Engine(std::uint64_t seed, std::filesystem::path variantsFile)
    : tables_(&TablesFor(Notation::Ru)), layouts_(std::move(variantsFile)), random_(seed) {}

Engine::Engine(std::uint64_t seed, UnlistedLayouts unlisted)
    : tables_(&TablesFor(Notation::Ru)), layouts_(unlisted), random_(seed) {}

bool Engine::Deal() {
  folded_ = false;
  if (shuffle_ == Shuffle::Early) {
    if (DealFromLast(chain_, layouts_.TaskCards(), *tables_, random_) && FoldsDownToTwo(chain_))
      FoldResult();
    return true;
  }
  InitChain();
  if (shuffle_ == Shuffle::Uniform) {
    velkor::ShuffleUniform(chain_, random_);
  } else {
    ShuffleChain();
  }
  const bool fits = PlaceTaskCards();
  // Only a chain that fits and folds down to two is folded; the others stay as dealt, so that
  // RemainingCards() is 36. The early test first: it is the cheaper and rejects most.
  if (fits && MayFoldDownToTwo(chain_) && FoldsDownToTwo(chain_)) FoldResult();
  return fits;
}

void Engine::FoldResult() {
  chainBefore_ = chain_;
  FoldChain();
  chainAfter_ = chain_;
}

int Engine::DealUntilResult(int most) {
  int dealt = 0;
  do {
    ++dealt;
    Deal();
  } while (dealt < most && RemainingCards() != 2);
  return dealt;
}

}  // namespace velkor
