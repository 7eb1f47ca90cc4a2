#include <gtest/gtest.h>

#include <string>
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
