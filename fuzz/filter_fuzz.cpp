// The setting texts of the result filter: thresholds, CSI choice, power-transit kind and value.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/chain.h"
#include "fuzz/fuzz_check.h"
#include "search/filters.h"
#include "search/plain_front_end.h"
#include "search/result_lines.h"
#include "search/settings.h"
#include "search/whole_number.h"

namespace {

using namespace velkor;

// The plain front end, also recording which settings were read.
class Texts : public PlainFrontEnd {
 public:
  // Marks the setting before the base class answers, so that the checks below can tell whether a
  // filter asked for it at all.
  std::string Text(Setting s) const override {
    read[s] = true;
    return PlainFrontEnd::Text(s);
  }

  mutable std::map<Setting, bool> read;
};

// What a whole number is: an optional sign and decimal digits, in 32 bits.
std::optional<std::int32_t> Reference(const std::string& t) {
  // A sign alone leaves no digits and is no number, as is an empty text: both have i equal to the
  // size.
  std::size_t i = t.size() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == t.size()) return std::nullopt;
  // The digits are checked first because strtoll would skip leading spaces and stop quietly at a
  // trailing letter.
  for (std::size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return std::nullopt;
  // strtoll sets errno only on failure, so an old ERANGE must be cleared. 2147483648 fits a long
  // long but is refused by the bounds.
  errno = 0;
  const long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

// Splits the input at 0xFF bytes into up to five texts.
std::string Piece(const std::uint8_t*& p, const std::uint8_t* end) {
  // The 0xFF is consumed but not kept; two in a row, or the input's end, give an empty text.
  std::string s;
  while (p < end && *p != 0xFF) s.push_back(static_cast<char>(*p++));
  if (p < end) ++p;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  const std::uint8_t* p = data + 1;
  const std::uint8_t* end = data + size;
  Texts fe;
  fe.texts[Setting::ComboBox1] = Piece(p, end);
  fe.texts[Setting::ComboBox4] = Piece(p, end);
  fe.texts[Setting::ComboBox3] = Piece(p, end);
  // The low two bits pick the kind. "a car" stands for a text that is no known kind, which must
  // let nothing pass; bit 2 switches the power-transit test on.
  static const std::string_view kKinds[] = {kKindUndefined, kKindCard, kKindPosition, "a car"};
  fe.texts[Setting::ComboBox5] = std::string(kKinds[flags & 3]);
  fe.texts[Setting::ComboBox6] = Piece(p, end);
  fe.comboBox6Enabled = flags & 4;

  for (const auto& [setting, text] : fe.texts)
    FUZZ_CHECK(ParseWholeNumber(text) == Reference(text));

  // The worked result: F 9, EFL 12 in the last segment, which ends at 36 with Xs; CSI YYY.
  const NotationTables& en = TablesFor(Notation::En);
  // Chain positions start at 1, the text at 0. The dealt order is copied because FoldChain changes
  // its first argument in place.
  CardChain chain;
  const char* dealt = "XdJcAsQsJhKhAc8cXh9h8sAd7c9cJsQd9d6dJdKd7s6c8dQcQh7dAh6sKc6hKs7hXc9s8hXs";
  for (int k = 0; k < 36; ++k) chain[k + 1] = en.DeckIndex({dealt[2 * k], dealt[2 * k + 1]});
  const CardChain before = chain;
  FoldTables fold;
  FoldChain(chain, before, fold);

  std::optional<bool> pt;
  try {
    pt = PowerTransit(fe, fold, en);
  } catch (const SettingError& e) {
    // The only error allowed here is a position that is no number, and only when the test is on.
    FUZZ_CHECK(e.BadSetting() == Setting::ComboBox6);
    FUZZ_CHECK(fe.comboBox6Enabled && fe.texts[Setting::ComboBox5] == kKindPosition);
    FUZZ_CHECK(!Reference(fe.texts[Setting::ComboBox6]));
    return 0;
  }
  const std::string& value = fe.texts[Setting::ComboBox6];
  const std::string& kind = fe.texts[Setting::ComboBox5];
  bool expectPt = true;
  if (fe.comboBox6Enabled) {
    if (kind == kKindCard)
      expectPt = value.size() >= 2 && (value[0] == 'X' || value[0] == '?') &&
                 (value[1] == 's' || value[1] == '?') && !(value[0] == '?' && value[1] == '?');
    else if (kind == kKindPosition)
      expectPt = Reference(value) == 36;
    else
      expectPt = false;
  }
  FUZZ_CHECK(*pt == expectPt);

  // Forgets what PowerTransit read, so that the record below is of PassesFilters alone.
  fe.read.clear();
  std::optional<bool> passes;
  try {
    passes = PassesFilters(fe, fold, *pt);
  } catch (const SettingError& e) {
    FUZZ_CHECK(!Reference(fe.texts[e.BadSetting()]));
    FUZZ_CHECK(e.BadSetting() == Setting::ComboBox1 || e.BadSetting() == Setting::ComboBox4);
    // Lazily read: the EFL threshold only after L(F) passed.
    if (e.BadSetting() == Setting::ComboBox4)
      FUZZ_CHECK(*Reference(fe.texts[Setting::ComboBox1]) >= 9);
    return 0;
  }
  const auto lf = Reference(fe.texts[Setting::ComboBox1]);
  FUZZ_CHECK(lf);
  // F 9 passes an L(F) limit of 9 or more; at 8 the step ends there, with the EFL text unread.
  if (*lf < 9) {
    FUZZ_CHECK(!*passes && !fe.read[Setting::ComboBox4]);
    return 0;
  }
  const auto efl = Reference(fe.texts[Setting::ComboBox4]);
  FUZZ_CHECK(efl);
  const std::string& csi = fe.texts[Setting::ComboBox3];
  const bool csiKnown = csi == "3n" || csi == "1Y 2n" || csi == "2Y 1n" || csi == "3Y";
  // EFL 12 passes limits up to 12 and fails at 13. YYY meets each known CSI text, so only an
  // unknown one fails.
  FUZZ_CHECK(*passes == (*efl <= 12 && csiKnown && *pt));
  return 0;
}
