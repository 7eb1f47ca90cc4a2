#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/cli/cli_support.h"
#include "tests/support/device_node.h"

namespace velkor::testing {
namespace {

const std::string kAnyTail = "?? ?? ?? ?? ?? ?? ?? ?? ";  // 8! = 40320 chains
const std::string kGapTail = "?? ** ?? ** ?? ?? ";
const std::string kOneGapTail = "?? ?? ** ?? ?? ";

// The result lines without their numbers (a clearing or another part numbers them anew).
std::vector<std::string> Bare(const std::string& out) {
  std::vector<std::string> lines;
  for (const std::string& l : Lines(out)) lines.push_back(l.substr(l.find(". ")));
  return lines;
}

class FullSearchTest : public ::testing::Test {
 protected:
  ScratchWorkDir dir;
  Cli cli;
};

TEST_F(FullSearchTest, OneThreadDealsInOrderRepeatsAndEndsExact) {
  for (const std::string& tail : {kAnyTail, kGapTail}) {
    const std::vector<std::string> args{
        "search", SeededTaskWith(tail), "--gm", "Full", "--threads", "1", "--print",
        "all",    "--no-clear"};
    const CliRun a = cli.Run(args), b = cli.Run(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    const std::vector<std::string> lines = Lines(a.out);
    ASSERT_GT(lines.size(), 2u);
    // Chain lines and fold lines alternate, numbered 1, 2, ... in the order dealt.
    for (std::size_t k = 0; k < lines.size(); ++k)
      ASSERT_EQ(lines[k].substr(0, lines[k].find('.')), std::to_string(k / 2 + 1)) << lines[k];
    const std::string results = "results " + std::to_string(lines.size() / 2) + ",";
    EXPECT_NE(a.err.find(results), std::string::npos) << a.err;
    EXPECT_NE(a.err.find(" exact,"), std::string::npos) << a.err;
    if (tail == kAnyTail) {
      EXPECT_NE(a.err.find("chains 40320 of 40320,"), std::string::npos) << a.err;
    } else {
      EXPECT_NE(a.err.find(" of \xE2\x89\xA4 "), std::string::npos) << a.err;
    }
  }
}

// "--gm full", as people type it, is the full search itself, not a random one.
TEST_F(FullSearchTest, TheModeIsReadInEitherCase) {
  auto run = [&](const char* gm) {
    return cli.Run({"search", SeededTaskWith(kAnyTail), "--gm", gm, "--threads", "1", "--print",
                    "all", "--no-clear"});
  };
  const CliRun full = run("Full");
  ASSERT_EQ(full.status, 0) << full.err;
  ASSERT_NE(full.err.find("chains 40320 of 40320,"), std::string::npos) << full.err;
  for (const char* gm : {"full", "FULL"}) {
    const CliRun r = run(gm);
    ASSERT_EQ(r.status, 0) << gm << ": " << r.err;
    EXPECT_EQ(r.out, full.out) << gm;
    EXPECT_NE(r.err.find("chains 40320 of 40320,"), std::string::npos) << gm << ": " << r.err;
  }
  const CliRun wrong = run("Fulll");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("is none of \"Random\", \"Full\""), std::string::npos) << wrong.err;
}

TEST_F(FullSearchTest, PartsTogetherAreTheWholeInItsOrder) {
  for (const std::string& tail : {kAnyTail, kGapTail}) {
    auto run = [&](std::vector<std::string> extra, const char* threads = "1") {
      std::vector<std::string> args{"search", SeededTaskWith(tail), "--gm",      "Full", "--print",
                                    "all",    "--no-clear",         "--threads", threads};
      args.insert(args.end(), extra.begin(), extra.end());
      const CliRun r = cli.Run(args);
      EXPECT_EQ(r.status, 0) << r.err;
      return r;
    };
    const std::vector<std::string> whole = Bare(run({}).out);
    for (int parts : {2, 5}) {
      std::vector<std::string> joined;
      for (int part = 1; part <= parts; ++part) {
        const CliRun r = run({"--part", std::to_string(part) + "/" + std::to_string(parts)});
        EXPECT_NE(r.err.find(" exact,"), std::string::npos) << r.err;
        for (const std::string& l : Bare(r.out)) joined.push_back(l);
      }
      EXPECT_EQ(joined, whole) << parts << " parts of " << tail;
    }
    // Several searchers deal the same chains, in another order.
    std::vector<std::string> threaded = Bare(run({}, "3").out);
    std::vector<std::string> sortedWhole = whole;
    std::sort(threaded.begin(), threaded.end());
    std::sort(sortedWhole.begin(), sortedWhole.end());
    EXPECT_EQ(threaded, sortedWhole);
  }
}

// Every part of a task with at least as many chains as parts deals some of them (24 chains
// once went all to the second of two parts); past the chains, a part is an empty run that
// ends as a finished one and says why it dealt nothing.
TEST_F(FullSearchTest, EveryPartDealsSomeChainsWhileThereAreEnough) {
  // 32 cards fixed and four free: 4! = 24 chains.
  const std::string task =
      "6s 7s 8s 9s Xs Js Qs Ks As 6d 7d 8d 9d Xd Jd Qd Kd Ad 6c 7c 8c 9c Xc Jc Qc Kc Ac 6h 7h 8h "
      "9h Xh ?? ?? ?? ?? ";
  auto dealt = [&](int part, int parts) {
    const CliRun r = cli.Run({"search", task, "--gm", "Full", "--threads", "1", "--print", "none",
                              "--part", std::to_string(part) + "/" + std::to_string(parts)});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.err);
    const std::string summary = lines.empty() ? "" : lines.back();
    EXPECT_EQ(summary.rfind("chains ", 0), 0u) << r.err;
    const long long n = summary.rfind("chains ", 0) == 0 ? std::stoll(summary.substr(7)) : -1;
    EXPECT_EQ(n == 0, r.err.find("holds no chain: the task has fewer chains than parts") !=
                          std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(" exact,"), std::string::npos) << r.err;
    return n;
  };
  for (int parts : {2, 5, 24, 30}) {
    long long sum = 0;
    for (int part = 1; part <= parts; ++part) {
      const long long n = dealt(part, parts);
      if (parts <= 24) {
        EXPECT_GT(n, 0) << "part " << part << " of " << parts;
      }
      sum += n;
    }
    EXPECT_EQ(sum, 24) << parts << " parts";
  }
}

// --max-chains holds for a part's own chains: half of 40320 runs where the whole is refused.
TEST_F(FullSearchTest, APartWithinTheMostChainsRunsWhereTheWholeIsRefused) {
  const std::vector<std::string> args{
      "search", SeededTaskWith(kAnyTail), "--gm", "Full", "--threads", "1", "--print",
      "none",   "--max-chains",           "30000"};
  EXPECT_EQ(cli.Run(args).status, 2);
  std::vector<std::string> half = args;
  half.insert(half.end(), {"--part", "1/2"});
  const CliRun r = cli.Run(half);
  EXPECT_EQ(r.status, 0) << r.err;
}

// With one gap every chain fits one layout: each part tells its size exactly, and the sizes add
// up to the count.
TEST_F(FullSearchTest, PartsOfAOneGapTaskTellTheirSizesExactly) {
  const std::string task = SeededTaskWith(kOneGapTail);
  const CliRun count = cli.Run({"count", task});
  ASSERT_EQ(count.status, 0) << count.err;
  ASSERT_EQ(count.out.find("at most"), std::string::npos) << count.out;
  const long long whole = std::stoll(count.out);
  for (int parts : {3, 7}) {
    long long sum = 0;
    for (int part = 1; part <= parts; ++part) {
      const CliRun r = cli.Run({"search", task, "--gm", "Full", "--threads", "1", "--print", "none",
                                "--part", std::to_string(part) + "/" + std::to_string(parts)});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err.find("\xE2\x89\xA4"), std::string::npos) << r.err;
      const std::size_t of = r.err.find(" of ");
      ASSERT_NE(of, std::string::npos) << r.err;
      const long long size = std::stoll(r.err.substr(of + 4));
      EXPECT_NE(r.err.find("chains " + std::to_string(size) + " of " + std::to_string(size) + ","),
                std::string::npos)
          << r.err;
      sum += size;
    }
    EXPECT_EQ(sum, whole) << parts << " parts";
  }
}

