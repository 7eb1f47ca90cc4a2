// "variants" under attack: links, files and FIFOs in its place, a second builder in the same
// folder, a file-size limit. Nothing that stands at the name is written through, and a draw reads
// only the file that its own build put there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/errors.h"
#include "engine/layouts.h"
#include "engine/process_start.h"
#include "engine/progress.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

// Two tasks of six gaps whose files differ in every line: C(34, 5) and C(33, 5) layouts.
const std::string kSevenA = TB " ** " P7 " ** " KK " ** " TCH " ** 6\xEF ** 8\xE1 ** 9\xEA ";
const std::string kSevenB =
    "6\xE1 7\xE1 ** 8\xE1 ** 9\xE1 ** X\xE1 ** \xC2\xE1 ** \xC4\xE1 ** \xCA\xE1 ";
const std::string kSmall = "** " TB " ** ";
const std::string kFour = TB " ** " P7 " ** " KK " ** " TCH " ";

// Entries of the folder, so that a temporary file left behind shows.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The file text of a task, built alone in a folder of its own.
std::string BuiltAlone(const std::string& task) {
  testing::ScratchDir dir;
  Layouts layouts(dir / "variants");
  SilentProgress progress;
  Random random(1);
  layouts.BuildVariants(task, TablesFor(Notation::Ru), progress, random);
  return testing::ReadFile(dir / "variants");
}

class VariantsFaultsTest : public ::testing::Test {
 protected:
  void Build(Layouts& l, const std::string& task) {
    l.BuildVariants(task, TablesFor(Notation::Ru), progress, random);
  }
  testing::ScratchDir dir;
  Layouts layouts{dir / "variants"};
  SilentProgress progress;
  Random random{7};
};

// Something stands at the name before the build, or is put there between two builds.
struct Intruder {
  const char* name;
  bool afterFirstBuild;
  std::function<void(const fs::path& dir)> put;  // makes dir/"variants" and maybe dir/"target"
  const char* target;                            // the file a link leads to, or none
  const char* targetText;                        // its text before and after; none: absent
};

class IntruderTest : public VariantsFaultsTest, public ::testing::WithParamInterface<Intruder> {};

TEST_P(IntruderTest, IsNeitherWrittenThroughNorRemoved) {
  const Intruder& in = GetParam();
  if (in.afterFirstBuild) {
    Build(layouts, kSmall);
    fs::remove(dir / "variants");
  }
  in.put(dir.Path());
  const std::vector<std::string> before = Listing(dir.Path());
  try {
    Build(layouts, kSmall);
    FAIL() << "built over " << in.name;
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("\"" + (dir / "variants").string() + "\": ", 0), 0u)
        << e.what();
  }
  EXPECT_FALSE(layouts.VariantsReady());
  EXPECT_EQ(Listing(dir.Path()), before) << "a file was created or left behind";
  if (in.target) {
    if (in.targetText) {
      EXPECT_EQ(testing::ReadFile(dir / in.target), in.targetText) << "written through the link";
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(dir / in.target))) << "created through the link";
    }
  }
  layouts.RemoveFile();
  EXPECT_EQ(Listing(dir.Path()), before) << "removed at the end";
}

void Link(const fs::path& dir, const char* to) {
  fs::create_symlink(to, dir / "variants");
}

INSTANTIATE_TEST_SUITE_P(
    AtTheName, IntruderTest,
    ::testing::Values(
        Intruder{"LinkToAnEmptyFile", false,
                 [](const fs::path& d) {
                   testing::WriteFile(d / "target", "");
                   Link(d, "target");
                 },
                 "target", ""},
        Intruder{"LinkToAUsersLayouts", false,
                 [](const fs::path& d) {
                   testing::WriteFile(d / "target", "0 0 0 1 3 1 2 1 0 \r\n");
                   Link(d, "target");
                 },
                 "target", "0 0 0 1 3 1 2 1 0 \r\n"},
        Intruder{"DanglingLink", false, [](const fs::path& d) { Link(d, "target"); }, "target",
                 nullptr},
        Intruder{"DanglingLinkAfterABuild", true, [](const fs::path& d) { Link(d, "target"); },
                 "target", nullptr},
        Intruder{"UsersFileAfterABuild", true,
                 [](const fs::path& d) { testing::WriteFile(d / "variants", "my notes\r\n"); },
                 "variants", "my notes\r\n"},
        Intruder{"Fifo", false,
                 [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "variants").c_str(), 0600), 0); },
                 nullptr, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

// After a build, something else takes the name: the draw refuses it and the end leaves it.
struct Swap {
  const char* name;
  std::function<void(const fs::path& dir)> put;
};

class SwapTest : public VariantsFaultsTest, public ::testing::WithParamInterface<Swap> {};

