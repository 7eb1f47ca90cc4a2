// Every log, made to fail at opening and at writing: the step ends with an error naming the log,
// no descriptor is left open, earlier lines stay whole, and the next step works again.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "engine/engine.h"
#include "search/search_step.h"
#include "tests/search/search_support.h"
#include "tests/support/device_node.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

const char* const kLogs[] = {"vkrs_a.log", "vkrf_a.log", "vkrs_f.log", "vkrf_f.log"};

struct LogFault {
  const char* log;
  bool atOpening;  // a directory in place of the log; otherwise a link to a full device node
};

class LogFaultTest : public ::testing::TestWithParam<LogFault> {};

// Whole lines only: every line ends with CR LF and starts with its number.
bool WholeLines(const std::string& text) {
  if (text.empty()) return true;
  if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") return false;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos || text.find('\n', start) < end) return false;
    if (text.find(". ", start) > end || !std::isdigit(static_cast<unsigned char>(text[start])))
      return false;
    start = end + 2;
  }
  return true;
}

TEST_P(LogFaultTest, EndsTheStepAndKeepsEveryEarlierLine) {
  const LogFault fault = GetParam();
  testing::ScratchWorkDir dir;
  testing::FakeFrontEnd fe;
  fe.texts[Setting::Edit1] = std::string(testing::kExampleChain);
  fe.texts[Setting::ComboBox1] = "9";  // the example passes, so all four logs are written
  fe.ticks[Check::CheckBox1] = true;
  Engine engine(5, "variants");
  engine.SetNotation(Notation::En);
  Search search(engine, fe);
  search.SearchStep();
  search.SearchStep();

  std::map<std::string, std::string> before;
  for (const char* log : kLogs) before[log] = testing::ReadFile(dir.Path() / log);
  fs::rename(dir.Path() / fault.log, dir.Path() / "kept");
  if (fault.atOpening) {
    fs::create_directory(dir.Path() / fault.log);
  } else {
    if (!testing::MakeDeviceLike(dir.Path() / "full", "/dev/full"))
      GTEST_SKIP() << testing::kNoDeviceNode;
    fs::create_symlink("full", dir.Path() / fault.log);
  }

  const int descriptors = testing::OpenDescriptorCount();
  try {
    search.SearchStep();
    FAIL() << "no error";
  } catch (const IoError& e) {
    const std::string expected =
        std::string("\"") + fault.log + "\": cannot be " + (fault.atOpening ? "opened" : "written");
    EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find(fault.atOpening ? "Is a directory" : "No space left"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(search.StepBusy());
  EXPECT_EQ(testing::OpenDescriptorCount(), descriptors) << "a log was left open";
  for (const char* log : kLogs) {
    if (std::string(log) == fault.log) continue;
    const std::string now = testing::ReadFile(dir.Path() / log);
    EXPECT_EQ(now.rfind(before[log], 0), 0u) << log << " lost a line";
    EXPECT_TRUE(WholeLines(now)) << log;
  }

  // The cause gone, the next step appends to the log as it was.
  fs::remove(dir.Path() / fault.log);
  fs::rename(dir.Path() / "kept", dir.Path() / fault.log);
  search.SearchStep();
  const std::string after = testing::ReadFile(dir.Path() / fault.log);
  EXPECT_EQ(after.rfind(before[fault.log], 0), 0u);
  EXPECT_GT(after.size(), before[fault.log].size());
  EXPECT_TRUE(WholeLines(after));
}

INSTANTIATE_TEST_SUITE_P(
    EveryLog, LogFaultTest,
    ::testing::Values(LogFault{"vkrs_a.log", true}, LogFault{"vkrf_a.log", true},
                      LogFault{"vkrs_f.log", true}, LogFault{"vkrf_f.log", true},
                      LogFault{"vkrs_a.log", false}, LogFault{"vkrf_a.log", false},
                      LogFault{"vkrs_f.log", false}, LogFault{"vkrf_f.log", false}),
    [](const auto& p) {
      std::string name = p.param.log;
      name = name.substr(0, name.find('.'));
      return name + (p.param.atOpening ? "_open" : "_write");
    });

}  // namespace
}  // namespace velkor
