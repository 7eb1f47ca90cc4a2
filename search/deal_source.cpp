/*
 * Supplies a search step with chains, either dealt at random on built layouts or taken from a feed
 * that threads may share totals over.
 */
#include "search/deal_source.h"

#include <utility>

#include "search/settings.h"

namespace velkor {
namespace {

// In place of the "RV:" text in the scope of a full search's statistics.
constexpr char kFullScope[] = "GM: Full";

}  // namespace

bool RandomDeals::Prepare(const std::string& task) {
  // Layouts still ready are reused, so a build happens only after they went stale.
  if (engine_.TaskLayouts().VariantsReady()) return false;
  engine_.BuildVariants(task, frontEnd_.BuildProgress());
  return true;
}

DealScope RandomDeals::Begin() {
  std::string rv = frontEnd_.Text(Setting::ComboBox8);
  const bool kept = rv != kLayoutPerStep;
  if (!kept) engine_.PickVariant();
  return {std::move(rv), kept};
}

DealScope FullDeals::Begin() {
  return {kFullScope, false};
}

bool FullDeals::Deal() {
  // A skipped run holds no result, so its fold is not consulted.
  if (feed_.Skipped() || feed_.Fold().Remaining() != 2) return false;
  engine_.TakeDealt(feed_.Chain(), feed_.Fold());
  return true;
}

void FullDeals::Recorded(bool passed) {
  totals_.results.fetch_add(1, std::memory_order_relaxed);
  if (passed) totals_.passed.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace velkor
