/*
 * Reads counts, seeds and seconds from the text of an option, taking plain digits, with a decimal
 * point allowed for seconds, and throwing UsageError for the rest. The readers check the
 * characters with AllDigits, then let Accumulate build the number under a limit, and leave the
 * wording of a failure to Refuse.
 */
#include "cli/numbers.h"

#include <limits>

#include "cli/text_codec.h"
#include "cli/usage_error.h"

namespace velkor::cli {
namespace {

[[noreturn]] void Refuse(std::string_view option, std::string_view text, const std::string& what) {
  throw UsageError(std::string(option) + ": \"" + Printable(text) + "\" is not " + what);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// The digits as a number, or false past the limit.
bool Accumulate(std::string_view digits, std::uint64_t limit, std::uint64_t& value) {
  value = 0;
  for (char ch : digits) {
    const auto d = static_cast<std::uint64_t>(ch - '0');
    // The test comes before the multiplication so that the value cannot overflow. With limit 100
    // and value 10, a next digit 0 passes, as 10 is not above 10, but a 1 is refused, as 99 / 10
    // gives 9.
    if (d > limit || value > (limit - d) / 10) return false;
    value = value * 10 + d;
  }
  return true;
}

}  // namespace

std::int64_t ReadCount(std::string_view option, std::string_view text, std::int64_t max) {
  const std::string what = "a whole number from 1 to " + std::to_string(max);
  std::uint64_t value = 0;
  // AllDigits has to come first, because Accumulate subtracts '0' without looking at the
  // character.
  if (!AllDigits(text) || !Accumulate(text, static_cast<std::uint64_t>(max), value) || value == 0)
    Refuse(option, text, what);
  return static_cast<std::int64_t>(value);
}

std::uint64_t ReadSeed(std::string_view option, std::string_view text) {
  std::uint64_t value = 0;
  if (!AllDigits(text) || !Accumulate(text, std::numeric_limits<std::uint64_t>::max(), value))
    Refuse(option, text, "a whole number from 0 to 18446744073709551615");
  return value;
}

double ReadSeconds(std::string_view option, std::string_view text, double max) {
  const std::string what =
      "a number of seconds above 0 and at most " + std::to_string(static_cast<long long>(max));
  const auto dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  // Both sides of a point need a digit, so "5." and ".5" are refused.
  if (!AllDigits(whole) || (dot != std::string_view::npos && !AllDigits(fraction)))
    Refuse(option, text, what);
  std::uint64_t w = 0;
  if (!Accumulate(whole, static_cast<std::uint64_t>(max), w)) Refuse(option, text, what);
  double value = static_cast<double>(w);
  double scale = 0.1;
  // Digits after the ninth are checked but add nothing, so "0.0000000001" comes out as 0 and is
  // refused below.
  for (char ch : fraction.substr(0, 9)) {
    value += (ch - '0') * scale;
    scale /= 10;
  }
  // The limit is tested again with the fraction: for a maximum of 10, "10.5" passes the
  // whole-number test and fails here.
  if (value <= 0 || value > max) Refuse(option, text, what);
  return value;
}

}  // namespace velkor::cli
