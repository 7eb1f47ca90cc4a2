// A search whose logs stop taking lines (a file-size limit, a full device) leaves the four logs
// cut at one result, as writing each line as it comes does: a chain line and its fold line are
// both logged or neither, and no log holds a result that came after the one whose line failed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "search/logs.h"
#include "tests/cli/cli_support.h"
#include "tests/support/device_node.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/log_results.h"
#include "tests/support/small_tmpfs.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

// The number of every line, up to its ". ".
std::vector<std::string> Numbers(const std::string& log) {
  std::vector<std::string> numbers;
  for (const std::string& line : testing::Lines(log, "\r\n"))
    numbers.push_back(line.substr(0, line.find(". ")));
  return numbers;
}

bool EndsWhole(const std::string& text) {
  return text.empty() || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
}

struct CutCase {
  const char* name;
  std::string threads;
  std::function<void(const fs::path&)> prepare;  // in the run's folder, before it starts
  rlim_t sizeLimit;                              // 0: none
  const char* message;
};

void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.name;
}

class LogCutTest : public ::testing::TestWithParam<CutCase> {
 protected:
  // The search in `dir`, made ready by the case, under its limit (which the child inherits).
  testing::CliRun Search(const fs::path& dir, const char* print) {
    const CutCase& c = GetParam();
    c.prepare(dir);
    if (IsSkipped()) return {};
    const testing::FileSizeLimit limit(c.sizeLimit ? c.sizeLimit : RLIM_INFINITY);
    EXPECT_TRUE(limit.Ok());
    testing::Cli cli;
    return cli.Run({"search", "--defs", "En", "--threads", c.threads, "--seed", "11", "--steps",
                    "40000", "--all", "--print", print, "--clear-at", "1000000000", "** "});
  }
};

TEST_P(LogCutTest, EveryLogEndsAtTheSameResult) {
  const CutCase& c = GetParam();
  testing::ScratchWorkDir dir;
  // Its standard output is empty and its error short.
  const testing::CliRun r = Search(dir.Path(), "filtered");
  if (IsSkipped()) return;
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;

  const auto text = [&](const char* name) {
    const fs::path p = dir.Path() / name;
    return fs::is_regular_file(p) ? testing::ReadFile(p) : std::string();
  };
  for (const char* name : kLogNames) EXPECT_TRUE(EndsWhole(text(name))) << name;
  // Both logs of a kind hold the same results in the same order, also when it was a fold line
  // that failed: its chain line went too. (A log that is a device holds nothing to compare.)
  for (const auto& [chains, folds] :
       {std::pair{"vkrs_a.log", "vkrf_a.log"}, std::pair{"vkrs_f.log", "vkrf_f.log"}}) {
    if (fs::is_symlink(dir.Path() / chains) || fs::is_symlink(dir.Path() / folds)) continue;
    EXPECT_EQ(Numbers(text(chains)), Numbers(text(folds))) << chains << ", " << folds;
  }
  // A result is logged in "all" before the filters see it: nothing past the last one passed
  // into the filtered logs when it is they that failed.
  if (fs::is_symlink(dir.Path() / "vkrs_f.log")) {
    const std::vector<std::string> all = testing::Lines(text("vkrf_a.log"), "\r\n");
    const std::vector<std::string> passed = testing::Lines(r.out);
    ASSERT_FALSE(all.empty());
    ASSERT_FALSE(passed.empty()) << r.err;
    EXPECT_EQ(all.back(), passed.front()) << all.size() << " results in vkrf_a.log";
  }
}

// The number after `word` in the text, or -1.
long long NumberAfter(const std::string& text, const std::string& word) {
  const std::size_t at = text.find(word);
  return at == std::string::npos ? -1 : std::stoll(text.substr(at + word.size()));
}

// What the message before the summary says no log holds: results, and passed results.
std::pair<long long, long long> Lost(const std::string& err) {
  const long long last = NumberAfter(err, "velkor-cli: the last ");
  if (last < 0) return {0, 0};
  if (err.find(" passed results counted below") != std::string::npos) return {0, last};
  return {last, NumberAfter(err, " results (")};
}

