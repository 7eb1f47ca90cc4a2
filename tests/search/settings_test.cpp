/*
 * Checks the tables and small parsers behind the search settings without running a search. One
 * test walks the settings and check boxes to see that control names do not collide and that
 * initial texts are valid. The others feed rows of text to a function and compare its answers,
 * with near misses among the rows that must be refused.
 */
#include "search/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace velkor {
namespace {

TEST(SettingsTableTest, InitialTextsAreItemsAndControlsAreDistinct) {
  std::set<std::string> controls;
  // The set also takes the check boxes below, so a name shared by a setting and a check box fails
  // too.
  auto check = [&](const SettingInfo& info) {
    EXPECT_TRUE(controls.insert(info.control).second) << info.control << " twice";
    if (!info.items.empty()) {
      EXPECT_NE(std::find(info.items.begin(), info.items.end(), info.initial), info.items.end())
          << info.control << ": \"" << info.initial << "\" is none of its items";
    }
    EXPECT_NE(std::string(info.label), "") << info.control;
  };
  for (const Setting s : kSettings) check(InfoOf(s));
  check(GmSetting());
  check(DefsSetting());
  for (const Check c : kChecks) EXPECT_TRUE(controls.insert(InfoOf(c).control).second);
}

// Texts must match exactly: the trailing blank in "3n " and the capital in "3N" both give no
// value. Accepted rows are turned back by CsiItem, so the two functions must stay inverses.
TEST(SettingsTableTest, CsiItemsAskForTheirYesFlags) {
  const struct {
    const char* text;
    std::optional<int> yes;
  } rows[] = {{"3n", 0},          {"1Y 2n", 1},         {"2Y 1n", 2},
              {"3Y", 3},          {"3N", std::nullopt}, {"3n ", std::nullopt},
              {"", std::nullopt}, {"1Y", std::nullopt}};
  for (const auto& row : rows) {
    EXPECT_EQ(CsiMinimum(row.text), row.yes) << '"' << row.text << '"';
    if (row.yes) {
      EXPECT_EQ(CsiItem(*row.yes), row.text);
    }
  }
}

TEST(SettingsTableTest, PowerTransitKindsAreComparedExactly) {
  const struct {
    const char* text;
    std::optional<PowerTransitKind> kind;
  } rows[] = {{"undefined", PowerTransitKind::Undefined},
              {"a card", PowerTransitKind::ACard},
              {"at position", PowerTransitKind::Position},
              {"a car", std::nullopt},
              {"A card", std::nullopt},
              {"at position ", std::nullopt},
              {"", std::nullopt}};
  for (const auto& row : rows) EXPECT_EQ(PowerTransitKindOf(row.text), row.kind) << row.text;
  // Every item of the kind box is a kind.
  for (const std::string& item : InfoOf(Setting::ComboBox5).items)
    EXPECT_TRUE(PowerTransitKindOf(item)) << item;
}

TEST(SettingsTableTest, TransitCardMatchesACardOrItsWildcards) {
  const CardCode aceSpades{'A', 's'};
  const struct {
    const char* value;
    bool matches;
  } rows[] = {{"As", true},  {"A?", true},  {"?s", true},  {"??", false},
              {"Ad", false}, {"Ks", false}, {"K?", false}, {"?d", false},
              {"A", false},  {"", false},   {"Asx", true}};
  for (const auto& row : rows)
    EXPECT_EQ(TransitCardMatches(row.value, aceSpades), row.matches) << row.value;
}

// 3456789012 does not fit a signed 32-bit integer, so the CN argument has to stay 64 bits wide.
TEST(SettingsTableTest, CaptionsCountLinesAndGroupBox3AlsoCn) {
  EXPECT_EQ(CaptionText(Caption::GroupBox3, 0, 0), "Results / CN : 0 / 0");
  EXPECT_EQ(CaptionText(Caption::GroupBox3, 12, 3456789012LL), "Results / CN : 12 / 3456789012");
  EXPECT_EQ(CaptionText(Caption::GroupBox4, 7, 99), "RFs : 7");
  EXPECT_EQ(CaptionText(Caption::GroupBox5, 2, 99), "filtered RFs : 2");
}

}  // namespace
}  // namespace velkor
