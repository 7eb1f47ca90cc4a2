#include <thread>

#include "cli/card_input.h"
#include "cli/commands.h"
#include "cli/numbers.h"
#include "cli/full_size.h"
#include "cli/search_run.h"
#include "engine/enumeration.h"
#include "cli/usage_error.h"
#include "engine/task_text.h"
#include "search/whole_number.h"

namespace velkor::cli {
namespace {

constexpr int kMaxThreads = 256;
constexpr double kMaxSeconds = 1e9;

std::string WholeNumber(const char* option, const std::string& text) {
  if (!ParseWholeNumber(text))
    throw UsageError(std::string(option) + ": \"" + Printable(text) + "\" is not a whole number");
  return text;
}

// A chain position at which a segment can end with its folds: 3..36.
std::string Position(const char* option, const std::string& text) {
  WholeNumber(option, text);
  const auto value = ParseWholeNumber(text);
  if (!value || *value < 3 || *value > kDeckSize)
    throw UsageError(std::string(option) + ": the position \"" + Printable(text) +
                     "\" is outside 3..36");
  return text;
}

std::string OneOf(const char* option, const std::string& text,
                  std::initializer_list<const char*> items) {
  std::string list;
  for (const char* item : items) {
    if (text == item) return text;
    list += list.empty() ? "" : ", ";
    list += '"' + std::string(item) + '"';
  }
  throw UsageError(std::string(option) + ": \"" + Printable(text) + "\" is none of " + list);
}

Notation ChosenNotation(const SearchOptions& o, const TaskInput& task) {
  const Notation defs =
      OneOf("--defs", o.defs.value_or("Ru"), {"Ru", "En"}) == "Ru" ? Notation::Ru : Notation::En;
  return task.notation.value_or(defs);
}

// The controls as the window would hold them at Run, in Windows-1251.
Controls ControlsOf(const SearchOptions& o, const TaskInput& task, Notation n, Codec& codec) {
  Controls c;
  auto text = [&](Setting s) -> std::string& { return c.texts[static_cast<int>(s)]; };
  text(Setting::Edit1) = task.text;
  text(Setting::ComboBox1) = WholeNumber("--lf", o.lf);
  text(Setting::ComboBox4) = WholeNumber("--efl", o.efl);
  text(Setting::ComboBox3) = OneOf("--csi", o.csi, {"3n", "1Y 2n", "2Y 1n", "3Y"});
  text(Setting::ComboBox5) = OneOf("--pt-kind", o.ptKind, {"undefined", "a card", "at position"});
  text(Setting::ComboBox8) = OneOf("--rv", o.rv, {"One", "Many"});
  text(Setting::ComboBox2) = WholeNumber("--clear-at", o.clearAt);

  // The condition is set, as if ComboBox6 had been enabled at locking, unless the kind is
  // undefined.
  c.comboBox6Enabled = o.ptKind != "undefined";
  if (o.ptKind == "undefined") {
    if (o.ptValue) throw UsageError("--pt-value needs --pt-kind \"a card\" or \"at position\"");
    text(Setting::ComboBox6) = "N/A";
  } else if (o.ptKind == "a card") {
    const NotationTables& t = TablesFor(n);
    text(Setting::ComboBox6) =
        o.ptValue ? ReadCardValue(*o.ptValue, n, codec) : std::string{t.Ranks()[0], t.Suits()[0]};
  } else {
    text(Setting::ComboBox6) = o.ptValue ? Position("--pt-value", *o.ptValue) : "36";
  }
  c.all = o.all;
  c.filtered = !o.noFiltered;
  c.clear = !o.noClear;
  return c;
}

// "I/N" with 1 <= I <= N.
std::pair<int, int> ReadPart(const std::string& text) {
  constexpr std::int64_t kMaxParts = 1000000;
  const auto slash = text.find('/');
  if (slash == std::string::npos)
    throw UsageError("--part: \"" + Printable(text) + "\" is not of the form I/N");
  const auto parts = static_cast<int>(ReadCount("--part", text.substr(slash + 1), kMaxParts));
  const auto part = static_cast<int>(ReadCount("--part", text.substr(0, slash), parts));
  return {part, parts};
}

int DefaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxThreads));
}

}  // namespace

int RunSearch(const SearchOptions& o) {
  Codec codec;
  const TaskInput task = ReadTask(o.task, codec);
  if (const int length = TaskLength(task.text); length < kDeckSize)
    throw UsageError("the task is not complete: L = " + std::to_string(length) + " of 36");

  RunPlan plan;
  plan.task = task.text;
  plan.notation = ChosenNotation(o, task);
  plan.controls = ControlsOf(o, task, plan.notation, codec);
  const std::string print = OneOf("--print", o.print, {"filtered", "all", "none"});
  plan.print = print == "all"    ? PrintMode::All
               : print == "none" ? PrintMode::None
                                 : PrintMode::Filtered;
  plan.threads = o.threads ? static_cast<int>(ReadCount("--threads", *o.threads, kMaxThreads))
                           : DefaultThreads();
  if (o.seed) plan.seed = ReadSeed("--seed", *o.seed);
  plan.shuffle = OneOf("--shuffle", o.shuffle, {"uniform", "swaps"}) == "swaps" ? Shuffle::Swaps
                                                                                : Shuffle::Uniform;
  constexpr std::int64_t kMaxCount = INT64_MAX;
  if (o.steps) plan.steps = ReadCount("--steps", *o.steps, kMaxCount);
  if (o.results) plan.results = ReadCount("--results", *o.results, kMaxCount);
  if (o.filtered) plan.filtered = ReadCount("--filtered", *o.filtered, kMaxCount);
  if (o.seconds) plan.seconds = ReadSeconds("--seconds", *o.seconds, kMaxSeconds);
  if (o.stats) {
    if (o.stats->empty()) throw UsageError("--stats: the file name is empty");
    plan.statsFile = *o.stats;
  }

  plan.full = OneOf("--gm", o.gm, {"Random", "Full"}) == "Full";
  if (!plan.full && (o.part || o.maxChains))
    throw UsageError(std::string(o.part ? "--part" : "--max-chains") + " needs --gm Full");
  if (o.part) plan.part = ReadPart(*o.part);

  // The layouts' own refusals, before any file is touched; a full search lists no layouts.
  const TaskAnalysis analysis = AnalyseTask(task.text);
  CheckTask(analysis, TablesFor(plan.notation), !plan.full);
  if (plan.full) {
    const double most = o.maxChains ? static_cast<double>(ReadCount("--max-chains", *o.maxChains,
                                                                    INT64_MAX))
                                    : kDefaultMaxChains;
    const FitPattern pattern(analysis, TablesFor(plan.notation));
    const std::vector<Subtree> trees =
        plan.part ? PartOf(pattern, plan.part->first, plan.part->second) : SplitSubtrees(pattern, 1);
    double chains = 0;
    for (const Subtree& t : trees) chains += t.count.approx;
    if (chains > most) {
      const double rate = MeasureRate(pattern, trees);
      throw UsageError(AboutChains(chains) + " chains, " + AboutTime(chains / rate) +
                       " at this rate; fix more cards");
    }
  }
  return Run(plan);
}

}  // namespace velkor::cli
