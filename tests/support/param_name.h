// Names for the cases of a parameterised test that stay the same from build to build, so that
// ctest -R and a rerun of the failures find them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velkor::testing {

// A case named by its text: letters and digits as they are, a space as '_', every other byte
// as x and its hex value, so that two texts never share a name.
inline std::string TextName(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (unsigned char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      name += static_cast<char>(c);
    } else if (c == ' ') {
      name += '_';
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "x%02X", c);
      name += hex;
    }
  }
  return name;
}

// The same for a parameter that is the text itself.
struct TextParamName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return TextName(info.param);
  }
};

}  // namespace velkor::testing
