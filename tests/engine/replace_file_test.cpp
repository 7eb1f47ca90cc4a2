// The one routine that writes a user's file, against every kind of thing a name can lead to and
// against writes that fail: the old file stays whole, links stay links, devices stay devices.
#include "engine/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "engine/errors.h"
#include "tests/engine/test_support.h"
#include "tests/support/device_node.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/small_tmpfs.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ScratchDir;

void Put(const fs::path& p, const std::string& bytes, mode_t mode = 0644) {
  { std::ofstream(p, std::ios::binary) << bytes; }
  ASSERT_EQ(::chmod(p.c_str(), mode), 0);
}

std::size_t Entries(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

// The message of the IoError that `write` throws; "" when it throws none.
std::string ErrorOf(const std::function<void()>& write) {
  try {
    write();
  } catch (const IoError& e) {
    return e.what();
  }
  return "";
}

TEST(ReplaceFileTest, ReplacesARegularFileWholeAndKeepsItsMode) {
  ScratchDir dir;
  const fs::path file = dir / "counts.csv";
  Put(file, std::string(5000, '#'), 0640);
  ReplaceFile(file.string(), "new\n");
  EXPECT_EQ(ReadFile(file), "new\n");
  EXPECT_EQ(ModeOf(file) & 07777, 0640u);
  EXPECT_EQ(Entries(dir.Path()), 1u) << "no temporary file left";

  // A new file gets the mode of any new file (the umask's).
  const mode_t mask = ::umask(022);
  ReplaceFile((dir / "new.csv").string(), "x");
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir / "new.csv") & 07777, 0644u);
  EXPECT_EQ(ReadFile(dir / "new.csv"), "x");
}

TEST(ReplaceFileTest, FollowsALinkAndReplacesItsTarget) {
  ScratchDir dir;
  fs::create_directory(dir / "real");
  Put(dir / "real" / "run.json", "old", 0600);
  fs::create_symlink("real/run.json", dir / "link.json");
  ReplaceFile((dir / "link.json").string(), "{}\n");
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  EXPECT_EQ(fs::read_symlink(dir / "link.json"), "real/run.json");
  EXPECT_EQ(ReadFile(dir / "real" / "run.json"), "{}\n");
  EXPECT_EQ(ModeOf(dir / "real" / "run.json") & 07777, 0600u);
  EXPECT_EQ(Entries(dir / "real"), 1u);

  // A link to nothing yet: its target is created, through a second link too.
  fs::create_symlink("real/later.json", dir / "step.json");
  fs::create_symlink("step.json", dir / "dangling.json");
  ReplaceFile((dir / "dangling.json").string(), "made");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
  EXPECT_EQ(ReadFile(dir / "real" / "later.json"), "made");
}

