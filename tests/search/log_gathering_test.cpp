// Logs that gather their lines and write them a batch at a time end byte for byte as logs written
// line by line: at the batch limit, at Flush, before reopening and at closing, and also when a
// write meets the file-size limit or a full device.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "search/logs.h"
#include "tests/search/search_support.h"
#include "tests/support/device_node.h"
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

// A step that fails at vkrf_a.log never gets to the filtered logs: they stay empty, as with a
// write per line, the chain line of the result whose fold line failed goes too, so that both
// "all" logs end at the same result, and every descriptor is closed all the same.
TEST(GatheringTest, ClosingStopsEveryLogAtTheFirstFailure) {
  testing::ScratchWorkDir dir;
  if (!testing::MakeDeviceLike(dir.Path() / "full", "/dev/full"))
    GTEST_SKIP() << testing::kNoDeviceNode;
  fs::create_symlink("full", dir.Path() / "vkrf_a.log");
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
    EXPECT_EQ(testing::ReadFile(dir.Path() / name), "") << name;
  // The one result is in no log: every log counts its line as dropped.
  for (const Log log : kAll) EXPECT_EQ(logs.Dropped(log), 1) << static_cast<int>(log);
}

// Two writers of one folder (two programs, here two Logs): a batch never ends between a chain
// line and its fold line, whatever its limit, so that the other writer's result cannot come in
// between them and both logs of a kind hold the results in the same order.
TEST(GatheringTest, BatchEndsWithAWholeResult) {
  testing::ScratchWorkDir dir;
  Logs first, second;
  first.OpenAll();
  first.SetGathering(1);
  second.OpenAll();
  first.Write(Log::RsAll, "1. first");
  EXPECT_EQ(testing::ReadFile("vkrs_a.log"), "") << "the chain line waits for its fold line";
  second.Write(Log::RsAll, "1. second");
  second.Write(Log::RfAll, "1. second");
  first.Write(Log::RfAll, "1. first");
  first.CloseAll();
  second.CloseAll();
  EXPECT_EQ(testing::ReadFile("vkrs_a.log"), testing::ReadFile("vkrf_a.log"));
  EXPECT_EQ(testing::ReadFile("vkrs_a.log"), "1. second\r\n1. first\r\n");
}

// How the logs end after a failure, and what was dropped from each.
struct Ending {
  std::map<std::string, std::string> texts;
  std::string error;
  std::vector<std::int64_t> dropped;
};

