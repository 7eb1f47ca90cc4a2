// A log line is appended whole or not at all: torn tails left by a crash are ended before the next
// line, a short write on a full disk or at the file-size limit is cut back, and a FIFO in place of
// a log is refused at once.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <fstream>
#include <map>
#include <string>

#include "engine/engine.h"
#include "search/search_step.h"
#include "tests/search/search_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/param_name.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

const char* const kLogs[] = {"vkrs_a.log", "vkrf_a.log", "vkrs_f.log", "vkrf_f.log"};

// Whole result lines: each starts with its number and ends with CR LF.
bool WholeLines(const std::string& text) {
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos || text.find('\n', start) < end) return false;
    if (!std::isdigit(static_cast<unsigned char>(text[start])) || text.find(". ", start) > end)
      return false;
    start = end + 2;
  }
  return true;
}

// A search whose every deal is a result that passes, written to all four logs.
struct LoggingSearch {
  LoggingSearch() {
    fe.texts[Setting::Edit1] = std::string(testing::kExampleChain);
    fe.texts[Setting::ComboBox1] = "9";
    fe.ticks[Check::CheckBox1] = true;
    engine.SetNotation(Notation::En);
  }
  std::map<std::string, std::string> Logs() const {
    std::map<std::string, std::string> texts;
    for (const char* log : kLogs) texts[log] = testing::ReadFile(log);
    return texts;
  }
  testing::FakeFrontEnd fe;
  Engine engine{5, "variants"};
  Search search{engine, fe};
};

// What a killed writer left at the end of a log, and what the log holds before the next line.
struct TornTail {
  const char* name;
  std::string old;
  std::string kept;
};

class TornTailTest : public ::testing::TestWithParam<TornTail> {};

// A torn line is no result: it is cut back to the last whole line (never closed with CR LF,
// which would make it a line for good); a tail longer than any line is not ours and is ended.
TEST_P(TornTailTest, IsCutBackToTheLastWholeLine) {
  const TornTail& c = GetParam();
  testing::ScratchWorkDir dir;
  for (const char* log : kLogs) testing::WriteFile(log, c.old);
  LoggingSearch s;
  s.search.SearchStep();
  for (const auto& [log, text] : s.Logs()) {
    ASSERT_EQ(text.rfind(c.kept, 0), 0u) << log << ": " << text;
    const std::string added = text.substr(c.kept.size());
    EXPECT_FALSE(added.empty()) << log;
    EXPECT_TRUE(WholeLines(added)) << log << ": " << added;
  }
}

const std::string kLongNote(5000, 'n');

INSTANTIATE_TEST_SUITE_P(
    Tails, TornTailTest,
    ::testing::Values(TornTail{"ChainLineCut", "1. <XdJcAsQs", ""},
                      TornTail{"CutBetweenCrAndLf", "1. 8h-Xs  //\r", ""},
                      TornTail{"CutAfterAWholeLine", "1. 8h-Xs\r\n2. 8h-X", "1. 8h-Xs\r\n"},
                      TornTail{"Whole", "1. 8h-Xs\r\n", "1. 8h-Xs\r\n"},
                      TornTail{"EndsInLf", "note without CR\n", "note without CR\n"},
                      TornTail{"LongerThanALine", kLongNote, kLongNote + "\r\n"},
                      TornTail{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<TornTail>& p) { return std::string(p.param.name); });

using testing::FileSizeLimit;

TEST(ShortWriteTest, FileSizeLimitInsideALineCutsItBack) {
  testing::ScratchWorkDir dir;
  LoggingSearch s;
  s.search.SearchStep();
  const auto before = s.Logs();
  {
    // vkrs_a.log is written first; ten bytes of its next line fit.
    const FileSizeLimit limit(before.at("vkrs_a.log").size() + 10);
    ASSERT_TRUE(limit.Ok());
    try {
      s.search.SearchStep();
      FAIL() << "the write did not fail";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()), "\"vkrs_a.log\": cannot be written: File too large");
    }
  }
  EXPECT_EQ(s.Logs(), before) << "a torn line stayed";
  s.search.SearchStep();
  for (const auto& [log, text] : s.Logs()) {
    EXPECT_EQ(text.rfind(before.at(log), 0), 0u) << log;
    EXPECT_GT(text.size(), before.at(log).size()) << log;
    EXPECT_TRUE(WholeLines(text)) << log;
  }
}

// A small file system of its own, filled up: the write that meets the end of the space is short.
class SmallTmpfs {
 public:
  SmallTmpfs() {
    ok_ = ::mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, "size=64k") == 0;
    if (ok_) previous_ = fs::current_path(), fs::current_path(dir_.Path());
  }
  ~SmallTmpfs() {
    if (!ok_) return;
    fs::current_path(previous_);
    ::umount(dir_.Path().c_str());
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  bool Ok() const { return ok_; }
  void Fill() const {
    std::ofstream filler("filler", std::ios::binary);
    const std::string block(512, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
  }

 private:
  testing::ScratchDir dir_;
  fs::path previous_;
  bool ok_ = false;
};

TEST(ShortWriteTest, FullDiskInsideALineCutsItBack) {
  const SmallTmpfs disk;
  if (!disk.Ok()) GTEST_SKIP() << "no tmpfs can be mounted here (not root, or no right to mount)";
  LoggingSearch s;
  s.search.SearchStep();
  disk.Fill();
  // Every step adds a few hundred bytes; the logs' last pages run full within a few dozen.
  std::map<std::string, std::string> before;
  bool failed = false;
  for (int step = 0; step < 200 && !failed; ++step) {
    before = s.Logs();
    try {
      s.search.SearchStep();
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos)
          << e.what();
      failed = true;
    }
  }
  ASSERT_TRUE(failed) << "the disk never ran full";
  const auto after = s.Logs();
  for (const char* log : kLogs) {
    EXPECT_TRUE(WholeLines(after.at(log))) << log << " ends in a torn line";
    EXPECT_EQ(after.at(log).rfind(before.at(log), 0), 0u) << log;
  }
}

class FifoLogTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FifoLogTest, IsRefusedWithoutWaitingForAReader) {
  testing::ScratchWorkDir dir;
  ASSERT_EQ(::mkfifo(GetParam(), 0600), 0);
  LoggingSearch s;
  try {
    s.search.SearchStep();
    FAIL() << "a FIFO was taken for a log";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()),
              std::string("\"") + GetParam() +
                  "\": cannot be opened for appending: it is not a regular file");
  }
  EXPECT_FALSE(s.search.StepBusy());
}

INSTANTIATE_TEST_SUITE_P(EveryLog, FifoLogTest, ::testing::ValuesIn(kLogs), [](const auto& p) {
  const std::string name = p.param;
  return name.substr(0, name.find('.'));
});

}  // namespace
}  // namespace velkor
