// What a writer killed in the middle of a batch leaves, mended at the next opening: torn lines cut
// off, and the chain log and fold log of a kind back at the same last result, without taking
// anything that was not left by a kill.
#include "search/log_repair.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "search/logs.h"
#include "tests/search/search_support.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

// Result r of a run: its number restarts at every `clearAt`, its segments differ from its
// neighbours', so that a number seen twice is still told apart.
struct Result {
  int number;
  std::vector<int> lengths;
  std::string last;
};

Result Nth(int r, int clearAt = 1000) {
  const int tail = 1 + r % 5;
  return {1 + r % clearAt, {36 - tail - 1, 1, tail}, r % 2 ? "Xs" : "8h"};
}

std::string ChainLine(const Result& x) {
  std::string line = std::to_string(x.number) + ". ";
  for (std::size_t g = 0; g < x.lengths.size(); ++g) {
    line += '<';
    for (int c = 1; c < x.lengths[g]; ++c) line += "Qd";
    line += g + 1 == x.lengths.size() ? x.last : "Kc";
    line += '>';
  }
  return line + "\r\n";
}

std::string FoldLine(const Result& x) {
  std::string lengths;
  for (int l : x.lengths) {
    if (!lengths.empty()) lengths += ':';
    lengths += std::to_string(l);
  }
  return std::to_string(x.number) + ". 6d-" + x.last + "  //  EFL=2  [YnY]  F(" +
         std::to_string(x.lengths.size()) + "): " + lengths + "  //  (1,2,1)\r\n";
}

std::string Chains(int from, int to, int clearAt = 1000) {
  std::string text;
  for (int r = from; r < to; ++r) text += ChainLine(Nth(r, clearAt));
  return text;
}

std::string Folds(int from, int to, int clearAt = 1000) {
  std::string text;
  for (int r = from; r < to; ++r) text += FoldLine(Nth(r, clearAt));
  return text;
}

TEST(ResultKeyTest, ChainLineAndFoldLineOfOneResultShareIt) {
  const std::string chain(testing::kExampleChainLine), fold(testing::kExampleFoldLine);
  EXPECT_EQ(ResultKey(chain), "1|18:1:1:4:3:3:1:1:4|Xs");
  EXPECT_EQ(ResultKey(fold), ResultKey(chain));
  const std::string other = ChainLine(Nth(3));
  EXPECT_EQ(ResultKey(other.substr(0, other.size() - 2)),
            ResultKey(FoldLine(Nth(3)).substr(0, FoldLine(Nth(3)).size() - 2)));
  EXPECT_NE(ResultKey(other.substr(0, other.size() - 2)), ResultKey(chain));
  for (const char* none : {"", "my notes", "1. <Xd", "x. <XdJc>", "1. 8h-Xs", "1. <XdJ>"})
    EXPECT_EQ(ResultKey(none), "") << none;
}

// The "all" logs before the opening (nullptr: no file), and after it.
struct Mending {
  const char* name;
  std::string chainsBefore;
  std::optional<std::string> foldsBefore;
  std::string chainsAfter, foldsAfter;
  bool foldsChangedLast = false;  // as when the user emptied it; else as a run leaves them
};

const std::string kNotes = "my own notes\r\nabout this run\r\n";
const std::string kBigFirst = Chains(0, 1000);  // more than a first batch

class MendingTest : public ::testing::TestWithParam<Mending> {};