// What cannot take a file: the message names the user's path and the system's reason, nothing
// is created, and the check before a long run says the same.
struct Refusal {
  const char* name;
  std::function<void(const ScratchDir&)> make;  // what stands at "out"
  const char* path;                             // relative to the scratch folder
  const char* reason;
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, NamesThePathAndTheReason) {
  ScratchDir dir;
  GetParam().make(dir);
  const std::size_t before = Entries(dir.Path());
  const std::string path = (dir / GetParam().path).string();
  for (const bool check : {true, false}) {
    const std::string message = ErrorOf([&] {
      if (check)
        CheckReplaceable(path);
      else
        ReplaceFile(path, "bytes");
    });
    EXPECT_EQ(message.rfind('"' + path + "\": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    EXPECT_EQ(message.find("nknown error"), std::string::npos) << message;
  }
  EXPECT_EQ(Entries(dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Places, RefusalTest,
    ::testing::Values(
        Refusal{"MissingFolder", [](const ScratchDir&) {}, "no/such/out",
                "No such file or directory"},
        Refusal{"Directory", [](const ScratchDir& d) { fs::create_directory(d / "out"); }, "out",
                "Is a directory"},
        Refusal{"FileAsFolder", [](const ScratchDir& d) { Put(d / "out", "x"); }, "out/run.json",
                "Not a directory"},
        Refusal{"LinkLoop", [](const ScratchDir& d) { fs::create_symlink("out", d / "out"); },
                "out", "Too many levels of symbolic links"},
        Refusal{"LinkIntoMissingFolder",
                [](const ScratchDir& d) { fs::create_symlink("no/such/file", d / "out"); }, "out",
                "No such file or directory"},
        Refusal{"TrailingSlash", [](const ScratchDir&) {}, "", "Is a directory"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return p.param.name; });

TEST(ReplaceFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  ScratchDir dir;
  const fs::path file = dir / "counts.csv";
  Put(file, "kept\n");
  const std::string message = ErrorOf([&] {
    const testing::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.Ok());
    ReplaceFile(file.string(), std::string(5000, 'n'));
  });
  EXPECT_NE(message.find("File too large"), std::string::npos) << message;
  EXPECT_EQ(message.rfind('"' + file.string() + '"', 0), 0u) << message;
  EXPECT_EQ(ReadFile(file), "kept\n");
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

TEST(ReplaceFileTest, FullDiskLeavesTheOldFile) {
  ScratchDir dir;
  const testing::SmallTmpfs disk(dir.Path().string(), 16);
  if (!disk.Ok()) GTEST_SKIP() << "no tmpfs can be mounted here (not root)";
  const fs::path file = dir / "counts.csv";
  Put(file, "kept\n");
  disk.Fill();
  const std::string message = ErrorOf([&] { ReplaceFile(file.string(), std::string(8000, 'n')); });
  EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
  EXPECT_EQ(ReadFile(file), "kept\n");
  EXPECT_EQ(Entries(dir.Path()), 2u) << "the file and the filler, no temporary file";
}

TEST(ReplaceFileTest, WritesAFifoDirectlyAndNeverReplacesIt) {
  ScratchDir dir;
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // No reader: a window must not hang, so it fails at once; a command-line run waits.
  const std::string message = ErrorOf([&] { ReplaceFile(fifo.string(), "x"); });
  EXPECT_NE(message.find("no program reads"), std::string::npos) << message;

  auto reader = std::async(std::launch::async, [&] { return ReadFile(fifo); });
  ReplaceFile(fifo.string(), "through the pipe\n", {.waitForReader = true});
  EXPECT_EQ(reader.get(), "through the pipe\n");
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
  EXPECT_EQ(Entries(dir.Path()), 1u);

  // A reader that goes away is an error, not the end of the process by SIGPIPE.
  auto leaver = std::async(std::launch::async, [&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char some[16];
    const bool read = fd >= 0 && ::read(fd, some, sizeof some) > 0;
    if (fd >= 0) ::close(fd);
    return read;
  });
  const std::string gone = ErrorOf(
      [&] { ReplaceFile(fifo.string(), std::string(1 << 20, 'x'), {.waitForReader = true}); });
  EXPECT_TRUE(leaver.get());
  EXPECT_NE(gone.find("Broken pipe"), std::string::npos) << gone;
}

// A descriptor named as a file is written where it stands: a file that it leads to is not
// replaced, so what was written to it before stays.
TEST(ReplaceFileTest, WritesADescriptorNamedAsAFileWhereItStands) {
  ScratchDir dir;
  const fs::path file = dir / "out";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "lines\n", 6), 6);
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    CheckReplaceable(prefix + std::to_string(fd));
    ReplaceFile(prefix + std::to_string(fd), "{}\n");
  }
  ::close(fd);
  EXPECT_EQ(ReadFile(file), "lines\n{}\n{}\n");
  EXPECT_EQ(Entries(dir.Path()), 1u);

  const std::string closed = ErrorOf([&] { CheckReplaceable("/dev/fd/" + std::to_string(fd)); });
  EXPECT_NE(closed.find("Bad file descriptor"), std::string::npos) << closed;
}

TEST(ReplaceFileTest, WritesToASocketThatListens) {
  ScratchDir dir;
  const fs::path path = dir / "sock";
  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(server, 1), 0);
  auto received = std::async(std::launch::async, [&] {
    const int peer = ::accept(server, nullptr, nullptr);
    std::string got;
    char buffer[256];
    for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    ::close(peer);
    return got;
  });
  ReplaceFile(path.string(), "to the socket");
  EXPECT_EQ(received.get(), "to the socket");
  ::close(server);
  EXPECT_TRUE(S_ISSOCK(ModeOf(path)));
  // Nobody listens any more: refused, and the socket stays.
  const std::string message = ErrorOf([&] { ReplaceFile(path.string(), "x"); });
  EXPECT_NE(message.find("Connection refused"), std::string::npos) << message;
  EXPECT_TRUE(S_ISSOCK(ModeOf(path)));
}

TEST(ReplaceFileTest, WritesACharacterDeviceDirectlyAndKeepsIt) {
  ScratchDir dir;
  if (!testing::MakeDeviceLike(dir / "null", "/dev/null") ||
      !testing::MakeDeviceLike(dir / "full", "/dev/full"))
    GTEST_SKIP() << testing::kNoDeviceNode;
  fs::create_symlink("null", dir / "to-null");
  ReplaceFile((dir / "null").string(), "gone");
  ReplaceFile((dir / "to-null").string(), "gone");
  CheckReplaceable((dir / "full").string());
  const std::string message = ErrorOf([&] { ReplaceFile((dir / "full").string(), "figures"); });
  EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
  for (const char* node : {"null", "full"}) EXPECT_TRUE(S_ISCHR(ModeOf(dir / node))) << node;
  EXPECT_TRUE(fs::is_symlink(dir / "to-null"));
  EXPECT_EQ(Entries(dir.Path()), 3u);
}

}  // namespace
}  // namespace velkor
