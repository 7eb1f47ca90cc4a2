#include "engine/engine.h"

namespace velkor {

Engine::Engine(std::uint64_t seed, std::filesystem::path variantsFile)
    : tables_(&TablesFor(Notation::Ru)), layouts_(std::move(variantsFile)), random_(seed) {}

bool Engine::Deal() {
  InitChain();
  ShuffleChain();
  const bool fits = PlaceTaskCards();
  chainBefore_ = chain_;
  FoldChain();
  chainAfter_ = chain_;
  return fits;
}

}  // namespace velkor