TEST_P(MendingTest, BringsThePairToOneLastResult) {
  const Mending& c = GetParam();
  ASSERT_GT(kBigFirst.size(), kMaxFirstBatch);
  testing::ScratchWorkDir dir;
  testing::WriteFile("vkrs_a.log", c.chainsBefore);
  if (c.foldsBefore) {
    testing::WriteFile("vkrf_a.log", *c.foldsBefore);
    // A run creates both at its start and writes its batches after that.
    const auto now = fs::last_write_time("vkrs_a.log");
    fs::last_write_time("vkrf_a.log", now + std::chrono::seconds(c.foldsChangedLast ? 1 : -1));
  }
  Logs logs;
  logs.OpenAll();
  logs.CloseAll();
  EXPECT_EQ(testing::ReadFile("vkrs_a.log"), c.chainsAfter);
  EXPECT_EQ(testing::ReadFile("vkrf_a.log"), c.foldsAfter);
  // The next result goes to both, and the next opening leaves them as they are.
  const std::string chain = ChainLine(Nth(99)), fold = FoldLine(Nth(99));
  logs.OpenAll();
  logs.Write(Log::RsAll, chain.substr(0, chain.size() - 2));
  logs.Write(Log::RfAll, fold.substr(0, fold.size() - 2));
  logs.CloseAll();
  logs.OpenAll();
  logs.CloseAll();
  EXPECT_EQ(testing::ReadFile("vkrs_a.log"), c.chainsAfter + chain);
  EXPECT_EQ(testing::ReadFile("vkrf_a.log"), c.foldsAfter + fold);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, MendingTest,
    ::testing::Values(Mending{"InStep", Chains(0, 5), Folds(0, 5), Chains(0, 5), Folds(0, 5)},
                      Mending{"ChainsAhead", Chains(0, 9), Folds(0, 4), Chains(0, 4), Folds(0, 4)},
                      Mending{"FoldsAhead", Chains(0, 3), Folds(0, 7), Chains(0, 3), Folds(0, 3)},
                      Mending{"BothTornChainsAhead", Chains(0, 6) + "7. <QdQdQd",
                              (Folds(0, 4) + "5. 6d-X"), Chains(0, 4), Folds(0, 4)},
                      Mending{"NumbersRestartInTheLostBatch", Chains(0, 10, 4), Folds(0, 6, 4),
                              Chains(0, 6, 4), Folds(0, 6, 4)},
                      Mending{"FirstBatchKilled", Chains(0, 8), "", "", ""},
                      Mending{"LargeFirstBatchKilled", Chains(0, 500), "", "", ""},
                      Mending{"FoldLogDeleted", Chains(0, 8), std::nullopt, Chains(0, 8), ""},
                      Mending{"FoldLogEmptiedByTheUser", Chains(0, 8), "", Chains(0, 8), "", true},
                      Mending{"FoldLogEmptiedBesideALargeLog", kBigFirst, "", kBigFirst, ""},
                      Mending{"NotResultLines", kNotes, "other notes\r\n", kNotes,
                              "other notes\r\n"},
                      Mending{"LastResultNotInTheOther", Chains(0, 5), Folds(10, 12), Chains(0, 5),
                              Folds(10, 12)}),
    [](const ::testing::TestParamInfo<Mending>& p) { return std::string(p.param.name); });

// What another writer does to the "all" logs between two openings by one Logs (the window opens
// them at every step), and what that second opening must leave. A Logs that finds the logs as it
// left them skips the mending: each of these changes must make it look again.
struct BetweenSteps {
  const char* name;
  void (*change)();
  std::string chainsAfter, foldsAfter;
};

void Append(const char* file, const std::string& bytes) {
  testing::WriteFile(file, testing::ReadFile(file) + bytes);
}

// The chain log as a new file of the same length whose last line is torn, moved over the log.
void ReplaceWithTornCopy() {
  std::string torn = Chains(0, 4);
  torn.replace(torn.size() - 2, 2, "Xs");
  testing::WriteFile("vkrs_a.log.new", torn);
  fs::rename("vkrs_a.log.new", "vkrs_a.log");
}

// The same bytes written into the log itself: same file, same length, other times.
void RewriteTornInPlace() {
  const int fd = ::open("vkrs_a.log", O_WRONLY);
  ASSERT_GE(fd, 0);
  const off_t size = ::lseek(fd, 0, SEEK_END);
  EXPECT_EQ(::pwrite(fd, "Xs", 2, size - 2), 2);
  // A modification time of its own, so that the change shows even within one tick of the clock.
  const timespec times[2] = {{0, UTIME_OMIT}, {946684800, 0}};
  EXPECT_EQ(::futimens(fd, times), 0);
  ::close(fd);
}

