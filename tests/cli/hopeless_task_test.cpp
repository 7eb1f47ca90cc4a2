// A task whose own cards forbid every result: count says so beside its figures and in its JSON,
// search refuses it with one line before any deal or file, and a task that can give results runs
// as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/cli/cli_support.h"
#include "tests/cli/json_reader.h"

namespace velkor {
namespace {

// Every layout ends in Jd Qs 9h: card 34 (Jd) shares neither rank nor suit with card 36 (9h).
const char* const kHopeless = "As Kd 6h ** 7c 8c ** Jd Qs 9h ";
const char* const kSaying = "no chain of the task can fold down to two cards";

TEST(HopelessTaskCliTest, CountSaysSoAfterItsFigures) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"count", kHopeless, "--defs", "En"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("chains fit the task"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(kSaying), std::string::npos) << r.out;
  const testing::CliRun fine = cli.Run({"count", "** Jd Qs 9d ", "--defs", "En"});
  EXPECT_EQ(fine.status, 0) << fine.err;
  EXPECT_EQ(fine.out.find(kSaying), std::string::npos) << fine.out;
}

// The verdict is the last field, after those that scripts already read in their order.
TEST(HopelessTaskCliTest, CountJsonCarriesTheVerdict) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const std::regex shape(
      R"(\{"chains":[0-9.e+]+,"exact":(true|false),"bound":(true|false),"seconds":[0-9.e+-]+,)"
      R"("chains_per_second":[0-9]+,"hopeless":(true|false)\}\n)");
  struct Row {
    const char* task;
    bool hopeless;
  };
  // Each count tries real steps for its time: two rows, the other cases are the engine's.
  for (const Row& row : {Row{kHopeless, true}, Row{"** Jd Qs 9d ", false}}) {
    const testing::CliRun r = cli.Run({"count", row.task, "--defs", "En", "--json"});
    ASSERT_EQ(r.status, 0) << row.task << ": " << r.err;
    EXPECT_TRUE(std::regex_match(r.out, shape)) << r.out;
    const std::optional<testing::Json> j = testing::JsonReader::Read(r.out);
    ASSERT_TRUE(j) << r.out;
    ASSERT_EQ((*j)["hopeless"].kind, testing::Json::Kind::Bool) << r.out;
    EXPECT_EQ((*j)["hopeless"].boolean, row.hopeless) << row.task;
  }
}

TEST(HopelessTaskCliTest, SearchRefusesWithOneLineBeforeAnyDeal) {
  for (const char* gm : {"Random", "Full"}) {
    testing::ScratchWorkDir dir;
    testing::Cli cli;
    const testing::CliRun r =
        cli.Run({"search", kHopeless, "--defs", "En", "--threads", "1", "--gm", gm});
    EXPECT_EQ(r.status, 2) << gm;
    EXPECT_EQ(r.out, "") << gm;
    EXPECT_NE(r.err.find(kSaying), std::string::npos) << gm << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << gm << ": one line: " << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << gm << ": no log was made";
  }
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"search", "** Jd Qs 9d ", "--defs", "En", "--threads", "1",
                                     "--results", "1", "--print", "none"});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace velkor
