#include "cli/search_options.h"

#include <CLI/CLI.hpp>

namespace velkor::cli {
namespace {

// "L(F) <=: most fold segments of a result (default 8)".
std::string Help(Setting s, const char* what) {
  return std::string(Label(s)) + ": " + what + " (default " + InfoOf(s).initial + ")";
}

// The items, quoted where they hold a blank: 3n, "1Y 2n", "2Y 1n" or 3Y.
std::string CsiHelp() {
  const SettingInfo& csi = InfoOf(Setting::ComboBox3);
  std::string help = std::string(csi.label) + ": ";
  for (std::size_t k = 0; k < csi.items.size(); ++k) {
    if (k > 0) help += k + 1 == csi.items.size() ? " or " : ", ";
    const std::string& item = csi.items[k];
    help += item.find(' ') == std::string::npos ? item : '"' + item + '"';
  }
  return help + " (default " + csi.initial + ")";
}

}  // namespace

void AddSearchOptions(CLI::App& search, SearchOptions& o) {
  search
      .add_option("TASK", o.task,
                  "The task, in UTF-8: slots of a code and a space, such as \"** \"")
      ->required()
      ->type_name("");
  search.add_option("--lf", o.lf, Help(Setting::ComboBox1, "most fold segments of a result"))
      ->type_name("N");
  search.add_option("--efl", o.efl, Help(Setting::ComboBox4, "fewest folds of its best segment"))
      ->type_name("N");
  search.add_option("--csi", o.csi, CsiHelp())->type_name("MARK");
  search
      .add_option("--pt-kind", o.ptKind,
                  "Power transit is: undefined, \"a card\" or \"at position\"")
      ->type_name("KIND");
  search
      .add_option("--pt-value", o.ptValue,
                  "Power-transit card or wildcard (default the first card), or position 3..36 "
                  "(default 36)")
      ->type_name("CODE|POSITION");
  search.add_option("--rv", o.rv, "RV: One (one layout for the run) or Many (one per step)")
      ->type_name("One|Many");
  search.add_option("--defs", o.defs, "Notation Ru or En (default Ru; a task's own codes decide)")
      ->type_name("Ru|En");
  search.add_flag("--all", o.all, "Append every result to vkrs_a.log and vkrf_a.log");
  search.add_flag("--no-filtered", o.noFiltered,
                  "Do not append results that pass to vkrs_f.log, vkrf_f.log");
  auto* clearAt = search
                      .add_option("--clear-at", o.clearAt,
                                  "Clear the results once CN passes N (default " +
                                      InfoOf(Setting::ComboBox2).initial + ")")
                      ->type_name("N");
  auto* noClear = search.add_flag("--no-clear", o.noClear, "Never clear the results");
  clearAt->excludes(noClear);
  search.add_option("--steps", o.steps, "Stop after N search steps")->type_name("N");
  search.add_option("--results", o.results, "Stop after N results")->type_name("N");
  search.add_option("--filtered", o.filtered, "Stop after N results that passed the filters")
      ->type_name("N");
  search.add_option("--seconds", o.seconds, "Stop after S seconds")->type_name("S");
  search
      .add_option("--print", o.print,
                  "Standard output: filtered (fold lines of results that pass), all (both lines of "
                  "every result) or none")
      ->type_name("WHAT");
  search
      .add_option("--shuffle", o.shuffle,
                  "uniform (one Fisher-Yates shuffle, the default) or swaps (the window's 1000 "
                  "random swaps, its random stream exactly)")
      ->type_name("uniform|swaps");
  search
      .add_option("--seed", o.seed,
                  "Seed of the random source; with --threads 1 a run repeats itself")
      ->type_name("N");
  search.add_option("--threads", o.threads, "Number of searchers (default: the number of cores)")
      ->type_name("K");
  search
      .add_option("--gm", o.gm,
                  "GM: Random (random deals, no end) or Full (every chain that fits the task, "
                  "each once, in a fixed order)")
      ->type_name("Random|Full");
  search
      .add_option("--part", o.part,
                  "With --gm Full: deal only part I of N of the chains (\"I/N\"), for a job "
                  "array")
      ->type_name("I/N");
  search
      .add_option("--max-chains", o.maxChains,
                  "With --gm Full: refuse a task with more chains than N (default "
                  "1000000000000)")
      ->type_name("N");
  search
      .add_option("--stats", o.stats,
                  "At the end, write the run's counts, rates with their 95 % intervals and "
                  "histograms of F, EFL and CSI to FILE as JSON")
      ->type_name("FILE");
}

}  // namespace velkor::cli
