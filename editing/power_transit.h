#pragma once
// The power-transit value box ComboBox6 as its kind, the text of ComboBox5, sets it.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

inline constexpr std::string_view kKindUndefined = "undefined";
inline constexpr std::string_view kKindCard = "a card";
inline constexpr std::string_view kKindPosition = "at position";
// The items of ComboBox5, in order.
inline constexpr std::array<std::string_view, 3> kPowerTransitKinds{kKindUndefined, kKindCard,
                                                                    kKindPosition};

// ComboBox6 after a change of the kind.
struct ComboBox6State {
  bool enabled = false;
  std::string text;
  std::optional<std::vector<std::string>> items;  // the new list; none keeps the old one
};

// The 49 codes of "a card": the cards rank by rank, then the rank-only and the suit-only
// wildcards, in the notation of `ranks` and `suits` (Windows-1251 bytes).
std::vector<std::string> PowerTransitCards(std::string_view ranks, std::string_view suits);

// What a change of the kind does to ComboBox6, or none for a text that is no kind. The kind is
// compared exactly, so pass it without loss (UTF-8, say), never with characters dropped.
std::optional<ComboBox6State> ComboBox6ForKind(std::string_view kind, std::string_view ranks,
                                               std::string_view suits);

}  // namespace velkor
