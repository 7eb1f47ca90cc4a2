/*
 * Hands each request to the engine or the search, and pairs every change of notation or task with
 * a reset of the statistics, so that figures of different scopes never mix.
 */
#include "search/calculator.h"

#include <utility>

namespace velkor {
namespace {

// The clock is read only when no seed is given; a seed of 0 is a seed like others.
std::uint64_t SeedOrClock(std::optional<std::uint64_t> seed) {
  return seed ? *seed : Random::ClockSeed();
}

}  // namespace

Calculator::Calculator(FrontEnd& frontEnd, std::optional<std::uint64_t> seed,
                       std::filesystem::path variantsFile)
    : engine_(SeedOrClock(seed), std::move(variantsFile)), search_(engine_, frontEnd) {}

Calculator::Calculator(FrontEnd& frontEnd, SharedResults& shared, std::optional<std::uint64_t> seed)
    : engine_(SeedOrClock(seed), UnlistedLayouts{}), search_(engine_, frontEnd, shared) {}

void Calculator::Seed(std::optional<std::uint64_t> seed) {
  engine_.RandomSource().Seed(SeedOrClock(seed));
}

void Calculator::SetNotation(Notation n) {
  engine_.SetNotation(n);
  search_.Stats().ResetAll();
}

// Marking the layouts stale builds nothing here.
void Calculator::TaskChanged() {
  engine_.TaskLayouts().Invalidate();
  search_.Stats().ResetAll();
}

void Calculator::BuildLayouts(std::string_view task, Progress& progress) {
  engine_.BuildVariants(task, progress);
}

void Calculator::ShareLayouts(const Calculator& built) {
  engine_.TaskLayouts().ShareFrom(built.engine_.TaskLayouts());
}

}  // namespace velkor
