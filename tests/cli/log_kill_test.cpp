// velkor-cli with 4 searchers killed by SIGKILL inside its batches (its writes split at page
// boundaries by a preloaded shim, as a slow disk splits them) and at random moments; after each
// kill a new start leaves every log whole lines only, and the two logs of each kind the same
// results in the same order, without taking more than the kill left unfinished.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include "tests/cli/cli_support.h"
#include "tests/support/log_results.h"

namespace velkor {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the children started while it lives.
class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct Kind {
  const char* chains;
  const char* folds;
};
constexpr Kind kKinds[] = {{"vkrs_a.log", "vkrf_a.log"}, {"vkrs_f.log", "vkrf_f.log"}};

std::string Text(const char* name) {
  return fs::exists(name) ? testing::ReadFile(name) : std::string();
}

// The results that both logs of the kind hold whole and in step, from the start: what a
// mending must keep.
std::size_t Agreed(const Kind& kind, bool& damaged) {
  const std::string s = Text(kind.chains), f = Text(kind.folds);
  const testing::LogResults a = testing::ResultsOf(s), b = testing::ResultsOf(f);
  damaged = damaged || !a.fault.empty() || !b.fault.empty() || a.results != b.results;
  std::size_t n = 0;
  while (n < a.results.size() && n < b.results.size() && a.results[n] == b.results[n]) ++n;
  return n;
}

TEST(LogKillTest, NextStartLeavesWholeLinesInStep) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const std::vector<std::string> search{"search",  "** ",  "--threads",  "4",  "--all",
                                        "--print", "none", "--clear-at", "150"};
  std::vector<std::string> restart = search;
  restart.insert(restart.end(), {"--steps", "300"});
  // Logs that already hold results, as a folder used before does.
  ASSERT_EQ(cli.Run(restart).status, 0);

  std::mt19937 random(std::random_device{}());
  // Pieces after which the writer dies: in the first batch of "all" logs, between two logs of
  // a batch, in the filtered logs, and later.
  const long kPieces[] = {1, 4, 9, 15, 40};
  int damagedKills = 0;
  for (int round = 0; round < 8; ++round) {
    {
      const EnvVar preload("LD_PRELOAD", VELKOR_SPLIT_WRITES);
      // The shim is built without the sanitizers, so it comes before their runtime.
      const char* asan = std::getenv("ASAN_OPTIONS");
      const EnvVar order("ASAN_OPTIONS",
                         std::string(asan ? asan : "") + ":verify_asan_link_order=0");
      const bool atPiece = round < static_cast<int>(std::size(kPieces));
      const EnvVar killAt("VELKOR_KILL_AT_PIECE", atPiece ? std::to_string(kPieces[round]) : "");
      const pid_t pid = cli.Start(search);
      ASSERT_GT(pid, 0);
      if (!atPiece) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<>(150, 600)(random)));
        ::kill(pid, SIGKILL);
      }
      const testing::CliRun r = cli.Wait(pid);
      ASSERT_EQ(r.signal, SIGKILL) << "round " << round << ": " << r.err;
    }
    bool damaged = false;
    std::size_t agreed[2];
    for (int k = 0; k < 2; ++k) agreed[k] = Agreed(kKinds[k], damaged);
    damagedKills += damaged;

    const testing::CliRun r = cli.Run(restart);
    ASSERT_EQ(r.status, 0) << r.err;
    for (int k = 0; k < 2; ++k) {
      const testing::LogResults chains = testing::ResultsOf(Text(kKinds[k].chains));
      const testing::LogResults folds = testing::ResultsOf(Text(kKinds[k].folds));
      ASSERT_EQ(chains.fault, "") << "round " << round << ", " << kKinds[k].chains;
      ASSERT_EQ(folds.fault, "") << "round " << round << ", " << kKinds[k].folds;
      ASSERT_EQ(chains.results, folds.results) << "round " << round << ", " << kKinds[k].chains;
      EXPECT_GE(chains.results.size(), agreed[k]) << "the mending took more than the kill left";
    }
  }
  // The kills inside a batch left something to mend, or this test shows nothing.
  EXPECT_GE(damagedKills, 3);
}

}  // namespace
}  // namespace velkor
