/*
 * Turns a setting's text into a 32-bit integer: the parser reports bad text as nullopt, and the
 * reader turns that into an exception that carries the setting and its text.
 */
#include "search/whole_number.h"

#include <limits>

#include "search/settings.h"

namespace velkor {

SettingError::SettingError(Setting setting, const std::string& text)
    : Error('"' + std::string(Label(setting)) + "\": \"" + text + "\" is not a whole number"),
      setting_(setting),
      text_(text) {}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The magnitude may reach 2^31, the smallest 32-bit value's; no more digits are read past it.
  constexpr std::int64_t kLimit =
      -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
  // 64 bits are enough: the check after each digit keeps this at 2^31 or less, so the next step
  // cannot pass 10 * 2^31 + 9.
  std::int64_t magnitude = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    magnitude = magnitude * 10 + (ch - '0');
    if (magnitude > kLimit) return std::nullopt;
  }
  // "-2147483648" is taken, "2147483648" is not.
  if (!negative && magnitude == kLimit) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t ReadWholeNumber(const FrontEnd& frontEnd, Setting setting) {
  const std::string text = frontEnd.Text(setting);
  const auto value = ParseWholeNumber(text);
  if (!value) throw SettingError(setting, text);
  return *value;
}

}  // namespace velkor