struct FailureCase {
  const char* name;
  const char* fullLog;  // a link to a full device node, or nullptr
  rlim_t sizeLimit;     // RLIM_INFINITY: none
  std::size_t gather;   // 0: a write per line, the reference
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// The lines given in turn, as searchers do: each failure is caught and the next line still
// given; with a write per line, the first failure ends the writing.
Ending WriteThrough(const FailureCase& c, std::size_t gather,
                    const std::vector<std::pair<Log, std::string>>& lines) {
  testing::ScratchWorkDir dir;
  if (c.fullLog) {
    if (!testing::MakeDeviceLike(dir.Path() / "full", "/dev/full")) {
      [] { GTEST_SKIP() << testing::kNoDeviceNode; }();
      return {};
    }
    fs::create_symlink("full", dir.Path() / c.fullLog);
  }
  Ending end;
  end.dropped.assign(4, 0);
  Logs logs;
  logs.OpenAll();
  logs.SetGathering(gather);
  {
    const testing::FileSizeLimit limit(c.sizeLimit);
    EXPECT_TRUE(limit.Ok());
    for (const auto& [log, line] : lines) {
      if (gather == 0 && !end.error.empty()) {
        ++end.dropped[static_cast<std::size_t>(log)];
        continue;
      }
      try {
        logs.Write(log, line);
      } catch (const IoError& e) {
        if (end.error.empty()) end.error = e.what();
      }
    }
    try {
      logs.CloseAll();
    } catch (const IoError& e) {
      if (end.error.empty()) end.error = e.what();
    }
  }
  // Besides the lines never given, those that the logs dropped: the failing one and its result.
  for (const Log log : kAll) end.dropped[static_cast<std::size_t>(log)] += logs.Dropped(log);
  // The full device is not read: it never ends.
  for (const char* name : kLogNames)
    if (!c.fullLog || std::string(name) != c.fullLog)
      end.texts[name] = testing::ReadFile(dir.Path() / name);
  return end;
}

class GatheredFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The logs of a flush that fails are cut back and written again line by line in the order the
// lines came: a failure in a later log also cuts back the logs written before it in the flush,
// and no line that came after the failing one is in any log.
TEST_P(GatheredFailureTest, EndsAsAWritePerLineStopsAtTheFailure) {
  const FailureCase& c = GetParam();
  const auto lines = SomeLines(120);
  const Ending expected = WriteThrough(c, 0, lines);
  if (IsSkipped()) return;
  ASSERT_FALSE(expected.error.empty()) << "nothing failed";
  const Ending got = WriteThrough(c, c.gather, lines);
  EXPECT_EQ(got.error, expected.error);
  EXPECT_EQ(got.texts, expected.texts);
  EXPECT_EQ(got.dropped, expected.dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, GatheredFailureTest,
    ::testing::Values(FailureCase{"FirstLogFullAtClosing", "vkrs_a.log", RLIM_INFINITY, 1 << 20},
                      FailureCase{"SecondLogFullAtClosing", "vkrf_a.log", RLIM_INFINITY, 1 << 20},
                      FailureCase{"FourthLogFullAtClosing", "vkrf_f.log", RLIM_INFINITY, 1 << 20},
                      FailureCase{"FourthLogFullAtTheLimit", "vkrf_f.log", RLIM_INFINITY, 300},
                      FailureCase{"SizeLimitAtClosing", nullptr, 900, 1 << 20},
                      FailureCase{"SizeLimitAtTheLimit", nullptr, 900, 700},
                      FailureCase{"SizeLimitInTheFirstBatch", nullptr, 150, 1000}),
    [](const auto& p) { return std::string(p.param.name); });

// Once a gathered line failed, the logs take no line, even when the cause is gone (the limit
// raised, space freed): the logs stay at the failing result and each line is refused with the
// same error.
TEST(GatheringTest, TakesNoLineAfterAFailure) {
  testing::ScratchWorkDir dir;
  Logs logs;
  logs.OpenAll();
  logs.SetGathering(1);
  std::string error;
  {
    const testing::FileSizeLimit small(40);
    ASSERT_TRUE(small.Ok());
    try {
      for (const auto& [log, line] : SomeLines(20)) logs.Write(log, line);
    } catch (const IoError& e) {
      error = e.what();
    }
  }
  ASSERT_NE(error, "");
  const auto atFailure = LogTexts(dir.Path());
  std::int64_t droppedAtFailure = 0;
  for (const Log log : kAll) droppedAtFailure += logs.Dropped(log);
  for (const auto& [log, line] : SomeLines(8)) {
    try {
      logs.Write(log, line);
      ADD_FAILURE() << "a line was taken after the failure";
    } catch (const IoError& e) {
      EXPECT_EQ(e.what(), error);
    }
  }
  logs.CloseAll();
  EXPECT_EQ(LogTexts(dir.Path()), atFailure);
  std::int64_t dropped = 0;
  for (const Log log : kAll) dropped += logs.Dropped(log);
  EXPECT_EQ(dropped - droppedAtFailure, 8);
  // Opening again starts afresh.
  logs.OpenAll();
  logs.Write(Log::RsAll, "1. again");
  logs.CloseAll();
  EXPECT_EQ(testing::ReadFile(dir.Path() / "vkrs_a.log"),
            atFailure.at("vkrs_a.log") + "1. again\r\n");
}

}  // namespace
}  // namespace velkor
