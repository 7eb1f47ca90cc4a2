#pragma once
// UTF-8 and Windows-1251 for the tests, by iconv: a converter apart from the program's own ones,
// so that a test can state card letters readably and still compare bytes.
#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velkor::testing {

inline std::string Iconv(std::string_view text, const char* from, const char* to) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error("iconv has no " + std::string(to));
  std::string out(4 * text.size() + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* outp = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(cd, &in, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1))
    throw std::runtime_error("not convertible from " + std::string(from) + ": " +
                             std::string(text));
  out.resize(out.size() - outLeft);
  return out;
}

// Windows-1251 bytes of UTF-8 text ("Тб" -> "\xD2\xE1"); throws for a character it lacks.
inline std::string Cp1251(std::string_view utf8) {
  return Iconv(utf8, "UTF-8", "WINDOWS-1251");
}

// UTF-8 text of Windows-1251 bytes.
inline std::string Utf8(std::string_view cp1251) {
  return Iconv(cp1251, "WINDOWS-1251", "UTF-8");
}

}  // namespace velkor::testing