TEST_P(SwapTest, DrawRefusesAndEndSparesIt) {
  Build(layouts, kSmall);
  layouts.ReadVariant(5);
  fs::rename(dir / "variants", dir / "ours");
  GetParam().put(dir.Path());
  try {
    layouts.ReadVariant(1);
    FAIL() << "drew from a file this run did not write";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("variants\": "), std::string::npos) << e.what();
  }
  EXPECT_EQ(layouts.TaskCards()[0].target, 4) << "the targets changed";
  EXPECT_FALSE(layouts.VariantsReady()) << "the next step would keep drawing from it";
  layouts.RemoveFile();
  EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "variants"))) << "removed at the end";
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheBuild, SwapTest,
    ::testing::Values(
        Swap{"SameLayoutsInANewFile",
             [](const fs::path& d) { fs::copy_file(d / "ours", d / "variants"); }},
        Swap{"UsersFile",
             [](const fs::path& d) { testing::WriteFile(d / "variants", "my notes\r\n"); }},
        Swap{"Fifo",
             [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "variants").c_str(), 0600), 0); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(VariantsFaultsTest, RebuildReplacesItsOwnFileWhole) {
  Build(layouts, kSevenA);
  Build(layouts, kSmall);
  EXPECT_EQ(testing::ReadFile(dir / "variants"), BuiltAlone(kSmall));
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"variants"});
}

TEST_F(VariantsFaultsTest, SecondInstanceTakesOverTheNameWithoutHarm) {
  Layouts other(dir / "variants");
  Build(layouts, kSmall);
  Build(other, kFour);
  EXPECT_EQ(testing::ReadFile(dir / "variants"), BuiltAlone(kFour));
  EXPECT_THROW(layouts.PickVariant(random), IoError);  // "variants" was replaced
  layouts.RemoveFile();
  ASSERT_TRUE(fs::exists(dir / "variants")) << "closing one removed the other's file";
  for (int k = 0; k < 20; ++k) other.PickVariant(random);
  // The first instance builds again, and now the second one's draw reports it.
  Build(layouts, kSmall);
  EXPECT_THROW(other.PickVariant(random), IoError);
  other.RemoveFile();
  EXPECT_EQ(testing::ReadFile(dir / "variants"), BuiltAlone(kSmall));
  layouts.RemoveFile();
  EXPECT_TRUE(Listing(dir.Path()).empty());
}

TEST_F(VariantsFaultsTest, TwoBuildsAtOnceLeaveOneWholeBuild) {
  const std::string a = BuiltAlone(kSevenA), b = BuiltAlone(kSevenB);
  ASSERT_NE(a, b);
  for (int round = 0; round < 3; ++round) {
    Layouts first(dir / "variants"), second(dir / "variants");
    // Each draw reads its own complete file or reports that the file was replaced.
    auto work = [this](Layouts& l, const std::string& task, std::string& failure) {
      try {
        SilentProgress p;
        Random r(static_cast<std::uint64_t>(task.size()));
        l.BuildVariants(task, TablesFor(Notation::Ru), p, r);
        for (int k = 0; k < 50; ++k) l.PickVariant(r);
      } catch (const IoError& e) {
        if (std::string(e.what()).find("replaced") == std::string::npos) failure = e.what();
      }
    };
    std::string failureA, failureB;
    std::thread t([&] { work(first, kSevenA, failureA); });
    work(second, kSevenB, failureB);
    t.join();
    EXPECT_EQ(failureA, "");
    EXPECT_EQ(failureB, "");
    const std::string now = testing::ReadFile(dir / "variants");
    EXPECT_TRUE(now == a || now == b)
        << "round " << round << ": a mixed file of " << now.size() << " bytes";
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"variants"});
    first.RemoveFile();
    second.RemoveFile();
    EXPECT_TRUE(Listing(dir.Path()).empty()) << "round " << round;
  }
}

// In a child process: the start-up helper, then a build beyond a file-size limit.
TEST_F(VariantsFaultsTest, FileSizeLimitIsAnErrorNotADeath) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    PrepareProcess();
    const rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &small);
    int code = 0;
    try {
      Build(layouts, kSevenA);
      code = 2;  // the build passed the limit
    } catch (const IoError& e) {
      code = std::string(e.what()).find("File too large") == std::string::npos ? 3 : 0;
    }
    if (code == 0 && !Listing(dir.Path()).empty()) code = 4;  // a half-written file remains
    std::_Exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no error, 3: another error, 4: a file was left";
}

// The standard descriptors, closed before the start, lead to /dev/null after it, so the next
// file opened gets a descriptor of its own.
class ClosedStreamsTest : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(ClosedStreamsTest, AreReopenedOntoDevNull) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    bool stdoutClosed = false;
    for (int fd : GetParam()) {
      ::close(fd);
      stdoutClosed = stdoutClosed || fd == 1;
    }
    const StartState state = PrepareProcess();
    struct stat null {
    }, st{};
    ::stat("/dev/null", &null);
    int code = state.stdoutWasClosed == stdoutClosed ? 0 : 2;
    for (int fd : GetParam())
      if (::fstat(fd, &st) != 0 || st.st_rdev != null.st_rdev || !S_ISCHR(st.st_mode)) code = 3;
    if (::open("/dev/null", O_RDONLY) < 3) code = 4;
    std::_Exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: stdout flag wrong, 3: not /dev/null, 4: a low fd free";
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ClosedStreamsTest,
                         ::testing::Values(std::vector<int>{0}, std::vector<int>{1},
                                           std::vector<int>{2}, std::vector<int>{0, 2},
                                           std::vector<int>{0, 1, 2}, std::vector<int>{}),
                         [](const auto& p) {
                           std::string name = p.param.empty() ? "NoneClosed" : "Closed";
                           for (int fd : p.param) name += std::to_string(fd);
                           return name;
                         });

}  // namespace
}  // namespace velkor
