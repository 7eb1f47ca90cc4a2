#pragma once
// Whole numbers in setting texts: an optional sign and decimal digits, nothing else, in 32 bits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "search/front_end.h"

namespace velkor {

// A setting text that must be a whole number and is not. The message names the control's label
// and the text, for example «"L(F) <=": "8x" is not a whole number».
class SettingError : public Error {
 public:
  SettingError(Setting setting, const std::string& text);
  Setting BadSetting() const { return setting_; }
  const std::string& Text() const { return text_; }

 private:
  Setting setting_;
  std::string text_;
};

// The number, or nullopt when the text is not a whole number that fits 32 bits.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// The whole number in the current text of a setting; throws SettingError.
std::int32_t ReadWholeNumber(const FrontEnd& frontEnd, Setting setting);

}  // namespace velkor
