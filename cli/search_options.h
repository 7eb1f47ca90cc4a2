#pragma once
// The options of `velkor-cli search`, as typed: texts of the window's controls and stop conditions.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/settings.h"

namespace CLI {
class App;
}

namespace velkor::cli {

struct SearchOptions {
  std::string task;
  std::optional<std::string> taskFile;
  // Settings, defaults as the controls' initial texts.
  std::string lf = InfoOf(Setting::ComboBox1).initial;
  std::string efl = InfoOf(Setting::ComboBox4).initial;
  std::string csi = InfoOf(Setting::ComboBox3).initial;
  std::string ptKind = InfoOf(Setting::ComboBox5).initial;
  std::optional<std::string> ptValue;
  std::string rv = InfoOf(Setting::ComboBox8).initial;
  std::optional<std::string> defs;
  bool all = false;
  bool noFiltered = false;
  std::string clearAt = InfoOf(Setting::ComboBox2).initial;
  bool noClear = false;
  // Stop conditions.
  std::optional<std::string> steps, results, filtered, seconds;
  std::string print = "filtered";
  std::string format = "text", summaryFormat = "text";
  std::optional<std::string> seed;
  std::string shuffle = "early";
  std::optional<std::string> threads;
  std::optional<std::string> stats;
  std::optional<std::string> logDir;
  // "GM:" and the size of a full search.
  std::string gm = GmSetting().initial;
  std::optional<std::string> part, maxChains;  // file for the run's statistics, written at its end
};

// Items for a help text, quoted where they hold a blank: 3n, "1Y 2n", "2Y 1n" or 3Y; with what
// each means in brackets where `meaning` gives it.
std::string ItemList(const std::vector<std::string>& items,
                     const std::function<std::string(const std::string&)>& meaning = {});
// The items as an option's value name: "Ru|En".
std::string Choices(const SettingInfo& setting);
// The help of --defs, which search and count share.
std::string DefsHelp();

// The items an option takes where its value name does not list them (--csi, --pt-kind), for the
// shell completions; empty for any other option.
std::vector<std::string> ItemsOfOption(std::string_view option);

// Declares the options on the "search" subcommand.
void AddSearchOptions(CLI::App& search, SearchOptions& options);

}  // namespace velkor::cli
