/*
 * Answers which control a setting has, which texts it takes and which it starts with, out of
 * constant tables built on first use and kept for the whole process, so the references handed out
 * stay valid. The CSI functions read the same table backwards: an item's place in the ComboBox3
 * list is the number it stands for. The other functions compare texts with the constants of the
 * header or build the captions, and keep no state.
 */
#include "search/settings.h"

#include <array>
#include <charconv>

namespace velkor {
namespace {

// Both ends are included; a `from` above `to` gives an empty list.
std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> items;
  for (int n = from; n <= to; ++n) items.push_back(std::to_string(n));
  return items;
}

// Indexed by the Setting enumerators' order.
const std::array<SettingInfo, kSettings.size()>& Settings() {
  using enum SettingRange;
  // The array's size comes from kSettings, so a surplus row does not compile, but a forgotten one
  // leaves a last entry with null texts.
  static const std::array<SettingInfo, kSettings.size()> table{{
      {"Edit1", "Task", "the cards and wildcards that a result's chain must fit", Task, {}, ""},
      {"ComboBox1", "L(F) <=", "most fold segments of a result", WholeNumber, Numbers(2, 36), "8"},
      {"ComboBox2",
       "Clear at CN >",
       "the deal count past which the results are cleared",
       WholeNumber,
       {"50000", "100000", "250000", "500000"},
       "250000"},
      {"ComboBox3",
       "CSI >=",
       "fewest \"Y\" flags among the first three positions of a result",
       Item,
       {"3n", "1Y 2n", "2Y 1n", "3Y"},
       "3n"},
      {"ComboBox4", "EFL>=", "fewest folds of its best segment", WholeNumber, Numbers(1, 35), "1"},
      {"ComboBox5",
       "Power transit is",
       "the kind of the power-transit condition",
       Item,
       {std::string(kKindUndefined), std::string(kKindCard), std::string(kKindPosition)},
       std::string(kKindUndefined)},
      {"ComboBox6",
       "Power transit value",
       "the card or position that an EFL segment must end on",
       TransitValue,
       {},
       std::string(kNoPowerTransitValue)},
      {"ComboBox8",
       "RV:",
       "one block layout for the run, or a new one every step",
       Item,
       {std::string(kOneLayout), std::string(kLayoutPerStep)},
       std::string(kOneLayout)},
  }};
  return table;
}

}  // namespace

const SettingInfo& InfoOf(Setting s) {
  return Settings()[static_cast<std::size_t>(s)];
}

const CheckInfo& InfoOf(Check c) {
  static const std::array<CheckInfo, kChecks.size()> table{{
      {"CheckBox1", "all", false},
      {"CheckBox2", "filtered", true},
      {"CheckBox3", "Clear at CN >", true},
  }};
  return table[static_cast<std::size_t>(c)];
}

const SettingInfo& GmSetting() {
  static const SettingInfo info{"ComboBox7",
                                "GM:",
                                "how chains are made: at random, or every chain of the task once",
                                SettingRange::Item,
                                {"Random", std::string(kFullGm)},
                                "Random"};
  return info;
}

const SettingInfo& DefsSetting() {
  static const SettingInfo info{"ComboBox9",        "Defs:",      "the card notation",
                                SettingRange::Item, {"Ru", "En"}, "Ru"};
  return info;
}

// The index of the matching item is the answer: "2Y 1n" stands at index 2 and gives 2. Reordering
// the items would change what they mean.
std::optional<int> CsiMinimum(std::string_view text) {
  const std::vector<std::string>& items = InfoOf(Setting::ComboBox3).items;
  for (std::size_t yes = 0; yes < items.size(); ++yes)
    if (text == items[yes]) return static_cast<int>(yes);
  return std::nullopt;
}

// The inverse of CsiMinimum. at() throws std::out_of_range outside 0 to 3, for a negative number
// too, which turns into a huge index.
const std::string& CsiItem(int yes) {
  return InfoOf(Setting::ComboBox3).items.at(static_cast<std::size_t>(yes));
}

std::optional<PowerTransitKind> PowerTransitKindOf(std::string_view text) {
  if (text == kKindUndefined) return PowerTransitKind::Undefined;
  if (text == kKindCard) return PowerTransitKind::ACard;
  if (text == kKindPosition) return PowerTransitKind::Position;
  return std::nullopt;
}

// Characters after the second are ignored. The length test comes first because both characters are
// read right after it.
bool TransitCardMatches(std::string_view value, CardCode card) {
  if (value.size() < 2) return false;
  const char r = value[0], s = value[1];
  // "??" matches nothing.
  return (r == card[0] && s == card[1]) || (r == '?' && s == card[1]) || (r == card[0] && s == '?');
}

std::string CaptionText(Caption c, std::int64_t lines, std::int64_t tried) {
  // Without a string for each part: every step sets the three captions.
  std::string text;
  // Enough for the longest caption: 15 characters, a number of up to 20, 3 more and another 20
  // make 58.
  text.reserve(64);
  auto number = [&](std::int64_t n) {
    // A 64-bit number takes at most 20 characters with its sign, so the conversion cannot run out
    // of room.
    std::array<char, 24> digits;
    text.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr);
  };
  switch (c) {
    case Caption::GroupBox3:
      text += "Results / CN : ";
      number(lines);
      text += " / ";
      number(tried);
      break;
    case Caption::GroupBox4:
      text += "RFs : ";
      number(lines);
      break;
    case Caption::GroupBox5:
      text += "filtered RFs : ";
      number(lines);
      break;
  }
  return text;
}

}  // namespace velkor