class BetweenStepsTest : public ::testing::TestWithParam<BetweenSteps> {};

TEST_P(BetweenStepsTest, AnotherWritersChangeIsMendedAtTheNextOpening) {
  const BetweenSteps& c = GetParam();
  testing::ScratchWorkDir dir;
  Logs logs;
  logs.OpenAll();
  for (int r = 0; r < 4; ++r) {
    const std::string chain = ChainLine(Nth(r)), fold = FoldLine(Nth(r));
    logs.Write(Log::RsAll, chain.substr(0, chain.size() - 2));
    logs.Write(Log::RfAll, fold.substr(0, fold.size() - 2));
  }
  logs.CloseAll();
  logs.OpenAll();  // as left: nothing to mend
  logs.CloseAll();
  ASSERT_EQ(testing::ReadFile("vkrs_a.log"), Chains(0, 4));
  ASSERT_EQ(testing::ReadFile("vkrf_a.log"), Folds(0, 4));
  c.change();
  logs.OpenAll();
  logs.CloseAll();
  EXPECT_EQ(testing::ReadFile("vkrs_a.log"), c.chainsAfter);
  EXPECT_EQ(testing::ReadFile("vkrf_a.log"), c.foldsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    OtherWriters, BetweenStepsTest,
    ::testing::Values(BetweenSteps{"TornLineAppended", [] { Append("vkrs_a.log", "5. <QdQd"); },
                                   Chains(0, 4), Folds(0, 4)},
                      BetweenSteps{"BatchInTheChainLogOnly",
                                   [] { Append("vkrs_a.log", Chains(4, 7)); }, Chains(0, 4),
                                   Folds(0, 4)},
                      BetweenSteps{"BatchInTheFoldLogOnly",
                                   [] { Append("vkrf_a.log", Folds(4, 6)); }, Chains(0, 4),
                                   Folds(0, 4)},
                      BetweenSteps{"ReplacedByATornCopyOfTheSameLength", ReplaceWithTornCopy,
                                   Chains(0, 3), Folds(0, 3)},
                      BetweenSteps{"RewrittenInPlaceToTheSameLength", RewriteTornInPlace,
                                   Chains(0, 3), Folds(0, 3)},
                      BetweenSteps{"Deleted", [] { fs::remove("vkrf_a.log"); }, Chains(0, 4), ""}),
    [](const ::testing::TestParamInfo<BetweenSteps>& p) { return std::string(p.param.name); });

// A log that may only be appended to (chattr +a) cannot be cut: a torn line in it is ended with
// CR LF instead, as a line that is not a result, and the logs take the next result all the same.
TEST(AppendOnlyLogTest, TornLineIsEndedAndTheStepGoesOn) {
  testing::ScratchWorkDir dir;
  const std::string torn = Chains(0, 3) + "4. <QdQd";
  testing::WriteFile("vkrs_a.log", torn);
  testing::WriteFile("vkrf_a.log", Folds(0, 3));
  const int fd = ::open("vkrs_a.log", O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
      (flags |= FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
    ::close(fd);
    GTEST_SKIP() << "no append-only files here (not root, or the file system has none)";
  }
  struct Clear {
    int fd, flags;
    ~Clear() {
      int plain = flags & ~FS_APPEND_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &plain);
      ::close(fd);
    }
  } clear{fd, flags};
  const std::string chain = ChainLine(Nth(99)), fold = FoldLine(Nth(99));
  Logs logs;
  logs.OpenAll();
  logs.Write(Log::RsAll, chain.substr(0, chain.size() - 2));
  logs.Write(Log::RfAll, fold.substr(0, fold.size() - 2));
  logs.CloseAll();
  EXPECT_EQ(testing::ReadFile("vkrs_a.log"), torn + "\r\n" + chain);
  EXPECT_EQ(testing::ReadFile("vkrf_a.log"), Folds(0, 3) + fold);
}

}  // namespace
}  // namespace velkor