// The manual's way of adding the summaries of the parts (a sed and an awk line), run on three
// real parts and on one summary past 2^31 chains, where an awk's %d would stop counting.
// The manual's job-array script, run part by part as Slurm would (on a small task in place of
// its own, which make slurm-check runs as it stands), and its merge command give the whole run.
TEST_F(FullSearchTest, TheManualsJobArrayScriptAndMergeGiveTheWhole) {
  const std::string manual = ReadFile(VELKOR_CLI_MANUAL);
  auto block = [&](const std::string& mark) {
    const std::size_t at = manual.find(".\\\" " + mark);
    if (at == std::string::npos) return std::string();
    const std::size_t from = manual.find(".EX\n", at) + 4;
    std::string text = manual.substr(from, manual.find("\n.EE", from) - from + 1);
    const std::pair<std::string_view, std::string_view> escapes[] = {
        {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\e", "\\"}, {"\\-", "-"}};
    for (const auto& [escape, to] : escapes)
      for (std::size_t k; (k = text.find(escape)) != std::string::npos;)
        text.replace(k, escape.size(), to);
    return text;
  };
  std::string script = block("slurm-check submits this script");
  const std::string merge = block("slurm-check runs this command");
  ASSERT_NE(script.find("#SBATCH --array=1-8"), std::string::npos) << script;
  ASSERT_NE(merge.find("velkor-cli merge"), std::string::npos) << merge;
  const std::size_t taskAt = script.find("\nTASK='");
  ASSERT_NE(taskAt, std::string::npos) << script;
  const std::string task = SeededTaskWith(kAnyTail);
  script.replace(taskAt + 1, script.find('\n', taskAt + 1) - taskAt - 1, "TASK='" + task + "'");
  WriteFile(dir.Path() / "parts.sh", script);
  WriteFile(dir.Path() / "merge.sh", merge);

  Spawn how;
  for (int part = 1; part <= 8; ++part) {
    const CliRun r =
        cli.Wait(cli.StartShell("PATH=\"$(dirname \"$0\"):$PATH\" SLURM_ARRAY_TASK_ID=" +
                                    std::to_string(part) + " exec sh parts.sh",
                                how));
    ASSERT_EQ(r.status, 0) << part << ": " << r.err;
  }
  const CliRun merged =
      cli.Wait(cli.StartShell("PATH=\"$(dirname \"$0\"):$PATH\" exec sh merge.sh", how));
  ASSERT_EQ(merged.status, 0) << merged.err;
  const CliRun whole =
      cli.Run({"search", task, "--lf", "12", "--gm", "Full", "--threads", "1", "--print", "none"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  auto counts = [](const std::string& summary) {
    return summary.substr(0, summary.find(", clearings"));
  };
  EXPECT_EQ(counts(merged.out), counts(whole.err));
  EXPECT_NE(merged.out.find("chains 40320 of 40320,"), std::string::npos) << merged.out;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "whole.json"));
}

// On a terminal (a pseudo-terminal by script(1)) a full run's progress line tells the time left
// at its pace so far; the summary, which stays, does not.
TEST_F(FullSearchTest, ProgressOnATerminalTellsTheTimeLeft) {
  // Thirteen "??": 13! chains, far more than 1.2 s deals. The progress line shows every 250 ms;
  // the run lasts long enough for some to come after the first dealt chains on a loaded machine.
  const std::string task = SeededTaskWith("").substr(0, 23 * 3) + [] {
    std::string tail;
    for (int k = 0; k < 13; ++k) tail += "?? ";
    return tail;
  }();
  // script(1) writes its copy of the session to a null node of the run's folder.
  if (!testing::MakeDeviceLike(dir.Path() / "null", "/dev/null"))
    GTEST_SKIP() << testing::kNoDeviceNode;
  const std::string command = "cd '" + dir.Path().string() +
                              "' && script -qec \"'" VELKOR_CLI "' search '" + task +
                              "' --gm Full --threads 1 --seconds 1.2 --print none\" null "
                              "</dev/null";
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ASSERT_EQ(::pclose(p), 0) << out;
  // The progress lines: each from a carriage return to the erase to the line's end.
  std::vector<std::string> shown;
  for (std::size_t at = out.find('\r'); at != std::string::npos; at = out.find('\r', at + 1)) {
    const std::size_t end = out.find("\x1b[K", at);
    if (end != std::string::npos) shown.push_back(out.substr(at + 1, end - at - 1));
  }
  const std::regex left(
      R"(^chains [0-9]+ of 6227020800, .*, about [0-9]+ (s|min|h|days|years) left$)");
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& l) {
    return std::regex_match(l, left);
  })) << out;
  const std::string summary = out.substr(out.rfind("chains "));
  EXPECT_EQ(summary.find("left"), std::string::npos) << summary;
  EXPECT_NE(summary.find(" partial, "), std::string::npos) << summary;
}

