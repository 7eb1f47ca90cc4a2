#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "cli/card_input.h"
#include "cli/commands.h"
#include "cli/numbers.h"
#include "cli/output.h"
#include "cli/result_record.h"
#include "cli/search_run.h"
#include "cli/text_codec.h"
#include "cli/usage_error.h"
#include "editing/power_transit.h"
#include "editing/translate.h"
#include "engine/errors.h"
#include "engine/replace_file.h"
#include "engine/task_text.h"
#include "engine/version.h"
#include "search/full_size.h"
#include "search/processors.h"
#include "search/search_session.h"
#include "search/settings.h"
#include "search/task_chains.h"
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
  if (!value || *value < kFirstTransitPosition || *value > kLastTransitPosition)
    throw UsageError(std::string(option) + ": the position \"" + Printable(text) +
                     "\" is outside " + std::to_string(kFirstTransitPosition) + ".." +
                     std::to_string(kLastTransitPosition));
  return text;
}

template <typename Items>
std::string OneOf(const char* option, const std::string& text, const Items& items) {
  std::string list;
  // Letters in either case, as "--gm full" for "Full"; the item's own spelling goes on.
  for (const auto& item : items) {
    if (SameIgnoringCase(text, item)) return std::string(item);
    list += list.empty() ? "" : ", ";
    list += '"' + std::string(item) + '"';
  }
  throw UsageError(std::string(option) + ": \"" + Printable(text) + "\" is none of " + list);
}

std::string OneOf(const char* option, const std::string& text,
                  std::initializer_list<const char*> items) {
  return OneOf<std::initializer_list<const char*>>(option, text, items);
}

// A setting's text that must be one of the items of its box.
std::string ItemOf(const char* option, const std::string& text, const SettingInfo& setting) {
  return OneOf(option, text, setting.items);
}

Notation ChosenNotation(const SearchOptions& o, const TaskInput& task) {
  const Notation defs =
      NotationOfText(ItemOf("--defs", o.defs.value_or(DefsSetting().initial), DefsSetting()));
  return task.notation.value_or(defs);
}

// The controls as the window would hold them at Run, in Windows-1251.
Controls ControlsOf(const SearchOptions& o, const TaskInput& task, Notation n, Codec& codec) {
  Controls c;
  auto text = [&](Setting s) -> std::string& { return c.texts[static_cast<int>(s)]; };
  text(Setting::Edit1) = task.text;
  text(Setting::ComboBox1) = WholeNumber("--lf", o.lf);
  text(Setting::ComboBox4) = WholeNumber("--efl", o.efl);
  text(Setting::ComboBox3) = ItemOf("--csi", o.csi, InfoOf(Setting::ComboBox3));
  text(Setting::ComboBox5) = ItemOf("--pt-kind", o.ptKind, InfoOf(Setting::ComboBox5));
  text(Setting::ComboBox8) = ItemOf("--rv", o.rv, InfoOf(Setting::ComboBox8));
  // CN passes no number below 1 more than once: each deal would clear the results.
  ReadCount("--clear-at", o.clearAt, INT32_MAX);
  text(Setting::ComboBox2) = o.clearAt;

  // The condition is set, as if ComboBox6 had been enabled at locking, unless the kind is
  // undefined.
  const NotationTables& t = TablesFor(n);
  const std::string& kindText = text(Setting::ComboBox5);  // the item, in its own spelling
  const std::optional<ComboBox6State> value = ComboBox6ForKind(kindText, t.Ranks(), t.Suits());
  const std::optional<PowerTransitKind> kind = PowerTransitKindOf(kindText);
  c.comboBox6Enabled = value->enabled;
  text(Setting::ComboBox6) = value->text;
  if (kind == PowerTransitKind::Undefined && o.ptValue)
    throw UsageError("--pt-value needs --pt-kind \"" + std::string(kKindCard) + "\" or \"" +
                     std::string(kKindPosition) + "\"");
  if (kind == PowerTransitKind::ACard && o.ptValue)
    text(Setting::ComboBox6) = ReadCardValue(*o.ptValue, n, codec);
  if (kind == PowerTransitKind::Position && o.ptValue)
    text(Setting::ComboBox6) = Position("--pt-value", *o.ptValue);
  c.all = o.all;
  c.filtered = !o.noFiltered;
  c.clear = !o.noClear;
  return c;
}

// "I/N" with 1 <= I <= N; a message quotes the whole text.
std::pair<int, int> ReadPart(const std::string& text) {
  // Each part needs about 16 subtrees of its own, held in memory by every part.
  constexpr std::int64_t kMaxParts = 4096;
  const auto slash = text.find('/');
  const std::string wrong = "--part: \"" + Printable(text) + "\" is not ";
  if (slash == std::string::npos || text.find('/', slash + 1) != std::string::npos)
    throw UsageError(wrong + "of the form I/N");
  try {
    const auto parts = static_cast<int>(ReadCount("--part", text.substr(slash + 1), kMaxParts));
    const auto part = static_cast<int>(ReadCount("--part", text.substr(0, slash), parts));
    return {part, parts};
  } catch (const UsageError&) {
    throw UsageError(wrong + "I/N with whole numbers 1 <= I <= N <= " + std::to_string(kMaxParts));
  }
}

