/*
 * Runs searches that write --stats files, joins those files with the merge command and checks the
 * outcome. The fixture deals one full search in four parts before each of its tests, so p1.json to
 * p4.json are there when a test body starts. Full parts must add up to the run made in one piece,
 * while random runs pool their deals and results under one interval. Sets of files that do not fit
 * together must be refused. Two tests stand apart from the fixture: one on the default number of
 * threads, one on the status of a part stopped by time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "search/search_session.h"
#include "search/wilson_interval.h"
#include "tests/cli/cli_support.h"

namespace velkor::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string kAnyTail = "?? ?? ?? ?? ?? ?? ?? ?? ";  // 8! = 40320 chains

// «chains D of N, results R, passed P, …»: the three counts, or empty when not in that form.
std::vector<long long> FullCounts(const std::string& line) {
  // The match may lie anywhere in the text. The groups come back in order as chains dealt, chains
  // in total, results and passed, so [0] is D and [1] is N. Callers assert that the list is not
  // empty before they index it.
  static const std::regex form("chains (\\d+) of (\\d+), results (\\d+), passed (\\d+),");
  std::smatch m;
  if (!std::regex_search(line, m, form)) return {};
  return {std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3]), std::stoll(m[4])};
}

// Four parts of a full search and the same search whole, each with its --stats file.
class MergeTest : public ::testing::Test {
 protected:
  // Holds the words that the parts and the whole run must share for their figures to be
  // comparable; what a test adds goes last.
  static std::vector<std::string> Full(const std::string& task, std::vector<std::string> extra) {
    std::vector<std::string> args{"search", task,      "--gm", "Full", "--threads",
                                  "2",      "--print", "none", "--lf", "12"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  // The extra words come before the part and the file: Part(3, "p3-stopped.json", {"--results",
  // "2"}) ends in "--results 2 --part 3/4 --stats p3-stopped.json".
  CliRun Part(int k, const std::string& stats, std::vector<std::string> extra = {}) {
    extra.insert(extra.end(), {"--part", std::to_string(k) + "/4", "--stats", stats});
    return cli.Run(Full(task, extra));
  }
  void SetUp() override {
    // The second character of the name is the part number: "p3.json"[1] - '0' is 3. A fatal
    // failure in SetUp keeps the test body from running without its files.
    for (const char* file : {"p1.json", "p2.json", "p3.json", "p4.json"})
      ASSERT_EQ(Part(file[1] - '0', file).status, 0);
  }
  CliRun Merge(std::vector<std::string> files) {
    files.insert(files.begin(), "merge");
    return cli.Run(files);
  }
  // Bare names are resolved against the current directory. Malformed JSON makes parse throw, which
  // fails the test.
  static Json Read(const std::string& file) { return Json::parse(ReadFile(file)); }

  ScratchWorkDir work;
  Cli cli;
  const std::string task = SeededTaskWith(kAnyTail);
};

TEST_F(MergeTest, TheFiguresNameTheRunTheTaskAndThePart) {
  const Json j = Read("p2.json");
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test
  // that leaves the rest of the text free.
  EXPECT_EQ(j["program"].get<std::string>().rfind("velkor-cli ", 0), 0u);
  EXPECT_EQ(j["task"], task);
  EXPECT_EQ(j["canonical_task"], task);
  EXPECT_EQ(j["notation"], "En");
  EXPECT_EQ(j["mode"], "full");
  // The settings keep the value as text, here "12", while the filter's threshold further down is
  // the number 12.
  EXPECT_EQ(j["settings"]["lf"], "12");
  EXPECT_EQ(j["settings"]["csi"], "3n");
  EXPECT_TRUE(j["settings"]["rv"].is_null());  // every layout takes its turn
  EXPECT_EQ(j["part"], (Json{{"index", 2}, {"count", 4}}));
  EXPECT_EQ(j["task_chains"], (Json{{"count", 40320}, {"bound", false}}));
  EXPECT_EQ(j["part_chains"]["count"], j["chains"]);
  // A quarter of the search must be neither empty nor the whole, so its count lies strictly
  // between 0 and 40320.
  EXPECT_GT(j["chains"].get<long long>(), 0);
  EXPECT_LT(j["chains"].get<long long>(), 40320);
  EXPECT_EQ(j["threads"], 2);
  EXPECT_TRUE(j["seed"].is_null());
  EXPECT_EQ(j["stopped_by"], "end");
  EXPECT_EQ(j["complete"], true);
  // Today's figures stay.
  EXPECT_EQ(j["deals"], j["chains"]);
  EXPECT_EQ(j["exact"], true);
  EXPECT_EQ(j["histograms"]["F"].size(), 37u);
  EXPECT_EQ(j["filters"]["lf"]["threshold"], 12);

  // A random run names its seed and shuffle, and no part.
  ASSERT_EQ(cli.Run({"search", "** ", "--steps", "200", "--seed", "9", "--threads", "3",
                     "--shuffle", "swaps", "--rv", "Many", "--print", "none", "--stats", "r.json"})
                .status,
            0);
  const Json r = Read("r.json");
  EXPECT_EQ(r["mode"], "random");
  EXPECT_EQ(r["seed"], 9);
  EXPECT_EQ(r["shuffle"], "swaps");
  EXPECT_EQ(r["settings"]["rv"], "Many");
  EXPECT_TRUE(r["part"].is_null());
  EXPECT_TRUE(r["part_chains"].is_null());
  // 36! is about 3.7e41, far beyond a 64-bit integer, so the count is read as a double and held
  // against a lower bound.
  EXPECT_TRUE(r["task_chains"]["count"].get<double>() > 3e41);  // 36!
  EXPECT_EQ(r["chains"], r["deals"]);
  EXPECT_EQ(r["stopped_by"], "steps");
  EXPECT_EQ(r["complete"], true);
}

TEST_F(MergeTest, TheFourPartsMergeIntoTheWholeRun) {
  const CliRun whole = cli.Run(Full(task, {"--stats", "whole.json"}));
  ASSERT_EQ(whole.status, 0) << whole.err;
  // The parts are given out of order, so the merged figures may not depend on the order of the
  // files.
  const CliRun merged = Merge({"p3.json", "p1.json", "p4.json", "p2.json", "--stats", "m.json"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.err, "");
  ASSERT_EQ(Lines(merged.out).size(), 1u) << merged.out;
  const std::vector<long long> counts = FullCounts(merged.out);
  ASSERT_FALSE(counts.empty()) << merged.out;
  // The merge prints its counts on standard output and the search on standard error, hence out
  // against err.
  EXPECT_EQ(counts, FullCounts(whole.err));
  EXPECT_EQ(counts[0], 40320);
  EXPECT_NE(merged.out.find(" exact,"), std::string::npos) << merged.out;

  const Json m = Read("m.json"), w = Read("whole.json");
  // These figures must come out the same however the search is cut up. The part is checked
  // separately: a merged whole has none.
  for (const char* key :
       {"deals", "results", "filter_deals", "passed", "exact", "result_rate", "passed_rate",
        "histograms", "filters", "task_chains", "chains", "complete", "canonical_task", "settings"})
    EXPECT_EQ(m[key], w[key]) << key;
  EXPECT_TRUE(m["part"].is_null());
  // The merged file merges again, as one part of one.
  const CliRun again = Merge({"m.json"});
  EXPECT_EQ(again.status, 0) << again.err;
  // The comparison runs up to the speed figure and includes it. If the mark were absent, find
  // would return npos and substr would take the whole text.
  EXPECT_EQ(again.out.substr(0, again.out.find(" deals/s")),
            merged.out.substr(0, merged.out.find(" deals/s")));
}

// Every refusal: status 2, one line, naming the files it is about; nothing written.
TEST_F(MergeTest, PartsThatDoNotMakeOneWholeAreRefused) {
  fs::copy_file("p3.json", "p3-again.json");
  ASSERT_EQ(cli.Run(Full(SeededTaskWith("?? ?? ?? ?? ?? ?? 6? ** "),
                         {"--part", "4/4", "--stats", "other-task.json"}))
                .status,
            0);
  ASSERT_EQ(
      cli.Run(Full(task, {"--part", "4/4", "--efl", "9", "--stats", "other-efl.json"})).status, 0);
  // A part stopped before its last chain is not done: status 4, and so its figures say.
  const CliRun stopped = Part(3, "p3-stopped.json", {"--results", "2"});
  EXPECT_EQ(stopped.status, 4) << stopped.err;
  EXPECT_NE(stopped.err.find(" partial,"), std::string::npos) << stopped.err;
  EXPECT_EQ(Read("p3-stopped.json")["complete"], false);
  EXPECT_EQ(Read("p3-stopped.json")["stopped_by"], "results");
  for (const char* file : {"r5.json", "r5b.json"})
    ASSERT_EQ(cli.Run({"search", "** ", "--steps", "50", "--seed", "5", "--threads", "1", "--print",
                       "none", "--stats", file})
                  .status,
              0);
  // The second searcher of a run seeded 5 draws from the seed of this run's first.
  ASSERT_EQ(cli.Run({"search", "** ", "--steps", "50", "--seed", "5", "--threads", "2", "--print",
                     "none", "--stats", "r5-two.json"})
                .status,
            0);
  // Searchers are counted from 0, so index 1 is the second one. This run has a single searcher
  // with that seed; pooling it with r5-two.json would count the same random stream twice.
  ASSERT_EQ(cli.Run({"search", "** ", "--steps", "50", "--seed", std::to_string(SearcherSeed(5, 1)),
                     "--threads", "1", "--print", "none", "--stats", "r-next.json"})
                .status,
            0);
  // This is valid JSON with a familiar key, so parsing succeeds and the refusal must come from
  // what the file lacks.
  std::ofstream("not-stats.json") << "{\"deals\": 3}\n";

  struct Case {
    const char* name;
    std::vector<std::string> files;
    // Each piece must occur somewhere in the message; the words between the pieces are left open.
    std::vector<std::string> says;
  } cases[] = {
      {"Missing", {"p1.json", "p2.json", "p4.json"}, {"part 3 of 4 missing; merging 3 files"}},
      {"TwoMissing", {"p1.json", "p4.json"}, {"parts 2, 3 of 4 missing; merging 2 files"}},
      {"OneOfFour", {"p2.json"}, {"parts 1, 3, 4 of 4 missing; merging 1 file "}},
      {"Doubled",
       {"p1.json", "p2.json", "p3.json", "p3-again.json", "p4.json"},
       {"\"p3.json\" and \"p3-again.json\" are both part 3 of 4"}},
      {"SameFileTwice",
       {"p1.json", "p2.json", "p2.json", "p3.json", "p4.json"},
       {"\"p2.json\" and \"p2.json\" are both part 2 of 4"}},
      {"ForeignTask",
       {"p1.json", "p2.json", "p3.json", "other-task.json"},
       {"\"p1.json\" and \"other-task.json\"", "the task differs"}},
      {"OtherSettings",
       {"p1.json", "p2.json", "p3.json", "other-efl.json"},
       {"\"p1.json\" and \"other-efl.json\"", "the settings differ"}},
      {"Unfinished",
       {"p1.json", "p2.json", "p3-stopped.json", "p4.json"},
       {"\"p3-stopped.json\" is unfinished (stopped by results)"}},
      {"SameSeed", {"r5.json", "r5b.json"}, {"\"r5.json\" and \"r5b.json\" share the seed 5"}},
      {"ASearcherOfAnotherRun",
       {"r-next.json", "r5-two.json"},
       {"\"r-next.json\" and \"r5-two.json\" share the seed"}},
      {"RandomAndFull", {"p1.json", "r5.json"}, {"\"p1.json\" and \"r5.json\"", "the mode"}},
      {"NotStatistics", {"p1.json", "not-stats.json"}, {"\"not-stats.json\" is not the --stats"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.files;
    args.insert(args.end(), {"--stats", "out.json"});
    const CliRun r = Merge(args);
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << c.name << ": " << r.err;
    for (const std::string& s : c.says)
      EXPECT_NE(r.err.find(s), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    // The cases share the name out.json, so a file written by one would fail the cases after it as
    // well.
    EXPECT_FALSE(fs::exists("out.json")) << c.name;
  }
  // A file that is not there gives status 1, apart from the 2 for files that do not belong
  // together.
  EXPECT_EQ(Merge({"p1.json", "no-such.json"}).status, 1);
}

// With --partial the parts at hand are put together, and the whole is said to be partial.
TEST_F(MergeTest, PartialPutsTogetherWhatThereIsAndSaysWhatLacks) {
  ASSERT_EQ(Part(3, "p3-stopped.json", {"--results", "2"}).status, 4);
  const CliRun r = Merge({"--partial", "p1.json", "p3-stopped.json", "p4.json"});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_NE(r.err.find("part 2 of 4 missing; \"p3-stopped.json\" is unfinished"), std::string::npos)
      << r.err;
  const std::vector<long long> counts = FullCounts(r.out);
  ASSERT_FALSE(counts.empty()) << r.out;
  EXPECT_EQ(counts[1], 40320);
  // Part 2 is absent and part 3 stopped after two results, so the dealt chains fall short while
  // the total stays at the full count.
  EXPECT_LT(counts[0], 40320);
  EXPECT_NE(r.out.find(" partial,"), std::string::npos) << r.out;
}

// Random runs of their own seeds pool their counts; the interval is the pool's.
TEST_F(MergeTest, RandomPartsPoolTheirCountsUnderOneInterval) {
  long long deals = 0, results = 0;
  std::vector<std::string> files;
  for (const char* seed : {"11", "12", "13"}) {
    const std::string file = std::string(seed) + ".json";
    const CliRun r = cli.Run({"search", "** ", "--steps", "400", "--seed", seed, "--threads", "2",
                              "--print", "none", "--stats", file});
    ASSERT_EQ(r.status, 0) << r.err;
    // The totals come from each run's own summary, so nothing here assumes that 400 steps make
    // exactly 400 deals.
    const Summary s = ReadSummary(r.err);
    deals += s.deals;
    results += s.results;
    files.push_back(file);
  }
  const CliRun r = Merge(files);
  ASSERT_EQ(r.status, 0) << r.err;
  const Summary pooled = ReadSummary(r.out);
  ASSERT_EQ(pooled.deals, deals) << r.out;
  EXPECT_EQ(pooled.results, results);
  const RateInterval w =
      WilsonInterval(static_cast<std::uint64_t>(results), static_cast<std::uint64_t>(deals));
  // WilsonInterval gives fractions and the summary percentages, hence the factor 100. The
  // tolerance 5e-5 is half a unit in the fourth decimal, the most that rounding to four decimals
  // can move a bound; the width check allows for two such bounds, 1e-4.
  EXPECT_NEAR(pooled.low, 100 * w.low, 5e-5);
  EXPECT_NEAR(pooled.high, 100 * w.high, 5e-5);
  EXPECT_LT(pooled.high - pooled.low, 100 * (w.high - w.low) + 1e-4);
}

// Without --threads, as many searchers as the processors the process may run on.
TEST(ThreadCountTest, FollowsTheAffinityMask) {
  ScratchWorkDir work;
  Cli cli;
  // The library may return 0 when it cannot tell; both masks are then skipped. On a machine with
  // one processor the mask "0,1" is skipped, as it cannot give two threads.
  const unsigned cores = std::thread::hardware_concurrency();
  struct Mask {
    const char* cpus;
    int threads;
  };
  for (const Mask m : {Mask{"0", 1}, Mask{"0,1", 2}}) {
    if (m.threads > static_cast<int>(cores)) continue;
    // With exec, taskset takes the place of the shell and then runs the program under the mask, so
    // the process waited for is the search itself.
    std::string script = "exec taskset -c ";
    script += m.cpus;
    script += " \"$0\" search '** ' --steps 20 --print none --stats t.json";
    const CliRun r = cli.Wait(cli.StartShell(script, Spawn{}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Json::parse(ReadFile("t.json"))["threads"], m.threads) << m.cpus;
  }
}

}  // namespace
}  // namespace velkor::testing

namespace velkor::testing {
namespace {

// A part stopped by its time limit is not done: status 4, and its figures say so.
TEST(UnfinishedPartTest, APartStoppedBySecondsEndsWithStatusFour) {
  ScratchWorkDir work;
  Cli cli;
  // Thirteen "??": about 6·10^9 chains, far more than 0.3 s deals.
  std::string task = SeededTaskWith("").substr(0, 23 * 3);
  // The 69 characters kept are 23 slots of three characters. Thirteen free slots bring the task to
  // 36 cards, with 13! = 6227020800 ways to fill them.
  for (int k = 0; k < 13; ++k) task += "?? ";
  const CliRun part = cli.Run({"search", task, "--gm", "Full", "--part", "1/2", "--threads", "2",
                               "--seconds", "0.3", "--print", "none", "--stats", "p.json"});
  EXPECT_EQ(part.status, 4) << part.err;
  EXPECT_NE(part.err.find(" partial,"), std::string::npos) << part.err;
  const Json j = Json::parse(ReadFile("p.json"));
  EXPECT_EQ(j["stopped_by"], "seconds");
  EXPECT_EQ(j["complete"], false);
  // The same stop without --part is what was asked for.
  const CliRun whole = cli.Run(
      {"search", task, "--gm", "Full", "--threads", "2", "--seconds", "0.3", "--print", "none"});
  EXPECT_EQ(whole.status, 0) << whole.err;
}

}  // namespace
}  // namespace velkor::testing
