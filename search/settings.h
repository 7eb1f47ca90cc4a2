#pragma once
// Every setting written once: its control, label, items and initial text, and what the texts of
// the CSI and power-transit boxes mean. The window makes its controls from this table, the
// command line its options and defaults, the plain front end its variables and the filters their
// tests. Texts are Windows-1251 bytes; all of these are ASCII.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/notation.h"
#include "search/front_end.h"

namespace velkor {

// What text a setting takes.
enum class SettingRange {
  Task,          // the codes of a task
  WholeNumber,   // a whole number; its items are suggestions
  Item,          // one of its items, compared exactly
  TransitValue,  // "a card": a card or wildcard; "at position": a position 3..36; else "N/A"
};

// A combo box, or the task box.
struct SettingInfo {
  const char* control;             // the object name, "ComboBox1"
  const char* label;               // in messages and help texts, "L(F) <="
  const char* role;                // what it decides, for help texts: "most fold segments of a
                                   // result"
  SettingRange range;              // the texts it takes
  std::vector<std::string> items;  // in order; none for the task box and for ComboBox6 at start
  std::string initial;             // the text at start
};

// A check box.
struct CheckInfo {
  const char* control;
  const char* text;  // its caption, also its label in messages
  bool initial;      // ticked at start
};

inline constexpr std::array<Setting, 8> kSettings{
    Setting::Edit1,     Setting::ComboBox1, Setting::ComboBox2, Setting::ComboBox3,
    Setting::ComboBox4, Setting::ComboBox5, Setting::ComboBox6, Setting::ComboBox8};
inline constexpr std::array<Check, 3> kChecks{Check::CheckBox1, Check::CheckBox2, Check::CheckBox3};

const SettingInfo& InfoOf(Setting s);
const CheckInfo& InfoOf(Check c);
// The two settings that only the front ends read: "GM:" (ComboBox7) and "Defs:" (ComboBox9).
const SettingInfo& GmSetting();
const SettingInfo& DefsSetting();

// The label of a setting's control, for messages.
inline const char* Label(Setting s) {
  return InfoOf(s).label;
}

// "CSI >=": the fewest "Y" flags that a result needs, or none for a text that is no item.
std::optional<int> CsiMinimum(std::string_view text);
// The item that asks for `yes` flags (0 to 3).
const std::string& CsiItem(int yes);

// "RV:": "Many" draws a layout for every step; any other text keeps one for the run.
inline constexpr std::string_view kOneLayout = "One";
inline constexpr std::string_view kLayoutPerStep = "Many";

// "GM:": "Full" deals the chains of the task one by one; any other text deals at random.
inline constexpr std::string_view kFullGm = "Full";

// "Power transit is" (ComboBox5), and what each kind makes of the value box ComboBox6.
enum class PowerTransitKind { Undefined, ACard, Position };
inline constexpr std::string_view kKindUndefined = "undefined";
inline constexpr std::string_view kKindCard = "a card";
inline constexpr std::string_view kKindPosition = "at position";
// None for a text that is no kind (compared exactly).
std::optional<PowerTransitKind> PowerTransitKindOf(std::string_view text);
// Undefined: ComboBox6 disabled, showing this text.
inline constexpr std::string_view kNoPowerTransitValue = "N/A";
// At position: the chain positions an EFL segment may end on, the last one at start.
inline constexpr int kFirstTransitPosition = 3;
inline constexpr int kLastTransitPosition = 36;
// A card: the value's first two characters against the card, "?" standing for either.
bool TransitCardMatches(std::string_view value, CardCode card);

// The caption of a result group with `lines` lines; `tried` is CN, shown by GroupBox3 only.
std::string CaptionText(Caption c, std::int64_t lines, std::int64_t tried);

}  // namespace velkor