// The logs' folder, created when missing; refused (before anything is dealt) when no file can be
// made in it, so that a job does not run for hours and then lose its results.
std::string LogFolder(const std::string& dir) {
  if (dir.empty()) throw UsageError("--log-dir: the folder name is empty");
  auto refuse = [&](const std::string& why) {
    return UsageError("--log-dir: \"" + Printable(dir) + "\" cannot hold the logs: " + why);
  };
  std::error_code error;
  if (std::filesystem::exists(dir, error) && !std::filesystem::is_directory(dir, error))
    throw refuse("it is not a folder");
  std::filesystem::create_directories(dir, error);
  if (error && !std::filesystem::is_directory(dir)) throw refuse(error.message());
  // A file made and removed again says more than the permission bits (root, read-only mounts).
  std::string probe = dir + "/.velkor-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) throw refuse(std::strerror(errno));
  ::close(fd);
  ::unlink(probe.c_str());
  return dir;
}

// The settings and the task as the run's figures name them, so that parts can be put together.
RunRecord RecordOf(const SearchOptions& o, const RunPlan& plan, const TaskInput& task,
                   Codec& codec) {
  RunRecord r;
  r.program = std::string("velkor-cli ") + kVersion;
  r.task = o.task;
  r.canonicalTask = codec.ToUtf8(task.text);
  r.notation = plan.notation == Notation::En ? "En" : "Ru";
  r.mode = plan.full ? "full" : "random";
  auto text = [&](Setting s) { return codec.ToUtf8(plan.controls.texts[static_cast<int>(s)]); };
  r.settings = {
      {"lf", text(Setting::ComboBox1)},
      {"efl", text(Setting::ComboBox4)},
      {"csi", text(Setting::ComboBox3)},
      {"pt_kind", text(Setting::ComboBox5)},
      {"pt_value", plan.controls.comboBox6Enabled
                       ? std::optional<std::string>(text(Setting::ComboBox6))
                       : std::nullopt},
      // Every layout takes its turn in a full run.
      {"rv", plan.full ? std::nullopt : std::optional<std::string>(text(Setting::ComboBox8))}};
  r.part = plan.part;
  r.taskChains = TaskChains(task.text, plan.notation);
  r.seed = plan.full ? std::nullopt : plan.seed;  // a full run draws nothing
  r.shuffle = plan.shuffle == Shuffle::Swaps     ? "swaps"
              : plan.shuffle == Shuffle::Uniform ? "uniform"
                                                 : "early";
  return r;
}

// One searcher per processor that the process may run on (a job's allocation, taskset), and no
// more than its cgroup's CPU quota lets it keep busy.
int DefaultThreads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int processors = ::sched_getaffinity(0, sizeof set, &set) == 0
                       ? CPU_COUNT(&set)
                       : static_cast<int>(std::thread::hardware_concurrency());
  std::ifstream file("/proc/self/cgroup");
  const std::string cgroups{std::istreambuf_iterator<char>(file), {}};
  if (const auto quota = CgroupCpuLimit(cgroups, "/sys/fs/cgroup"))
    processors = processors > 0 ? std::min(processors, *quota) : *quota;
  return std::clamp(processors, 1, kMaxThreads);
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
  const std::string format = OneOf("--format", o.format, {"text", "jsonl", "tsv"});
  plan.format = format == "jsonl" ? OutputFormat::Jsonl
                : format == "tsv" ? OutputFormat::Tsv
                                  : OutputFormat::Text;
  plan.summaryJson = OneOf("--summary-format", o.summaryFormat, {"text", "json"}) == "json";
  plan.threads = o.threads ? static_cast<int>(ReadCount("--threads", *o.threads, kMaxThreads))
                           : DefaultThreads();
  if (o.seed) plan.seed = ReadSeed("--seed", *o.seed);
  const std::string shuffle = OneOf("--shuffle", o.shuffle, {"early", "uniform", "swaps"});
  plan.shuffle = shuffle == "swaps"     ? Shuffle::Swaps
                 : shuffle == "uniform" ? Shuffle::Uniform
                                        : Shuffle::Early;
  constexpr std::int64_t kMaxCount = INT64_MAX;
  if (o.steps) plan.steps = ReadCount("--steps", *o.steps, kMaxCount);
  if (o.results) plan.results = ReadCount("--results", *o.results, kMaxCount);
  if (o.filtered) plan.filtered = ReadCount("--filtered", *o.filtered, kMaxCount);
  if (o.seconds) plan.seconds = ReadSeconds("--seconds", *o.seconds, kMaxSeconds);
  if (o.stats) {
    if (o.stats->empty()) throw UsageError("--stats: the file name is empty");
    // The figures come at the end of what may be a long run: a place that cannot take them is
    // found now, before anything is dealt. "-" is standard output.
    if (*o.stats != "-") {
      try {
        CheckReplaceable(*o.stats);
      } catch (const IoError& e) {
        throw UsageError(std::string("--stats: ") + e.what());
      }
    }
    plan.statsFile = *o.stats;
  }

  plan.full = ItemOf("--gm", o.gm, GmSetting()) == kFullGm;
  if (!plan.full && (o.part || o.maxChains))
    throw UsageError(std::string(o.part ? "--part" : "--max-chains") + " needs --gm Full");
  if (o.part) plan.part = ReadPart(*o.part);

  // The layouts' own refusals, before any file is touched; a full search lists no layouts.
  const double most = o.maxChains
                          ? static_cast<double>(ReadCount("--max-chains", *o.maxChains, INT64_MAX))
                          : kMostChains;
  if (const auto refusal = CheckSearch(task.text, plan.notation, plan.full, plan.part, most))
    throw UsageError(*refusal);
  plan.record = RecordOf(o, plan, task, codec);
  // Last of the refusals: it may create the folder.
  if (o.logDir) plan.logDir = LogFolder(*o.logDir);
  // The header, even when no result comes.
  if (plan.format == OutputFormat::Tsv && plan.print != PrintMode::None) PrintOut(TsvHeader());
  return Run(plan);
}

}  // namespace velkor::cli