// The statistics of a whole enumeration are exact: the interval shrinks to the rate.
TEST_F(FullSearchTest, StatisticsFileMarksTheWholeEnumerationExact) {
  struct Row {
    std::vector<std::string> extra;
    bool exact;
  };
  for (const Row& row : {Row{{}, true}, Row{{"--steps", "2"}, false}}) {
    std::vector<std::string> args{"search",    SeededTaskWith(kAnyTail),
                                  "--gm",      "Full",
                                  "--threads", "2",
                                  "--print",   "none",
                                  "--stats",   "full.json"};
    args.insert(args.end(), row.extra.begin(), row.extra.end());
    const CliRun r = cli.Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string json = ReadFile(dir.Path() / "full.json");
    EXPECT_NE(json.find(row.exact ? "\"exact\": true" : "\"exact\": false"), std::string::npos)
        << json;
    if (row.exact) {
      EXPECT_NE(json.find("\"deals\": 40320,"), std::string::npos) << json;
    }
    EXPECT_EQ(json.find("\"one_layout\": true"), std::string::npos)
        << "every layout takes its turn";
    // The rate's bounds: equal to it when exact, around it when not.
    const std::size_t at = json.find("\"result_rate\"");
    ASSERT_NE(at, std::string::npos);
    auto value = [&](const char* key) {
      const std::size_t k = json.find(key, at);
      return std::stod(json.substr(k + std::string(key).size()));
    };
    const double rate = value("\"rate\": "), low = value("\"low\": "), high = value("\"high\": ");
    EXPECT_GE(rate, low);
    EXPECT_EQ(low == rate && high == rate, row.exact) << json;
    if (!row.exact) {
      EXPECT_GT(high, low);
    }
  }
}

