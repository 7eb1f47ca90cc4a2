#pragma once
// The size of a full search before its first chain: the number of chains, the rate of one
// searcher measured on the task itself, and the words that tell both.
#include <string>

#include "engine/enumeration.h"

namespace velkor::cli {

inline constexpr double kDefaultMaxChains = 1e12;

struct FullSize {
  ChainCount chains;
  double rate = 0;  // chains per second of one searcher
};

// Deals chains of the subtrees for a fraction of a second, in memory only.
double MeasureRate(const FitPattern& pattern, const std::vector<Subtree>& trees);

// "3628800" below a million, else "about 4·10^19".
std::string AboutChains(double chains);
// "about 3 s", "about 2 min", "about 5 h", "about 12 days", "about 40 years", "about 10^6 years".
std::string AboutTime(double seconds);

}  // namespace velkor::cli
