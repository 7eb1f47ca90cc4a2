/*
 * Runs the search command with --log-dir and inspects which log files appear and what they hold. A
 * fixture gives each test a scratch folder and a command runner, and a helper lists the .log files
 * of one folder. The tests cover creating the folder, refusing one that cannot be used, and
 * replacing or appending when a run is repeated. Relative folder names are expected under the
 * scratch folder, so the target and the working directory itself are both checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/cli_support.h"

namespace velkor::testing {
namespace {

namespace fs = std::filesystem;

const std::string kAnyTail = "?? ?? ?? ?? ?? ?? ?? ?? ";  // 8! = 40320 chains

class LogDirTest : public ::testing::Test {
 protected:
  // A missing folder yields an empty list instead of an exception from the iterator, and the names
  // are sorted because directory_iterator gives no fixed order. Subfolders are not entered, so
  // logs in "runs/part 1" do not show up when the working directory is listed.
  std::vector<std::string> Logs(const fs::path& dir) const {
    std::vector<std::string> names;
    if (!fs::is_directory(dir)) return names;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".log") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  ScratchWorkDir work;
  Cli cli;
};

TEST_F(LogDirTest, LogsGoIntoTheFolderWhichIsCreatedWithItsParents) {
  const CliRun r = cli.Run({"search", SeededTaskWith(kAnyTail), "--gm", "Full", "--threads", "2",
                            "--all", "--print", "all", "--no-clear", "--log-dir", "runs/part 1"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path dir = work.Path() / "runs" / "part 1";
  EXPECT_EQ(Logs(dir),
            (std::vector<std::string>{"vkrf_a.log", "vkrf_f.log", "vkrs_a.log", "vkrs_f.log"}));
  EXPECT_TRUE(Logs(work.Path()).empty()) << "a log in the working directory";
  // Both lines of every result printed are in the "all" logs.
  const std::vector<std::string> printed = Lines(r.out);
  ASSERT_FALSE(printed.empty());
  // The output has a chain line and a fold line for a result while vkrs_a.log has one line, so 10
  // log lines answer to 20 printed ones.
  EXPECT_EQ(Lines(ReadFile(dir / "vkrs_a.log"), "\r\n").size() * 2, printed.size());
}

// Refused before the first deal: no log, no statistics, status 2 and the folder named.
TEST_F(LogDirTest, AFolderThatCannotHoldTheLogsIsRefusedBeforeAnyDeal) {
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // the command runs.
  std::ofstream(work.Path() / "plain") << "a file\n";
  struct Case {
    std::string dir, says;
  } cases[] = {
      {"plain", "\"plain\" cannot hold the logs: it is not a folder"},
      {"plain/sub", "\"plain/sub\" cannot hold the logs: "},
      {"", "--log-dir: the folder name is empty"},
  };
  for (const Case& c : cases) {
    const CliRun r = cli.Run(
        {"search", "** ", "--steps", "10", "--all", "--stats", "stats.json", "--log-dir", c.dir});
    EXPECT_EQ(r.status, 2) << c.dir << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.dir << ": " << r.err;
    EXPECT_EQ(r.err.find("deals"), std::string::npos) << "a summary after the refusal: " << r.err;
    EXPECT_FALSE(fs::exists(work.Path() / "stats.json")) << c.dir;
    EXPECT_TRUE(Logs(work.Path()).empty()) << c.dir;
  }
}

// A full run deals the same chains again, so in its folder it starts the logs anew; a random run
// adds new deals, so it appends; the working directory's logs are always appended to.
TEST_F(LogDirTest, AFullRunRunAgainReplacesItsLogsARandomRunAppends) {
  const std::vector<std::string> full{"search",    SeededTaskWith(kAnyTail),
                                      "--gm",      "Full",
                                      "--threads", "2",
                                      "--all",     "--no-clear",
                                      "--print",   "none"};
  auto withDir = [](std::vector<std::string> args, const char* dir) {
    args.insert(args.end(), {"--log-dir", dir});
    return args;
  };
  ASSERT_EQ(cli.Run(withDir(full, "part")).status, 0);
  const std::string once = ReadFile(work.Path() / "part" / "vkrs_a.log");
  ASSERT_FALSE(once.empty());
  // A run stopped early, then run again whole: every result once.
  ASSERT_EQ(cli.Run(withDir(
                        [&] {
                          auto a = full;
                          a.insert(a.end(), {"--results", "3"});
                          return a;
                        }(),
                        "part"))
                .status,
            0);
  ASSERT_EQ(cli.Run(withDir(full, "part")).status, 0);
  const std::vector<std::string> again = Lines(ReadFile(work.Path() / "part" / "vkrs_a.log"));
  // Two searchers may log in a different order from run to run, so the number of lines is
  // compared, not the text. Had the three results of the short run stayed, the count would be
  // three too high.
  EXPECT_EQ(again.size(), Lines(once).size());
  EXPECT_EQ(std::set<std::string>(again.begin(), again.end()).size(), again.size())
      << "a result twice";

  const std::vector<std::string> random{"search", "** ", "--steps", "3000",    "--threads", "1",
                                        "--seed", "5",   "--all",   "--print", "none"};
  ASSERT_EQ(cli.Run(withDir(random, "random")).status, 0);
  const std::size_t first = ReadFile(work.Path() / "random" / "vkrs_a.log").size();
  ASSERT_GT(first, 0u);
  ASSERT_EQ(cli.Run(withDir(random, "random")).status, 0);
  // One thread and a fixed seed write the same amount each time, so an appended second run doubles
  // the size exactly; a replaced log would stay at the first size.
  EXPECT_EQ(ReadFile(work.Path() / "random" / "vkrs_a.log").size(), 2 * first);
}

}  // namespace
}  // namespace velkor::testing