TEST_F(FullSearchTest, StoppedEarlyIsPartial) {
  const CliRun r = cli.Run({"search", SeededTaskWith(kAnyTail), "--gm", "Full", "--threads", "1",
                            "--steps", "2", "--print", "none"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(" of 40320,"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" partial,"), std::string::npos) << r.err;
}

TEST_F(FullSearchTest, CountTellsTheNumberAndWhetherItIsABound) {
  struct Row {
    std::string task, says;
  };
  const Row rows[] = {
      {SeededTaskWith(kAnyTail), "40320 chains fit the task\n"},
      {SeededTaskWith(kGapTail), "at most "},
      {"** ",
       "about 4\xC2\xB7"
       "10^41 chains fit the task\n"},
  };
  for (const Row& row : rows) {
    const CliRun r = cli.Run({"count", row.task});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find(row.says), 0u) << r.out;
    EXPECT_NE(r.out.find(" chains/s on one core\n"), std::string::npos) << r.out;
  }
}

TEST_F(FullSearchTest, TooManyChainsAreRefusedBeforeAnyFileIsWritten) {
  struct Row {
    std::vector<std::string> args;
    std::string says;
  };
  const Row rows[] = {
      {{"search", "** ", "--gm", "Full"},
       "about 4\xC2\xB7"
       "10^41 chains, about "},
      {{"search", SeededTaskWith(kAnyTail), "--gm", "Full", "--max-chains", "40000"},
       "40320 chains, about "},
      {{"search", SeededTaskWith(kAnyTail), "--part", "1/2"}, "--part needs --gm Full"},
      {{"search", SeededTaskWith(kAnyTail), "--gm", "Full", "--part", "3/2"}, "--part"},
      {{"search", SeededTaskWith(kAnyTail), "--gm", "Full", "--part", "1"}, "--part"},
  };
  for (const Row& row : rows) {
    const CliRun r = cli.Run(row.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "a file was written";
  }
  const CliRun r = cli.Run({"search", "** ", "--gm", "Full"});
  EXPECT_NE(r.err.find(" years at this rate; fix more cards\n"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace velkor::testing
