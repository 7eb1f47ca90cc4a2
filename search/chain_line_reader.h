#pragma once
// Reads back a chain line as the result lists and logs hold it: «N. <cards><cards>...».
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/chain.h"
#include "engine/notation.h"

namespace velkor {

struct ReadChainLineResult {
  std::int64_t number = 0;
  Notation notation = Notation::Ru;
  CardChain dealt;
};

// Windows-1251 bytes of a chain line of 36 distinct cards of one notation, brackets anywhere
// between codes; none for any other text.
std::optional<ReadChainLineResult> ReadResultChainLine(std::string_view line);

}  // namespace velkor
