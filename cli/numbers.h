#pragma once
// Numbers of the command line: decimal digits only, so that "010" is ten and "0x10" is refused.
// Each throws UsageError naming the option and its text.
#include <cstdint>
#include <string>
#include <string_view>

namespace velkor::cli {

// A whole number from 1 to max.
std::int64_t ReadCount(std::string_view option, std::string_view text, std::int64_t max);

// Any 64-bit unsigned number.
std::uint64_t ReadSeed(std::string_view option, std::string_view text);

// Seconds above 0 and at most max: digits with an optional fraction ("2", "0.5", "10.25").
double ReadSeconds(std::string_view option, std::string_view text, double max);

}  // namespace velkor::cli
