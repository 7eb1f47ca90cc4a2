#include "engine/engine.h"

namespace velkor {

Engine::Engine(std::uint64_t seed, std::filesystem::path variantsFile)
    : tables_(&TablesFor(Notation::Ru)), layouts_(std::move(variantsFile)), random_(seed) {}

Engine::Engine(std::uint64_t seed, UnlistedLayouts unlisted)
    : tables_(&TablesFor(Notation::Ru)), layouts_(unlisted), random_(seed) {}

bool Engine::Deal() {
  InitChain();
  if (shuffle_ == Shuffle::Uniform) {
    velkor::ShuffleUniform(chain_, random_);
  } else {
    ShuffleChain();
  }
  const bool fits = PlaceTaskCards();
  chainBefore_ = chain_;
  FoldChain();
  chainAfter_ = chain_;
  return fits;
}

}  // namespace velkor
