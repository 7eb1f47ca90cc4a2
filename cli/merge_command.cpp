// velkor-cli merge: the --stats files of the parts of one search put back together, after
// checking that they are the parts of one whole, each once.
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/run_record.h"
#include "cli/summary_line.h"
#include "cli/text_codec.h"
#include "cli/usage_error.h"
#include "engine/errors.h"
#include "engine/replace_file.h"
#include "engine/version.h"
#include "search/search_session.h"
#include "search/statistics.h"

namespace velkor::cli {
namespace {

using Json = nlohmann::json;

// One input file taken apart. CheckFull and CheckRandom keep pointers to these, so the vector that
// holds them must not change while a check runs.
struct PartFile {
  std::string name;  // quoted, for messages
  RunRecord record;
  std::string settings;  // the settings object as text, to compare
  StatSnapshot stats;
  StatThresholds thresholds;
};

std::string Quote(const std::string& name) {
  return '"' + Printable(name) + '"';
}

// A whole number such as 3628800 sets both `exact` and `approx`, while 4.1e19 sets only `approx`.
// Callers must therefore test `exact` before they use it.
ChainCount CountOf(const Json& j) {
  ChainCount c;
  const Json& n = j.at("count");
  c.bound = j.at("bound").get<bool>();
  if (n.is_number_unsigned()) {
    c.exact = n.get<std::uint64_t>();
    c.approx = static_cast<double>(*c.exact);
  } else {
    c.exact.reset();
    c.approx = n.get<double>();
  }
  return c;
}

template <std::size_t N>
void ReadArray(const Json& j, std::array<std::uint64_t, N>& out) {
  // Comparing the sizes first refuses surplus entries, which the loop alone would pass over. The
  // text of the exception is not shown, as ReadPart puts its own message in its place.
  if (j.size() != N) throw std::invalid_argument("a histogram of another size");
  for (std::size_t k = 0; k < N; ++k) out[k] = j.at(k).get<std::uint64_t>();
}

// A null threshold means that none was set; a missing member is an error, because at() throws.
std::optional<int> Threshold(const Json& filters, const char* name) {
  const Json& t = filters.at(name).at("threshold");
  return t.is_null() ? std::nullopt : std::optional<int>(t.get<int>());
}

PartFile ReadPart(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IoErrorFromErrno(path, "cannot be read");
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) throw IoErrorFromErrno(path, "cannot be read");
  PartFile p;
  p.name = Quote(path);
  // With exceptions turned off, broken text gives a discarded value. It is tested inside the try
  // block so that it ends in the same message as a missing member.
  const Json j = Json::parse(text, nullptr, false);
  // at() throws for a missing member and get() for one of the wrong type, so a file that does not
  // fit ends in the single handler below, whichever member is at fault.
  try {
    if (j.is_discarded()) throw std::invalid_argument("not JSON");
    RunRecord& r = p.record;
    r.program = j.at("program").get<std::string>();
    r.task = j.at("task").get<std::string>();
    r.canonicalTask = j.at("canonical_task").get<std::string>();
    r.notation = j.at("notation").get<std::string>();
    r.mode = j.at("mode").get<std::string>();
    // The parsed object keeps its members sorted by name, so two files with equal settings give
    // equal text even if their members were written in another order.
    p.settings = j.at("settings").dump();
    // A null value is kept as a setting without a value, not dropped, so the merged record still
    // lists it.
    for (const auto& [name, value] : j.at("settings").items())
      r.settings.emplace_back(
          name, value.is_null() ? std::nullopt : std::optional(value.get<std::string>()));
    if (const Json& part = j.at("part"); !part.is_null())
      r.part = std::pair{part.at("index").get<int>(), part.at("count").get<int>()};
    r.taskChains = CountOf(j.at("task_chains"));
    if (const Json& c = j.at("part_chains"); !c.is_null()) r.partChains = CountOf(c);
    r.chains = j.at("chains").get<std::uint64_t>();
    r.clearings = j.at("clearings").get<std::uint64_t>();
    if (const Json& seed = j.at("seed"); !seed.is_null()) r.seed = seed.get<std::uint64_t>();
    r.shuffle = j.at("shuffle").get<std::string>();
    r.threads = j.at("threads").get<int>();
    r.seconds = j.at("seconds").get<double>();
    r.stoppedBy = j.at("stopped_by").get<std::string>();
    r.complete = j.at("complete").get<bool>();
    if (r.mode != "full" && r.mode != "random") throw std::invalid_argument("mode");
    // CheckFull looks for the indexes 1 to N, so an index outside that range, such as 5 of 4, must
    // not get through.
    if (r.part && (r.part->first < 1 || r.part->first > r.part->second))
      throw std::invalid_argument("part");
    StatCounts& c = p.stats.counts;
    c.deals = j.at("deals").get<std::uint64_t>();
    c.results = j.at("results").get<std::uint64_t>();
    c.filterDeals = j.at("filter_deals").get<std::uint64_t>();
    c.passed = j.at("passed").get<std::uint64_t>();
    p.stats.oneLayout = j.at("one_layout").get<bool>();
    const Json& h = j.at("histograms");
    ReadArray(h.at("F"), c.f);
    ReadArray(h.at("EFL"), c.efl);
    // The CSI counts are looked up by pattern name rather than by position, so their order in the
    // file does not matter.
    for (int pattern = 0; pattern < kCsiPatterns; ++pattern)
      c.csi[static_cast<std::size_t>(pattern)] =
          h.at("CSI").at(CsiPatternName(pattern)).get<std::uint64_t>();
    const Json& filters = j.at("filters");
    p.thresholds = {Threshold(filters, "lf"), Threshold(filters, "efl"), Threshold(filters, "csi")};
  } catch (const std::exception&) {
    throw UsageError(p.name + " is not the --stats file of a search by velkor-cli " + kVersion);
  }
  return p;
}

std::string PartName(int index, int count) {
  return std::to_string(index) + " of " + std::to_string(count);
}

std::string NameList(const std::vector<const PartFile*>& parts) {
  std::string list;
  for (const PartFile* p : parts) list += (list.empty() ? "" : ", ") + p->name;
  return list;
}

// The first thing in which `p` differs from `first` that makes them parts of different searches.
std::string Difference(const PartFile& first, const PartFile& p) {
  // The tests run in a fixed order and the first mismatch is the one reported; empty text means
  // that the files belong together.
  const RunRecord &a = first.record, &b = p.record;
  if (a.mode != b.mode) return "the mode (" + a.mode + " and " + b.mode + ")";
  if (a.canonicalTask != b.canonicalTask) return "the task";
  if (a.notation != b.notation) return "the notation";
  if (first.settings != p.settings) return "the settings";
  // A search that was not split counts as one part, so it agrees with a file marked 1 of 1. The
  // number of parts is compared only for a full search.
  const int n = a.part ? a.part->second : 1, m = b.part ? b.part->second : 1;
  if (a.mode == "full" && n != m)
    return "the number of parts (" + std::to_string(n) + " and " + std::to_string(m) + ")";
  return {};
}

struct Whole {
  StatSnapshot stats;
  RunFigures totals;
  std::uint64_t chains = 0;
  ChainCount partChains;
  int threads = 0;
};

Whole Add(const std::vector<PartFile>& parts) {
  Whole w;
  // True is the neutral start for the "and" in the loop: one file without a single layout makes
  // the whole false.
  w.stats.oneLayout = true;
  w.partChains = ChainCount::Of(0);
  for (const PartFile& p : parts) {
    w.stats.counts.Add(p.stats.counts);
    w.stats.oneLayout = w.stats.oneLayout && p.stats.oneLayout;
    w.chains += p.record.chains;
    if (p.record.partChains) w.partChains += *p.record.partChains;
    // Threads and seconds are summed over the files: two runs of 60 s with 8 threads each give 16
    // threads and 120 s, whether or not they ran side by side.
    w.threads += p.record.threads;
    w.totals.results += static_cast<std::int64_t>(p.stats.counts.results);
    w.totals.passed += static_cast<std::int64_t>(p.stats.counts.passed);
    w.totals.clearings += static_cast<std::int64_t>(p.record.clearings);
    w.totals.seconds += p.record.seconds;
  }
  // Taken from the summed counts, so it has to follow the loop.
  w.totals.deals = static_cast<std::int64_t>(w.stats.counts.deals);
  return w;
}

// The parts of a full search: each of 1..N once, every one finished.
std::string CheckFull(const std::vector<PartFile>& parts, bool partial) {
  // The first file can speak for all, because RunMerge has already compared the number of parts.
  const int n = parts[0].record.part ? parts[0].record.part->second : 1;
  std::map<int, const PartFile*> byIndex;
  std::vector<const PartFile*> unfinished;
  for (const PartFile& p : parts) {
    const int index = p.record.part ? p.record.part->first : 1;
    // emplace leaves an existing entry alone, so on a duplicate `at` still points to the earlier
    // file and the message can name both.
    if (const auto [at, added] = byIndex.emplace(index, &p); !added)
      throw UsageError(at->second->name + " and " + p.name + " are both part " +
                       PartName(index, n));
    if (!p.record.complete) unfinished.push_back(&p);
  }
  std::string missing;
  // With parts 1 and 4 of 4 given, this collects "2, 3", and the comma then selects the plural:
  // "parts 2, 3 of 4 missing".
  for (int k = 1; k <= n; ++k)
    if (!byIndex.contains(k)) missing += (missing.empty() ? "" : ", ") + std::to_string(k);
  std::string lacking;
  if (!missing.empty())
    lacking = (missing.find(',') == std::string::npos ? "part " : "parts ") + missing + " of " +
              std::to_string(n) + " missing";
  if (!unfinished.empty()) {
    lacking += lacking.empty() ? "" : "; ";
    lacking += NameList(unfinished) + (unfinished.size() == 1 ? " is" : " are") +
               " unfinished (stopped by " + unfinished[0]->record.stoppedBy + ")";
  }
  // With `partial` the same text is returned instead of thrown, and RunMerge takes nonempty text
  // as the sign of an incomplete whole.
  if (!lacking.empty() && !partial)
    throw UsageError(lacking + "; merging " + std::to_string(parts.size()) +
                     (parts.size() == 1 ? " file" : " files") +
                     " (--partial puts together what there is)");
  return lacking;
}

// Random parts: no two searchers of any of them may have drawn from the same seed.
std::string CheckRandom(const std::vector<PartFile>& parts, bool partial) {
  std::map<std::uint64_t, const PartFile*> seeds;
  for (const PartFile& p : parts) {
    // A file without a seed cannot be compared with the others and is passed over.
    if (!p.record.seed) continue;
    for (int k = 0; k < p.record.threads; ++k) {
      // Each thread has a seed of its own derived from the file's, so the derived seeds are
      // compared. Two files with the same seed collide at k = 0, and different seeds are still
      // caught if a derived value coincides.
      const auto [at, added] = seeds.emplace(SearcherSeed(*p.record.seed, k), &p);
      if (!added)
        throw UsageError(at->second->name + " and " + p.name + " share the seed " +
                         std::to_string(*at->second->record.seed) + ": they dealt the same chains");
    }
  }
  std::vector<const PartFile*> unsound;
  for (const PartFile& p : parts)
    if (!p.record.complete) unsound.push_back(&p);
  if (unsound.empty()) return {};
  const std::string lacking =
      NameList(unsound) + (unsound.size() == 1 ? " is" : " are") + " unsound (ended by an error)";
  if (!partial) throw UsageError(lacking + " (--partial puts together what there is)");
  return lacking;
}

}  // namespace

