/*
 * Works out what ComboBox6 shows for a kind: disabled with a fixed text, a list of card codes with
 * the first one chosen, or a list of positions with the last one chosen.
 */
#include "editing/power_transit.h"

namespace velkor {

std::vector<std::string> PowerTransitCards(std::string_view ranks, std::string_view suits) {
  std::vector<std::string> items;
  // With 9 ranks and 4 suits this is 36 + 9 + 4 = 49 items.
  items.reserve(ranks.size() * suits.size() + ranks.size() + suits.size());
  for (char r : ranks)
    for (char s : suits) items.push_back({r, s});
  for (char r : ranks) items.push_back({r, '?'});
  for (char s : suits) items.push_back({'?', s});
  return items;
}

std::optional<ComboBox6State> ComboBox6ForKind(std::string_view kind, std::string_view ranks,
                                               std::string_view suits) {
  const auto k = PowerTransitKindOf(kind);
  if (k == PowerTransitKind::Undefined)
    return ComboBox6State{false, std::string(kNoPowerTransitValue), std::nullopt};
  if (k == PowerTransitKind::ACard) {
    std::vector<std::string> items = PowerTransitCards(ranks, suits);
    std::string first = items.empty() ? std::string() : items.front();
    return ComboBox6State{true, std::move(first), std::move(items)};
  }
  if (k == PowerTransitKind::Position) {
    std::vector<std::string> items;
    for (int p = kFirstTransitPosition; p <= kLastTransitPosition; ++p)
      items.push_back(std::to_string(p));
    // The text is copied from the last item before the list is moved away, since braced
    // initializers are evaluated left to right.
    return ComboBox6State{true, items.back(), std::move(items)};
  }
  return std::nullopt;
}

}  // namespace velkor