// The results printed after the line that failed are counted in the summary; the message before
// it says how many of them no log holds, so that the two add up to the logs.
TEST_P(LogCutTest, TheSummaryTellsTheResultsThatNoLogHolds) {
  testing::ScratchWorkDir dir;
  const testing::CliRun r = Search(dir.Path(), "none");
  if (IsSkipped()) return;
  ASSERT_EQ(r.status, 1) << r.err;
  const std::vector<std::string> err = testing::Lines(r.err);
  ASSERT_FALSE(err.empty());
  const long long results = NumberAfter(err.back(), "results ");
  const long long passed = NumberAfter(err.back(), "passed ");
  const auto [lost, lostPassed] = Lost(r.err);
  const auto lines = [&](const char* name) {
    const fs::path p = dir.Path() / name;
    return static_cast<long long>(
        fs::is_regular_file(p) ? testing::Lines(testing::ReadFile(p), "\r\n").size() : 0);
  };
  // Exact: the result whose line failed is among those that no log holds.
  EXPECT_EQ(results - lost, lines("vkrs_a.log")) << r.err;
  EXPECT_EQ(results - lost, lines("vkrf_a.log")) << r.err;
  if (!fs::is_symlink(dir.Path() / "vkrs_f.log")) {
    EXPECT_EQ(passed - lostPassed, lines("vkrs_f.log")) << r.err;
    EXPECT_EQ(passed - lostPassed, lines("vkrf_f.log")) << r.err;
  }
}

// Four programs appending to one folder on a disk that runs full: every log ends with whole
// lines and in step with its partner, and the results that each says are in no log account
// exactly for the lines: what all of them counted minus what they lost is what the logs hold.
TEST(LogCutTest, FourProgramsOnAFullDiskAccountForEveryLine) {
  testing::ScratchDir folder;
  const testing::SmallTmpfs disk(folder.Path().string(), 384);
  if (!disk.Ok()) GTEST_SKIP() << "no tmpfs can be mounted here (not root)";
  // Inside the mount: a working folder made before it would lie underneath.
  const fs::path previous = fs::current_path();
  fs::current_path(folder.Path());
  struct Back {
    fs::path to;
    ~Back() { fs::current_path(to); }
  } back{previous};
  std::vector<testing::Cli> clis(4);
  std::vector<pid_t> pids;
  for (testing::Cli& cli : clis)
    pids.push_back(cli.Start({"search", "** ", "--threads", "2", "--all", "--print", "none",
                              "--clear-at", "300", "--seconds", "20"}));
  long long logged = 0, loggedPassed = 0;
  for (std::size_t k = 0; k < clis.size(); ++k) {
    const testing::CliRun r = clis[k].Wait(pids[k]);
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    const std::vector<std::string> err = testing::Lines(r.err);
    const long long results = NumberAfter(err.back(), "results ");
    const long long passed = NumberAfter(err.back(), "passed ");
    const auto [lost, lostPassed] = Lost(r.err);
    logged += results - lost;
    loggedPassed += passed - lostPassed;
  }
  for (const auto& [chains, folds] :
       {std::pair{"vkrs_a.log", "vkrf_a.log"}, std::pair{"vkrs_f.log", "vkrf_f.log"}}) {
    const testing::LogResults s = testing::ResultsOf(testing::ReadFile(chains));
    const testing::LogResults f = testing::ResultsOf(testing::ReadFile(folds));
    EXPECT_EQ(s.fault, "") << chains;
    EXPECT_EQ(f.fault, "") << folds;
    EXPECT_EQ(s.results, f.results) << chains;
    EXPECT_EQ(static_cast<long long>(s.results.size()),
              std::string(chains) == "vkrs_a.log" ? logged : loggedPassed)
        << chains;
  }
}

void Nothing(const fs::path&) {}
void FilteredChainsToAFullDevice(const fs::path& dir) {
  if (!testing::MakeDeviceLike(dir / "full", "/dev/full")) GTEST_SKIP() << testing::kNoDeviceNode;
  fs::create_symlink("full", dir / "vkrs_f.log");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LogCutTest,
    ::testing::Values(CutCase{"SizeLimitOneSearcher", "1", Nothing, 20000,
                              "\"vkrs_a.log\": cannot be written: File too large"},
                      CutCase{"SizeLimitFourSearchers", "4", Nothing, 20000,
                              ": cannot be written: File too large"},
                      CutCase{"FullFilteredLogOneSearcher", "1", FilteredChainsToAFullDevice, 0,
                              "\"vkrs_f.log\": cannot be written: No space left on device"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
