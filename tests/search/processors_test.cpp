/*
 * Checks the processor limit that CgroupCpuLimit derives from quota files. Each table row holds
 * the text of a process's cgroup file, the quota files to create and the limit expected. The
 * single test body writes those files into a new scratch folder and passes that folder as the root
 * of the tree, so the outcome depends on the row and not on the machine.
 */
#include "search/processors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/test_support.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

// A cgroup tree in a scratch folder: each file a path below the root and its text.
struct CgroupCase {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  std::string cgroupFile;  // as /proc/self/cgroup
  std::vector<std::pair<std::string, std::string>> files;
  // Whole processors; nullopt when no usable quota is found, which is not the same as a limit of
  // zero.
  std::optional<int> limit;
};

// The limit is quota over period, rounded up: 250000 / 100000 = 2.5 gives 3, and 50000 / 100000 =
// 0.5 gives 1. Where several levels or both hierarchies set a quota the smallest wins, so 3 beats
// 8 in UnifiedTighterAbove.
const CgroupCase kCases[] = {
    {"UnifiedWithoutQuota",
     "0::/job\n",
     {{"cpu.max", "max 100000\n"}, {"job/cpu.max", "max 100000\n"}},
     std::nullopt},
    {"UnifiedQuotaOfTwo", "0::/job\n", {{"job/cpu.max", "200000 100000\n"}}, 2},
    {"UnifiedHalfAProcessorIsOne", "0::/job\n", {{"job/cpu.max", "50000 100000\n"}}, 1},
    {"UnifiedFractionRoundsUp", "0::/job\n", {{"job/cpu.max", "250000 100000\n"}}, 3},
    // A slice above the job's own cgroup holds the tighter quota.
    {"UnifiedTighterAbove",
     "0::/slice/job/step\n",
     {{"slice/cpu.max", "300000 100000\n"},
      {"slice/job/cpu.max", "800000 100000\n"},
      {"slice/job/step/cpu.max", "max 100000\n"}},
     3},
    {"UnifiedNoFile", "0::/job\n", {}, std::nullopt},
    {"UnifiedGarbage", "0::/job\n", {{"job/cpu.max", "lots\n"}}, std::nullopt},
    {"Version1Quota",
     "12:cpu,cpuacct:/docker/abc\n3:memory:/docker/abc\n",
     {{"cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "400000\n"},
      {"cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n"}},
     4},
    {"Version1Unlimited",
     "12:cpu,cpuacct:/docker/abc\n",
     {{"cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "-1\n"},
      {"cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n"}},
     std::nullopt},
    // Only the cpu controller counts, not cpuacct or cpuset alone.
    {"Version1OtherController",
     "5:cpuset:/a\n",
     {{"cpuset/a/cpu.cfs_quota_us", "100000\n"}, {"cpuset/a/cpu.cfs_period_us", "100000\n"}},
     std::nullopt},
    {"Version1MountedAsCpu",
     "7:cpuacct,cpu:/a\n",
     {{"cpu/a/cpu.cfs_quota_us", "150000\n"}, {"cpu/a/cpu.cfs_period_us", "100000\n"}},
     2},
    {"BothHierarchiesTheTighterWins",
     "0::/u\n4:cpu:/v\n",
     {{"u/cpu.max", "600000 100000\n"},
      {"cpu/v/cpu.cfs_quota_us", "200000\n"},
      {"cpu/v/cpu.cfs_period_us", "100000\n"}},
     2},
    {"NoCgroupFile", "", {{"cpu.max", "100000 100000\n"}}, std::nullopt},
    {"PathThatClimbsOut", "0::/../x\n", {{"cpu.max", "100000 100000\n"}}, std::nullopt},
};

class CgroupCpuLimitTest : public ::testing::TestWithParam<CgroupCase> {};

TEST_P(CgroupCpuLimitTest, ReadsTheTightestQuota) {
  const CgroupCase& c = GetParam();
  testing::ScratchDir root;
  for (const auto& [path, text] : c.files) {
    const fs::path file = root.Path() / path;
    // An ofstream does not create missing folders, so without this a nested file would silently
    // not be written.
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // limit is read.
    std::ofstream(file) << text;
  }
  EXPECT_EQ(CgroupCpuLimit(c.cgroupFile, root.Path()), c.limit);
}

INSTANTIATE_TEST_SUITE_P(Cases, CgroupCpuLimitTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
