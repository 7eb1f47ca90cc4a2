// --task-file FILE and "-" as the task: the first line of a file or of standard input, read as the
// window opens a task file, gives the same search as the task typed as TASK.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/cli/cli_support.h"

namespace velkor {
namespace {

using testing::Cli;
using testing::CliRun;

struct TaskFileCase {
  const char* name;
  std::string bytes;  // the file
  std::string task;   // the same task as TASK, UTF-8
};

// "Тб ** 7? ** " in UTF-8 and in Windows-1251.
const std::string kRuUtf8 = "\xD0\xA2\xD0\xB1 ** 7? ** ";
const std::string kRuCp1251 = "\xD2\xE1 ** 7? ** ";

std::vector<std::string> SeededSearch(std::vector<std::string> head) {
  for (const char* w :
       {"--seed", "6", "--threads", "1", "--steps", "4", "--print", "all", "--no-filtered"})
    head.emplace_back(w);
  return head;
}

class TaskFileTest : public ::testing::TestWithParam<TaskFileCase> {};

TEST_P(TaskFileTest, SearchesWhatTheTaskTypedSearches) {
  testing::ScratchWorkDir dir;
  Cli cli;
  {
    std::ofstream file(dir.Path() / "task.vkt", std::ios::binary);
    file << GetParam().bytes;
  }
  const CliRun typed = cli.Run(SeededSearch({"search", GetParam().task}));
  ASSERT_EQ(typed.status, 0) << typed.err;
  ASSERT_EQ(testing::Lines(typed.out).size(), 8u);
  const CliRun fromFile = cli.Run(SeededSearch({"search", "--task-file", "task.vkt"}));
  EXPECT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_EQ(fromFile.out, typed.out);
  testing::Spawn how;
  const CliRun fromInput = cli.Wait(cli.StartShell(
      "exec \"$0\" search - --seed 6 --threads 1 --steps 4 --print all --no-filtered < task.vkt",
      how));
  EXPECT_EQ(fromInput.status, 0) << fromInput.err;
  EXPECT_EQ(fromInput.out, typed.out);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TaskFileTest,
    ::testing::Values(TaskFileCase{"Windows1251WithCrLf", kRuCp1251 + "\r\nmore\r\n", kRuUtf8},
                      TaskFileCase{"Utf8FromAnEditor", kRuUtf8 + "\n", kRuUtf8},
                      TaskFileCase{"NoLineEnd", kRuCp1251, kRuUtf8},
                      TaskFileCase{"EnCodesWithoutTheLastSpace", "As ** 7? **\r\n", "As ** 7? ** "},
                      // Out of slot form, the line is cut at its blanks, as "Open" cuts it.
                      TaskFileCase{"TabsAndDoubleBlanks", "As\t**  7?   ** \n", "As ** 7? ** "}),
    [](const auto& p) { return std::string(p.param.name); });

// A code that no palette button shows is left out, as the window leaves it out, and said so.
TEST(TaskFileRefusalTest, LeavesOutWhatThePaletteLacksAndSaysSo) {
  testing::ScratchWorkDir dir;
  Cli cli;
  {
    std::ofstream file(dir.Path() / "odd.vkt", std::ios::binary);
    file << "As Zz ** 7? ** \r\n";
  }
  const CliRun typed = cli.Run(SeededSearch({"search", "As ** 7? ** "}));
  const CliRun odd = cli.Run(SeededSearch({"search", "--task-file", "odd.vkt"}));
  EXPECT_EQ(odd.status, 0) << odd.err;
  EXPECT_EQ(odd.out, typed.out);
  EXPECT_EQ(odd.err.rfind("velkor-cli: left out of \"odd.vkt\", as no card or wildcard of the En "
                          "notation: Zz\n",
                          0),
            0u)
      << odd.err;
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* err;
};

class TaskSourceRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(TaskSourceRefusalTest, SaysWhy) {
  testing::ScratchWorkDir dir;
  std::filesystem::create_directory(dir.Path() / "folder");
  Cli cli;
  const CliRun r = cli.Run(GetParam().args);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.err, std::string("velkor-cli: ") + GetParam().err + "\n");
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TaskSourceRefusalTest,
    ::testing::Values(
        Refusal{"Missing",
                {"count", "--task-file", "none.vkt"},
                2,
                "--task-file: \"none.vkt\" does not exist; see velkor-cli count --help"},
        Refusal{"Folder",
                {"variants", "--task-file", "folder"},
                1,
                "\"folder\": cannot be read: Is a directory"},
        Refusal{"Twice",
                {"search", "** ", "--task-file", "none.vkt"},
                2,
                "the task is given twice, as TASK and by --task-file; see velkor-cli search "
                "--help"},
        // The test's standard input is /dev/null: an empty first line.
        Refusal{"EmptyInput", {"count", "-"}, 2, "the task is empty"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
