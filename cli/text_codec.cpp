/*
 * Converts between UTF-8 and Windows-1251 through a pair of iconv descriptors that a Codec opens
 * when built and closes when destroyed, and holds two small text helpers. Both directions run
 * through Convert, which keeps what it converted before a failure. ToCp1251 gives up at the first
 * failure, while ToUtf8 puts in a "?" and goes on.
 */
#include "cli/text_codec.h"

#include <cerrno>
#include <stdexcept>

namespace velkor::cli {
namespace {

iconv_t Open(const char* to, const char* from) {
  const iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
  return cd;
}

// Converts the whole text; false at the first byte sequence that does not convert, with `at`
// set to its offset.
bool Convert(iconv_t cd, std::string_view in, std::string& out, std::size_t& at) {
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  out.clear();
  char buffer[4096];
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    // E2BIG only says that the 4096-byte buffer is full: iconv has moved src on, so the next round
    // continues from there. Other errors, a sequence cut off at the end of the text among them,
    // stop the conversion.
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      at = in.size() - srcLeft;
      return false;
    }
  }
  return true;
}

}  // namespace

Codec::Codec() : toCp1251_(Open("WINDOWS-1251", "UTF-8")), toUtf8_(Open("UTF-8", "WINDOWS-1251")) {}

Codec::~Codec() {
  ::iconv_close(toCp1251_);
  ::iconv_close(toUtf8_);
}

std::optional<std::string> Codec::ToCp1251(std::string_view utf8) {
  std::string out;
  std::size_t at = 0;
  if (!Convert(toCp1251_, utf8, out, at)) return std::nullopt;
  return out;
}

std::string Codec::ToUtf8(std::string_view cp1251) {
  std::string out, piece;
  while (!cp1251.empty()) {
    std::size_t at = 0;
    const bool whole = Convert(toUtf8_, cp1251, piece, at);
    out += piece;
    if (whole) break;
    out += '?';
    // Drops the converted part and the failing byte. For "A", 0x98, "B" the first round yields "A"
    // with at = 1, two bytes go, and the next round converts "B".
    cp1251.remove_prefix(at + 1);
  }
  return out;
}

std::string Printable(std::string_view utf8) {
  std::string out(utf8);
  for (char& ch : out)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
  return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace velkor::cli
