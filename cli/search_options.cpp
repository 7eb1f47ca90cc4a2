/*
 * Declares the options of the search command on a CLI11 app and builds much of their help from the
 * settings' own labels, items and initial texts. AddSearchOptions runs three helpers that bind
 * options to fields of one SearchOptions, which CLI11 fills while parsing, so that object has to
 * outlive the parse. Ranges and item names are not checked here; RunSearch does that when it reads
 * the fields.
 */
#include "cli/search_options.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <string_view>

namespace velkor::cli {
namespace {

// "L(F) <=: most fold segments of a result (default 8)".
std::string Help(Setting s) {
  // The colon is added unconditionally, so this suits labels without one; ItemsHelp copes with a
  // label that brings its own.
  return std::string(Label(s)) + ": " + InfoOf(s).role + " (default " + InfoOf(s).initial + ")";
}

// Quotes only an item with a blank, which a shell needs as one argument: 1Y 2n gets quotes, 3Y
// stays bare.
std::string Quoted(std::string_view item) {
  return item.find(' ') == std::string_view::npos ? std::string(item)
                                                  : '"' + std::string(item) + '"';
}

// "CSI >=: 3n, "1Y 2n", "2Y 1n" or 3Y (default 3n)": the label, every item (quoted where it holds
// a blank) with what it means where `meaning` says, and the initial text.
std::string ItemsHelp(const SettingInfo& setting,
                      const std::function<std::string(const std::string&)>& meaning = {}) {
  const std::string_view label = setting.label;  // "RV:" has its colon already
  const std::string help =
      std::string(label) + (label.ends_with(':') ? " " : ": ") + ItemList(setting.items, meaning);
  return help + " (default " + setting.initial + ")";
}

// The bounds are the same constants by which Position refuses a value, so the help and the check
// agree.
std::string PtValueHelp() {
  return std::string(Label(Setting::ComboBox6)) + ": for " + Quoted(kKindCard) +
         " a card or a rank-only or suit-only wildcard (default the first card), for " +
         Quoted(kKindPosition) + " a position " + std::to_string(kFirstTransitPosition) + ".." +
         std::to_string(kLastTransitPosition) + " (default " +
         std::to_string(kLastTransitPosition) + ")";
}

// An empty answer makes ItemList leave out the brackets, so an item matching neither constant is
// listed bare.
std::string RvMeaning(const std::string& item) {
  if (item == kLayoutPerStep) return "a new layout every step";
  return item == kOneLayout ? "one layout for the run" : "";
}

// RunSearch makes the same comparison with kFullGm, so any other item is run as random deals.
std::string GmMeaning(const std::string& item) {
  if (item == kFullGm) return "every chain that fits the task, each once, in a fixed order";
  return "random deals, no end";  // any other text
}

}  // namespace

std::string ItemList(const std::vector<std::string>& items,
                     const std::function<std::string(const std::string&)>& meaning) {
  std::string list;
  for (std::size_t k = 0; k < items.size(); ++k) {
    // Of three items, k = 1 gets a comma and k = 2, the last, gets " or ", giving "a, b or c".
    // With two items only " or " is used, and a single item has no separator.
    if (k > 0) list += k + 1 == items.size() ? " or " : ", ";
    list += Quoted(items[k]);
    // Calling an empty std::function throws, so meaning is tested first; without one, each item
    // stands alone.
    if (const std::string m = meaning ? meaning(items[k]) : ""; !m.empty()) list += " (" + m + ")";
  }
  return list;
}

// Items are joined without quotes, as the result serves as the placeholder beside an option's
// name.
std::string Choices(const SettingInfo& setting) {
  std::string names;
  for (const std::string& item : setting.items) names += (names.empty() ? "" : "|") + item;
  return names;
}

// The closing words describe ChosenNotation: it takes the notation the task itself settles and
// falls back on --defs only when there is none.
std::string DefsHelp() {
  const SettingInfo& defs = DefsSetting();
  return "Notation " + ItemList(defs.items) + " (default " + defs.initial +
         "; a task's own codes decide)";
}

// Answers for these two options alone. An empty vector does not mean that an option takes free
// text: --rv has items too and still yields none here.
std::vector<std::string> ItemsOfOption(std::string_view option) {
  if (option == "--csi") return InfoOf(Setting::ComboBox3).items;
  if (option == "--pt-kind") return InfoOf(Setting::ComboBox5).items;
  return {};
}

namespace {

// The task and the settings the filters and the draw read.
void AddTaskOptions(CLI::App& search, SearchOptions& o) {
  // A name without dashes makes this a positional argument in CLI11.
  search
      .add_option("TASK", o.task,
                  "The task, in UTF-8: slots of a code and a space, such as \"** \"; - reads it "
                  "from standard input as a task file")
      ->type_name("");
  search
      .add_option("--task-file", o.taskFile,
                  "Read the task from the first line of FILE, as the window opens a task file "
                  "(.vkt)")
      ->type_name("FILE");
  search.add_option("--lf", o.lf, Help(Setting::ComboBox1))->type_name("N");
  search.add_option("--efl", o.efl, Help(Setting::ComboBox4))->type_name("N");
  // No CLI11 validator holds the text to the listed items; ItemOf does so later, accepting letters
  // in either case and passing on the item's own spelling.
  search.add_option("--csi", o.csi, ItemsHelp(InfoOf(Setting::ComboBox3)))->type_name("MARK");
  search.add_option("--pt-kind", o.ptKind, ItemsHelp(InfoOf(Setting::ComboBox5)))
      ->type_name("KIND");
  // The default depends on --pt-kind, so none is fixed here. ControlsOf starts from the kind's own
  // value, replaces it when this option is given, and refuses the option when the kind is
  // undefined.
  search.add_option("--pt-value", o.ptValue, PtValueHelp())->type_name("CODE|POSITION");
  search.add_option("--rv", o.rv, ItemsHelp(InfoOf(Setting::ComboBox8), RvMeaning))
      ->type_name(Choices(InfoOf(Setting::ComboBox8)));
  search.add_option("--defs", o.defs, DefsHelp())->type_name(Choices(DefsSetting()));
}

// Where results go: the logs and the clearing of the result lists.
void AddLogOptions(CLI::App& search, SearchOptions& o) {
  search.add_flag("--all", o.all, "Append every result to vkrs_a.log and vkrf_a.log");
  search
      .add_option("--log-dir", o.logDir,
                  "Write the logs into DIR (created if missing) instead of the working "
                  "directory; with --gm Full the run starts them anew")
      ->type_name("DIR");
  search.add_flag("--no-filtered", o.noFiltered,
                  "Do not append results that pass to vkrs_f.log, vkrf_f.log");
  auto* clearAt = search
                      .add_option("--clear-at", o.clearAt,
                                  "Clear the results once CN passes N (default " +
                                      InfoOf(Setting::ComboBox2).initial + "; not with --no-clear)")
                      ->type_name("N");
  auto* noClear = search.add_flag("--no-clear", o.noClear, "Never clear the results");
  // CLI11 records the exclusion on both options, so one call covers either order on the command
  // line.
  clearAt->excludes(noClear);
  // The help says it in words: CLI11's "Excludes:" beside the name pushed the text onto a line
  // of its own.
  clearAt->option_text("N");
  // option_text replaces what CLI11 would print beside the name. A flag has no placeholder to
  // show, and an empty text would count as none set and bring "Excludes:" back, hence the blank.
  noClear->option_text(" ");
}

// When the run stops, what it prints, and how it deals.
void AddRunOptions(CLI::App& search, SearchOptions& o) {
  // An absent limit stays unset in the plan. RunSearch reads the three counts with a minimum of 1,
  // so 0 is refused rather than taken as "no limit".
  search.add_option("--steps", o.steps, "Stop after N search steps")->type_name("N");
  search.add_option("--results", o.results, "Stop after N results")->type_name("N");
  search.add_option("--filtered", o.filtered, "Stop after N results that passed the filters")
      ->type_name("N");
  search.add_option("--seconds", o.seconds, "Stop after S seconds")->type_name("S");
  // The names for --print, --format, --summary-format and --shuffle are written by hand, so they
  // have to change together with the lists RunSearch gives to OneOf.
  search
      .add_option("--print", o.print,
                  "Standard output: filtered (fold lines of results that pass), all (both lines of "
                  "every result) or none")
      ->type_name("filtered|all|none");
  search
      .add_option("--format", o.format,
                  "How standard output shows a result: text (its log lines, the default), jsonl "
                  "(one JSON object a line) or tsv (a header, then a row of tab-separated fields)")
      ->type_name("text|jsonl|tsv");
  search
      .add_option("--summary-format", o.summaryFormat,
                  "The summary, the last line of standard error: text (the default) or json")
      ->type_name("text|json");
  search
      .add_option("--shuffle", o.shuffle,
                  "early (the default: dealt from the last position down, each deal given up at "
                  "its first card that can no longer be taken out), uniform (one Fisher-Yates "
                  "shuffle) or swaps (the window's 1000 random swaps, its random stream exactly)")
      ->type_name("early|uniform|swaps");
  search
      .add_option("--seed", o.seed,
                  "Seed of the random source; with --threads 1 a run repeats itself")
      ->type_name("N");
  // When this is absent, DefaultThreads counts the processors of the affinity mask and lowers that
  // to the cgroup's quota; given or not, the number ends up within 1..256.
  search
      .add_option("--threads", o.threads,
                  "Number of searchers (default: the processors the process may run on)")
      ->type_name("K");
  search.add_option("--gm", o.gm, ItemsHelp(GmSetting(), GmMeaning))
      ->type_name(Choices(GmSetting()));
  // The tie to --gm Full depends on that option's value, not its presence; RunSearch enforces it,
  // for --max-chains as well. "2/8" is the second of eight parts.
  search
      .add_option("--part", o.part,
                  "With --gm Full: deal only part I of N of the chains (\"I/N\"), for a job "
                  "array; the parts are consecutive and balanced by work, not by their numbers "
                  "of chains")
      ->type_name("I/N");
  // The default is spelled out in this text while RunSearch falls back on kMostChains, so the two
  // have to be changed together.
  search
      .add_option("--max-chains", o.maxChains,
                  "With --gm Full: refuse a task with more chains than N (default "
                  "1000000000000)")
      ->type_name("N");
  search
      .add_option("--stats", o.stats,
                  "At the end, write the run's counts, rates with their 95 % intervals and "
                  "histograms of F, EFL and CSI to FILE as JSON (- for standard output)")
      ->type_name("FILE");
}

}  // namespace

void AddSearchOptions(CLI::App& search, SearchOptions& o) {
  // CLI11 lists options in the order they were added, so the order of these calls is the order of
  // the help.
  AddTaskOptions(search, o);
  AddLogOptions(search, o);
  AddRunOptions(search, o);
}

}  // namespace velkor::cli