int RunMerge(const std::vector<std::string>& files, const std::string* statsOut, bool partial) {
  // Null means that no statistics file was asked for. An empty name is refused before any input is
  // read.
  if (statsOut && statsOut->empty()) throw UsageError("--stats: the file name is empty");
  std::vector<PartFile> parts;
  for (const std::string& f : files) parts.push_back(ReadPart(f));
  // Comparing each file with the first is enough, since files equal to it in these points are
  // equal to one another. At least one file is needed here, which the required FILE operand
  // ensures.
  for (const PartFile& p : parts)
    if (const std::string what = Difference(parts[0], p); !what.empty())
      throw UsageError(parts[0].name + " and " + p.name + " are of different searches: " + what +
                       " differs");
  const RunRecord& first = parts[0].record;
  const bool full = first.mode == "full";
  const std::string lacking = full ? CheckFull(parts, partial) : CheckRandom(parts, partial);
  Whole w = Add(parts);
  const bool whole = lacking.empty();
  // The total can be tested only when no part is lacking and the task's count is exact rather than
  // a bound. For a task of 3628800 chains, two parts of 1814400 pass, and a sum that is one short
  // is refused.
  if (full && whole && first.taskChains.exact && !first.taskChains.bound &&
      w.chains != *first.taskChains.exact)
    throw UsageError("the parts' chains add up to " + std::to_string(w.chains) +
                     ", not to the task's " + std::to_string(*first.taskChains.exact) + ": " +
                     NameList([&] {
                       std::vector<const PartFile*> all;
                       for (const PartFile& p : parts) all.push_back(&p);
                       return all;
                     }()));
  // Random searches and partial merges do not cover the task, so their figures are not marked as
  // exact.
  w.stats.exact = full && whole;

  if (statsOut) {
    // The copy carries over the task, the notation, the mode and the settings, which Difference
    // has found equal; the figures of a single part are replaced below.
    RunRecord r = first;
    r.program = std::string("velkor-cli ") + kVersion;
    r.part.reset();
    r.partChains = full ? std::optional<ChainCount>(w.partChains) : std::nullopt;
    r.chains = w.chains;
    r.clearings = static_cast<std::uint64_t>(w.totals.clearings);
    r.seed.reset();
    r.threads = w.threads;
    r.seconds = w.totals.seconds;
    r.stoppedBy = whole ? "end" : "partial";
    r.complete = whole;
    // The file is written before the summary is printed, so if writing throws, no summary appears
    // on standard output.
    ReplaceFile(*statsOut, StatisticsJson(w.stats, parts[0].thresholds, RunRecordMembers(r)));
  }
  // The warning goes to standard error, which leaves standard output with the summary line alone.
  if (!lacking.empty()) PrintErr("velkor-cli: merge: not the whole: " + lacking + "\n");
  w.totals.full = full;
  w.totals.dealt = static_cast<std::int64_t>(w.chains);
  w.totals.chains = first.taskChains;
  w.totals.complete = whole;
  const std::string line = SummaryLine(w.totals);
  PrintOut(line + "\n");
  return whole ? kExitOk : kExitIncomplete;
}

}  // namespace velkor::cli
