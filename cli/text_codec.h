#pragma once
// UTF-8 at the command line, Windows-1251 inside the engine: iconv converts at the edge.
#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace velkor::cli {

class Codec {
 public:
  Codec();
  ~Codec();
  Codec(const Codec&) = delete;  // owns two iconv descriptors
  Codec& operator=(const Codec&) = delete;

  // nullopt when the text is not valid UTF-8 or holds a character that Windows-1251 lacks.
  std::optional<std::string> ToCp1251(std::string_view utf8);
  // Every Windows-1251 byte but the one unassigned code (0x98) converts; that one becomes "?".
  std::string ToUtf8(std::string_view cp1251);

 private:
  iconv_t toCp1251_;
  iconv_t toUtf8_;
};

// The text with control characters replaced by "?", for quoting user input in messages.
std::string Printable(std::string_view utf8);

// Equal but for the case of ASCII letters ("full" and "Full"); other bytes must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace velkor::cli
