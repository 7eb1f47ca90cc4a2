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
TEST_F(FullSearchTest, TheManualsSumOfThePartsIsTheWhole) {
  std::string manual = ReadFile(VELKOR_CLI_MANUAL);
  const std::size_t at = manual.find("cat part*/summary");
  ASSERT_NE(at, std::string::npos) << "the example is gone from the manual";
  std::string pipeline = manual.substr(at, manual.find("\n.EE", at) - at);
  const std::pair<std::string_view, std::string_view> escapes[] = {
      {"\\(aq", "'"}, {"\\(<=", "\xE2\x89\xA4"}, {"\\e", "\\"}, {"\\-", "-"}};
  for (const auto& [from, to] : escapes)
    for (std::size_t k; (k = pipeline.find(from)) != std::string::npos;)
      pipeline.replace(k, from.size(), to);

  const std::string task = SeededTaskWith(kAnyTail);
  const CliRun whole =
      cli.Run({"search", task, "--gm", "Full", "--threads", "1", "--no-clear", "--print", "none"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  for (int part = 1; part <= 3; ++part) {
    const CliRun r = cli.Run({"search", task, "--gm", "Full", "--part", std::to_string(part) + "/3",
                              "--threads", "2", "--no-clear", "--print", "none"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::filesystem::create_directory(dir.Path() / ("part" + std::to_string(part)));
    WriteFile(dir.Path() / ("part" + std::to_string(part)) / "summary", r.err);
  }
  auto field = [&](const std::string& name) {
    const std::size_t k = whole.err.find(name + " ");
    return std::stoll(whole.err.substr(k + name.size() + 1));
  };
  const long long chains = field("chains"), results = field("results"), passed = field("passed");
  auto sum = [&]() {
    std::string out;
    FILE* p = ::popen(("cd '" + dir.Path().string() + "' && " + pipeline).c_str(), "r");
    char buf[256];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    if (p) ::pclose(p);
    return out;
  };
  char want[200];
  std::snprintf(want, sizeof want, "chains %lld of %lld, results %lld, passed %lld, rate %.4f %%\n",
                chains, chains, results, passed,
                100.0 * static_cast<double>(results) / static_cast<double>(chains));
  EXPECT_EQ(sum(), want);

  std::filesystem::create_directory(dir.Path() / "part4");
  WriteFile(dir.Path() / "part4" / "summary",
            "chains 5000000000 of \xE2\x89\xA4 6000000000, results 7, passed 1, clearings 0, "
            "results per deal 0.0000 % partial, 1 deals/s, 1.0 s\n");
  std::snprintf(
      want, sizeof want, "chains %lld of %lld, results %lld, passed %lld, rate %.4f %%\n",
      chains + 5000000000LL, chains + 6000000000LL, results + 7, passed + 1,
      100.0 * static_cast<double>(results + 7) / static_cast<double>(chains + 5000000000LL));
  EXPECT_EQ(sum(), want);
}

// On a terminal (a pseudo-terminal by script(1)) a full run's progress line tells the time left
// at its pace so far; the summary, which stays, does not.
TEST_F(FullSearchTest, ProgressOnATerminalTellsTheTimeLeft) {
  // Thirteen "??": 13! chains, far more than 0.6 s deals.
  const std::string task = SeededTaskWith("").substr(0, 23 * 3) + [] {
    std::string tail;
    for (int k = 0; k < 13; ++k) tail += "?? ";
    return tail;
  }();
  const std::string command = "cd '" + dir.Path().string() +
                              "' && script -qec \"'" VELKOR_CLI "' search '" + task +
                              "' --gm Full --threads 1 --seconds 0.6 --print none\" /dev/null "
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
