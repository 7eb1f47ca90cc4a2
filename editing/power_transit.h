#pragma once
// The power-transit value box ComboBox6 as its kind, the text of ComboBox5, sets it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/settings.h"

namespace velkor {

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
