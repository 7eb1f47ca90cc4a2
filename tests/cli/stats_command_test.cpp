#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <fstream>
#include <future>
#include <regex>

#include "tests/cli/cli_support.h"
#include "tests/support/device_node.h"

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

// A place that cannot take the figures is refused before the first deal (status 2, no log, no
// summary), so that a long run never loses them at its end.
TEST(StatsOptionTest, PlaceThatCannotTakeTheFiguresIsRefusedBeforeTheFirstDeal) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  fs::create_directory("out");
  fs::create_symlink("no/such/run.json", "dangling.json");
  for (const char* path : {"no/such/run.json", "out", "dangling.json"}) {
    const testing::CliRun r = cli.Run({"search", "** ", "--gm", "Full", "--all", "--stats", path});
    EXPECT_EQ(r.status, 2) << path << ": " << r.err;
    EXPECT_NE(r.err.find(std::string("\"") + path + "\": cannot be written: "), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("deals "), std::string::npos) << "nothing dealt: " << r.err;
  }
  EXPECT_FALSE(fs::exists("vkrs_a.log"));
  EXPECT_FALSE(fs::exists("vkrs_f.log"));

  const testing::CliRun empty = cli.Run({"search", "** ", "--steps", "1", "--stats", ""});
  EXPECT_EQ(empty.status, 2) << empty.err;
}

// A failure that only the write at the end can meet (here a socket nobody listens on) ends the
// run with status 1 after the summary, naming the user's file.
TEST(StatsOptionTest, FailureAtTheEndEndsTheRunWithStatusOne) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", "run.sock");
  ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(server);
  const testing::CliRun r =
      cli.Run({"search", "** ", "--steps", "3", "--print", "none", "--stats", "run.sock"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"run.sock\": cannot be written: Connection refused"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("deals "), std::string::npos) << "the summary still comes: " << r.err;
}

// Whatever the name leads to keeps being what it was: a link stays a link to the file it
// names, a FIFO is written for its reader, a device node is written and stays a node, and "-"
// is standard output.
TEST(StatsOptionTest, WritesWhereTheNameLeadsAndReplacesOnlyAFile) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const std::vector<std::string> run{"search", "** ",     "--steps", "2",      "--threads",
                                     "1",      "--print", "none",    "--stats"};
  auto with = [&](const std::string& path) {
    std::vector<std::string> args = run;
    args.push_back(path);
    return cli.Run(args);
  };
  auto isJson = [](const std::string& text) {
    return text.size() > 2 && text.front() == '{' && text.substr(text.size() - 2) == "}\n";
  };

  fs::create_directory("keep");
  { std::ofstream("keep/run.json") << "old"; }
  fs::create_symlink("keep/run.json", "link.json");
  testing::CliRun r = with("link.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink("link.json"));
  EXPECT_TRUE(isJson(testing::ReadFile("keep/run.json")));

  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  auto reader = std::async(std::launch::async, [] { return testing::ReadFile("pipe"); });
  r = with("pipe");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(isJson(reader.get()));
  struct stat st {};
  ASSERT_EQ(::lstat("pipe", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  r = with("-");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(isJson(r.out)) << r.out;
  EXPECT_FALSE(fs::exists("-"));

  // Standard output redirected into a file: the figures follow the result lines there.
  r = cli.Run({"search", "** ", "--steps", "2", "--threads", "1", "--print", "all", "--stats",
               "/dev/stdout"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t figures = r.out.find("\n{");
  ASSERT_NE(figures, std::string::npos) << r.out;
  EXPECT_TRUE(isJson(r.out.substr(figures + 1))) << r.out;
  EXPECT_NE(r.out.find("  //  EFL="), std::string::npos) << "the result lines stay: " << r.out;

  // Device nodes of the scratch folder with the numbers of the null and full devices.
  if (!testing::MakeDeviceLike("null", "/dev/null") ||
      !testing::MakeDeviceLike("full", "/dev/full"))
    GTEST_SKIP() << testing::kNoDeviceNode;
  r = with("null");
  EXPECT_EQ(r.status, 0) << r.err;
  r = with("full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"full\": cannot be written: No space left on device"), std::string::npos)
      << r.err;
  for (const char* node : {"null", "full"}) {
    ASSERT_EQ(::lstat(node, &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << node;
  }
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
