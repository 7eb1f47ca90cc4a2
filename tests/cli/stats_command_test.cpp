#include <gtest/gtest.h>

#include <regex>

#include "tests/cli/cli_support.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using testing::Lines;

// A whole number after «"key": » in the JSON text; -1 when absent.
long long JsonCount(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\": (\\d+)"))) return -1;
  return std::stoll(m[1]);
}

// The array after «"key": [».
std::vector<long long> JsonCounts(const std::string& json, const std::string& key) {
  std::smatch m;
  std::vector<long long> out;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\": \\[([0-9, ]*)\\]"))) return out;
  const std::string list = m[1];
  const std::regex number("\\d+");
  for (std::sregex_iterator i(list.begin(), list.end(), number), end; i != end; ++i)
    out.push_back(std::stoll(i->str()));
  return out;
}

using testing::ReadSummary;
using testing::Summary;

std::vector<std::string> FoldLines(const std::string& out) {
  std::vector<std::string> folds;
  for (const std::string& line : Lines(out))
    if (line.find("  //  EFL=") != std::string::npos) folds.push_back(line);
  return folds;
}

int After(const std::string& line, const char* mark) {
  return std::stoi(line.substr(line.find(mark) + std::string(mark).size()));
}

struct StatsCase {
  const char* name;
  std::vector<std::string> args;
};

class StatsFileTest : public ::testing::TestWithParam<StatsCase> {};

// The file's counts are the summary's, and its histograms count the fold lines printed, over
// several threads and across the automatic clearing alike.
TEST_P(StatsFileTest, AgreesWithTheSummaryAndTheFoldLines) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  std::vector<std::string> args{"search", "** ",     "--steps",  "250",  "--print",
                                "all",    "--stats", "run.json", "--lf", "6",
                                "--efl",  "3",       "--csi",    "1Y 2n"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const testing::CliRun r = cli.Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string json = testing::ReadFile(dir.Path() / "run.json");

  const Summary s = ReadSummary(r.err);
  EXPECT_EQ(JsonCount(json, "deals"), s.deals) << json;
  EXPECT_EQ(JsonCount(json, "filter_deals"), s.deals);
  EXPECT_EQ(JsonCount(json, "results"), s.results);
  EXPECT_EQ(JsonCount(json, "passed"), s.passed);

  const auto folds = FoldLines(r.out);
  ASSERT_EQ(static_cast<long long>(folds.size()), s.results);
  std::vector<long long> f(37), efl(37);
  long long lfPass = 0;
  for (const std::string& line : folds) {
    ++f.at(static_cast<std::size_t>(After(line, "F(")));
    ++efl.at(static_cast<std::size_t>(After(line, "EFL=")));
    lfPass += After(line, "F(") <= 6;
  }
  EXPECT_EQ(JsonCounts(json, "F"), f);
  EXPECT_EQ(JsonCounts(json, "EFL"), efl);
  long long csi = 0;
  for (const char* p : {"nnn", "Ynn", "nYn", "nnY", "YYn", "YnY", "nYY", "YYY"})
    csi += JsonCount(json, p);
  EXPECT_EQ(csi, s.results);
  std::smatch share;
  ASSERT_TRUE(std::regex_search(json, share,
                                std::regex(R"("lf": \{"threshold": 6, "share": ([0-9.e-]+)\})")))
      << json;
  EXPECT_DOUBLE_EQ(std::stod(share[1]),
                   static_cast<double>(lfPass) / static_cast<double>(folds.size()));
  EXPECT_TRUE(fs::is_empty(cli.TmpDir()));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StatsFileTest,
    ::testing::Values(StatsCase{"OneThread", {"--threads", "1", "--seed", "5", "--no-clear"}},
                      StatsCase{"ThreeThreads", {"--threads", "3", "--no-clear"}},
                      StatsCase{"Clearing", {"--threads", "2", "--clear-at", "300"}}),
    [](const ::testing::TestParamInfo<StatsCase>& run) { return run.param.name; });

TEST(StatsOptionTest, FileThatCannotBeWrittenEndsTheRunWithStatusOne) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r =
      cli.Run({"search", "** ", "--steps", "3", "--print", "none", "--stats", "no/such/run.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no/such/run.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("deals "), std::string::npos) << "the summary still comes: " << r.err;

  const testing::CliRun empty = cli.Run({"search", "** ", "--steps", "1", "--stats", ""});
  EXPECT_EQ(empty.status, 2) << empty.err;
}

TEST(StatsOptionTest, ReplacesAnOldFileWhole) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  {
    std::FILE* old = std::fopen("run.json", "w");
    ASSERT_NE(old, nullptr);
    std::fputs(std::string(10000, '#').c_str(), old);
    std::fclose(old);
  }
  const testing::CliRun r = cli.Run({"search", "** ", "--steps", "2", "--threads", "1", "--print",
                                     "none", "--stats", "run.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string json = testing::ReadFile(dir.Path() / "run.json");
  EXPECT_EQ(json.find('#'), std::string::npos);
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.substr(json.size() - 2), "}\n");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 3u) << "the two logs written and the figures, no temporary file";
}

}  // namespace
}  // namespace velkor
