// Logs that gather their lines and write them a batch at a time end byte for byte as logs written
// line by line: at the batch limit, at Flush, before reopening and at closing, and also when a
// write meets the file-size limit or a full device.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "search/logs.h"
#include "tests/search/search_support.h"
#include "tests/support/file_size_limit.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

constexpr Log kAll[] = {Log::RsAll, Log::RfAll, Log::RsFiltered, Log::RfFiltered};

// Lines of different lengths, each to a log in turn.
std::vector<std::pair<Log, std::string>> SomeLines(int n) {
  std::vector<std::pair<Log, std::string>> lines;
  for (int i = 1; i <= n; ++i)
    lines.emplace_back(kAll[i % 4], std::to_string(i) + ". " + std::string(5 + i * 7 % 60, 'x'));
  return lines;
}

std::map<std::string, std::string> LogTexts(const fs::path& dir) {
  std::map<std::string, std::string> texts;
  for (const char* name : kLogNames)
    if (fs::exists(dir / name)) texts[name] = testing::ReadFile(dir / name);
  return texts;
}

// The logs as line-by-line writing leaves them, in a folder of their own.
std::map<std::string, std::string> WrittenOneByOne(
    const std::vector<std::pair<Log, std::string>>& lines) {
  testing::ScratchWorkDir dir;
  Logs logs;
  logs.OpenAll();
  for (const auto& [log, line] : lines) logs.Write(log, line);
  logs.CloseAll();
  return LogTexts(dir.Path());
}

class GatheringTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(GatheringTest, EndsAsWrittenLineByLine) {
  const auto lines = SomeLines(200);
  const auto expected = WrittenOneByOne(lines);
  testing::ScratchWorkDir dir;
  Logs logs;
  logs.OpenAll();
  logs.SetGathering(GetParam());
  for (const auto& [log, line] : lines) {
    logs.Write(log, line);
    // What reached a file so far is whole lines, the first ones of that log.
    for (const auto& [name, text] : LogTexts(dir.Path()))
      ASSERT_EQ(expected.at(name).rfind(text, 0), 0u) << name;
  }
  logs.CloseAll();
  EXPECT_EQ(LogTexts(dir.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Limits, GatheringTest, ::testing::Values(1, 100, 1000, 1 << 20),
                         [](const auto& p) { return "Bytes" + std::to_string(p.param); });

TEST(GatheringTest, NothingWrittenBeforeTheLimitThenAllAtFlush) {
  testing::ScratchWorkDir dir;
  Logs logs;
  logs.OpenAll();
  logs.SetGathering(1 << 20);
  for (const auto& [log, line] : SomeLines(40)) logs.Write(log, line);
  for (const auto& [name, text] : LogTexts(dir.Path())) EXPECT_EQ(text, "") << name;
  logs.Flush();
  const auto flushed = LogTexts(dir.Path());
  logs.Flush();  // nothing twice
  EXPECT_EQ(LogTexts(dir.Path()), flushed);
  logs.CloseAll();
  EXPECT_EQ(LogTexts(dir.Path()), WrittenOneByOne(SomeLines(40)));
}

TEST(GatheringTest, ReopeningWritesTheGatheredLinesToTheOldFile) {
  testing::ScratchWorkDir dir;
  Logs logs;
  logs.OpenAll();
  logs.SetGathering(1 << 20);
  logs.Write(Log::RsAll, "1. before");
  fs::rename(dir.Path() / "vkrs_a.log", dir.Path() / "moved.log");
  logs.ReopenAll();
  logs.Write(Log::RsAll, "2. after");
  logs.CloseAll();
  EXPECT_EQ(testing::ReadFile(dir.Path() / "moved.log"), "1. before\r\n");
  EXPECT_EQ(testing::ReadFile(dir.Path() / "vkrs_a.log"), "2. after\r\n");
}

struct LimitCase {
  const char* name;
  int wholeLines;  // lines of vkrs_a.log that fit
  int extraBytes;  // and so many bytes of the next
};

class GatheredLimitTest : public ::testing::TestWithParam<LimitCase> {};

// The file-size limit inside the batch: the lines before it are kept whole, the rest is not
// written, and the error names the log, as with a write per line.
TEST_P(GatheredLimitTest, KeepsTheLinesThatFit) {
  const LimitCase c = GetParam();
  std::vector<std::string> lines;
  std::string fitting;
  for (int i = 1; i <= 8; ++i) {
    lines.push_back(std::to_string(i) + ". " + std::string(20 + i, 'y'));
    if (i <= c.wholeLines) fitting += lines.back() + "\r\n";
  }
  const std::size_t limit = fitting.size() + static_cast<std::size_t>(c.extraBytes);
  for (const std::size_t gather : {std::size_t{0}, std::size_t{1} << 20}) {
    testing::ScratchWorkDir dir;
    Logs logs;
    logs.Open({Log::RsAll});
    logs.SetGathering(gather);
    std::string error;
    {
      const testing::FileSizeLimit small(limit);
      ASSERT_TRUE(small.Ok());
      try {
        for (const std::string& line : lines) logs.Write(Log::RsAll, line);
        logs.Flush();
      } catch (const IoError& e) {
        error = e.what();
      }
    }
    logs.CloseAll();
    EXPECT_EQ(error, "\"vkrs_a.log\": cannot be written: File too large") << gather;
    EXPECT_EQ(testing::ReadFile(dir.Path() / "vkrs_a.log"), fitting) << gather;
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, GatheredLimitTest,
                         ::testing::Values(LimitCase{"InsideTheFirstLine", 0, 9},
                                           LimitCase{"AtALineEnd", 3, 0},
                                           LimitCase{"InsideTheFifthLine", 4, 1},
                                           LimitCase{"BeforeTheLastLine", 7, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(GatheringTest, ClosingWritesEveryLogAndThrowsTheFirstFailure) {
  testing::ScratchWorkDir dir;
  fs::create_symlink("/dev/full", dir.Path() / "vkrf_a.log");
  const int descriptors = testing::OpenDescriptorCount();
  Logs logs;
  logs.OpenAll();
  logs.SetGathering(1 << 20);
  for (const Log log : kAll) logs.Write(log, "1. line");
  try {
    logs.CloseAll();
    FAIL() << "the full device took the lines";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "\"vkrf_a.log\": cannot be written: No space left on device");
  }
  for (const Log log : kAll) EXPECT_FALSE(logs[log].IsOpen());
  EXPECT_EQ(testing::OpenDescriptorCount(), descriptors);
  for (const char* name : {"vkrs_a.log", "vkrs_f.log", "vkrf_f.log"})
    EXPECT_EQ(testing::ReadFile(dir.Path() / name), "1. line\r\n") << name;
}

}  // namespace
}  // namespace velkor
