/*
 * Checks how Layouts writes the file of all layouts of a task and draws one of them. A build asks
 * leave, shows progress, writes one line per layout and draws a first line; a later draw reads a
 * line back and turns its triples into a target for each task card. The fixture holds the scratch
 * directory, the Layouts object, a recording progress and a seeded random source, and a test must
 * build before it draws. Later tests cover refusals, cancels, write errors, other people's files
 * and damaged lines, and check what remains on disk and in the targets afterwards.
 */
#include "engine/layouts.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <functional>
#include <set>
#include <sstream>

#include "engine/errors.h"
#include "engine/layout_line.h"
#include "tests/engine/test_support.h"

namespace velkor {
namespace {

// Seven single cards, the first held at 0 and the last at 35; the other five choose among 34
// places, C(34,5) = 278256 lines.
const std::string kSeven = TB " ** " P7 " ** " KK " ** " TCH " ** 6\xEF ** 8\xE1 ** 9\xEA ";
// Here two cards choose among the 34 inner places, which gives 34 * 33 / 2 = 561 lines.
const std::string kFour = TB " ** " P7 " ** " KK " ** " TCH " ";

// Records what the build shows.
class RecordingProgress : public Progress {
 public:
  void Show() override { calls += "show "; }
  void SetRange(int minimum, int maximum) override {
    calls += "range ";
    min = minimum;
    max = maximum;
  }
  // Positions and line reports stay out of `calls`, so the expected call string does not depend on
  // how many of them a build makes.
  void SetPosition(int p) override { position = p; }
  int Position() const override { return position; }
  void Close() override { calls += "close "; }
  bool MayWrite(std::uint64_t bytes, std::uint64_t lines) override {
    calls += "ask ";
    askedBytes = bytes;
    askedLines = lines;
    return allow;
  }
  void LinesWritten(std::uint64_t written, std::uint64_t total) override {
    reports.emplace_back(written, total);
  }
  // Looks at the latest report, so a cancel can first be seen once a report has reached
  // `cancelAt`. The check for an empty list must come first, as back() needs an element.
  bool CancelRequested() override { return !reports.empty() && reports.back().first >= cancelAt; }
  std::string calls;
  // Starting at -1 tells a value that was set to 0 from one that was never set.
  int min = -1, max = -1, position = -1;
  // The answer given to MayWrite; false declines the build.
  bool allow = true;
  std::uint64_t cancelAt = UINT64_MAX;
  std::uint64_t askedBytes = 0, askedLines = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;  // written, total
};

// The reports of one build of `lines` lines: from 0 to all, never further apart than the build
// promises.
void ExpectSteadyReports(const RecordingProgress& p, std::uint64_t lines) {
  ASSERT_FALSE(p.reports.empty());
  EXPECT_EQ(p.reports.front().first, 0u);
  EXPECT_EQ(p.reports.back().first, lines);
  // The widest step allowed between two reports: 561 lines give 1, so each line is reported, and
  // 278256 give 695. The cap of 8192 takes effect from 3276800 lines on.
  const std::uint64_t most = std::clamp<std::uint64_t>(lines / 400, 1, 8192);
  for (std::size_t i = 1; i < p.reports.size(); ++i) {
    EXPECT_EQ(p.reports[i].second, lines);
    // A strict rise also rules out reporting the final count twice.
    EXPECT_GT(p.reports[i].first, p.reports[i - 1].first);
    EXPECT_LE(p.reports[i].first - p.reports[i - 1].first, most) << "report " << i;
  }
}

// Drops the CR LF, so expected lines are written without it, but marks a last line that lacks one
// so that it cannot pass for a whole line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class LayoutsTest : public ::testing::Test {
 protected:
  void Build(const std::string& task, Notation n = Notation::Ru) {
    layouts.BuildVariants(task, TablesFor(n), progress, random);
  }
  std::vector<int> Targets() const {
    std::vector<int> t;
    for (const TaskCard& row : layouts.TaskCards()) t.push_back(row.target);
    return t;
  }
  std::string FileText() const { return testing::ReadFile(dir / "variants"); }

  // Must be declared before `layouts`, whose path is made from it; members are built in this order
  // and destroyed in reverse, so the directory also outlives the object that uses it.
  testing::ScratchDir dir;
  Layouts layouts{dir / "variants"};
  // Keeps adding up over all builds of a test; a test that builds twice has to clear it before it
  // checks the second build alone.
  RecordingProgress progress;
  Random random{12345};
};

// One task with the exact file it must give. `lines` is a function, so the expected list is made
// when the test runs and not when the cases are registered.
struct FileCase {
  const char* name;
  std::string task;
  std::function<std::vector<std::string>()> lines;
  // The maximum last passed to SetRange, and below it the last value passed to SetPosition. An end
  // of 0 also proves that a position was set, since the recorder starts at -1.
  int progressMax;
  int progressEnd;
};

// Both ends are included, so the list has to - from + 1 lines.
std::vector<std::string> Numbered(int from, int to, const std::function<std::string(int)>& line) {
  std::vector<std::string> v;
  for (int k = from; k <= to; ++k) v.push_back(line(k));
  return v;
}

class VariantsFileTest : public LayoutsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(VariantsFileTest, LinesAndProgress) {
  const FileCase& c = GetParam();
  Build(c.task);
  const auto expected = c.lines();
  EXPECT_EQ(Lines(FileText()), expected);
  EXPECT_EQ(layouts.VariantCount(), static_cast<std::int64_t>(expected.size()));
  EXPECT_TRUE(layouts.VariantsReady());
  EXPECT_GE(layouts.ChosenVariant(), 1);
  EXPECT_LE(layouts.ChosenVariant(), layouts.VariantCount());
  // Leave is asked before anything is shown, and the display is closed at the end.
  EXPECT_EQ(progress.calls, "ask show range close ");
  EXPECT_EQ(progress.max, c.progressMax);
  EXPECT_EQ(progress.position, c.progressEnd);
  // Asked with the count and a size no smaller than the file, and close to it.
  const std::uint64_t bytes = FileText().size();
  EXPECT_EQ(progress.askedLines, expected.size());
  EXPECT_GE(progress.askedBytes, bytes);
  // The division rounds down: for the 9 bytes of "0 0 36 " and its CR LF the margin is 0, so the
  // size asked for must be exact.
  EXPECT_LE(progress.askedBytes, bytes + bytes / 10);
  ExpectSteadyReports(progress, expected.size());
}

std::string Cards(int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += "?? ";
  return t;
}

// A line is a row of triples: block number, start, length. "0 0 0 1 34 2 " is an empty block
// before the leading gap, then two cards at 34 and 35. An empty block is written with its packed
// start, the number of cards before it, wherever those cards stand.
INSTANTIATE_TEST_SUITE_P(
    Tasks, VariantsFileTest,
    ::testing::Values(
        FileCase{"ThirtySixSlots", Cards(36), [] { return std::vector<std::string>{"0 0 36 "}; },
                 36, 0},
        FileCase{"GapAtTheEnd", TB " " P7 " ** ",
                 [] { return std::vector<std::string>{"0 0 2 1 2 0 "}; }, 34, 0},
        FileCase{"GapAtTheStart", "** " TB " " P7 " ",
                 [] { return std::vector<std::string>{"0 0 0 1 34 2 "}; }, 2, 0},
        FileCase{"GapAlone", "** ", [] { return std::vector<std::string>{"0 0 0 1 0 0 "}; }, 36, 0},
        FileCase{"ThirtySixCardsAndAGap", Cards(36) + "** ",
                 [] { return std::vector<std::string>{"0 0 36 1 36 0 "}; }, 0, 0},
        FileCase{"CardBetweenGaps", "** " TB " ** ",
                 [] {
                   // A single card between two gaps may stand at any place from 0 to 35, so line k
                   // puts it at k - 1.
                   return Numbered(1, 36, [](int k) {
                     return "0 0 0 1 " + std::to_string(k - 1) + " 1 2 1 0 ";
                   });
                 },
                 35, 35},
        FileCase{"GapCardGapCard", "** " TB " ** " P7 " ",
                 [] {
                   // The last card holds 35, which leaves 0 to 34 for the first: 35 lines.
                   return Numbered(1, 35, [](int k) {
                     return "0 0 0 1 " + std::to_string(k - 1) + " 1 2 35 1 ";
                   });
                 },
                 1, 1},
        FileCase{"ThreeBlocks", TB " ** " P7 " ** " KK " ",
                 [] {
                   return Numbered(
                       1, 34, [](int k) { return "0 0 1 1 " + std::to_string(k) + " 1 2 35 1 "; });
                 },
                 1, 1},
        FileCase{"FourCardsThreeGaps", kFour,
                 [] {
                   // The rightmost movable card changes fastest. The first card has 33 places, and
                   // the second has 33, 32, ... 1 left to it, 561 in all.
                   std::vector<std::string> v;
                   for (int s1 = 1; s1 <= 33; ++s1)
                     for (int s2 = s1 + 1; s2 <= 34; ++s2)
                       v.push_back("0 0 1 1 " + std::to_string(s1) + " 1 2 " + std::to_string(s2) +
                                   " 1 3 35 1 ");
                   return v;
                 },
                 1, 1},
        // Adjacent gaps: the empty block keeps its packed start, the rest is the one-gap task.
        FileCase{"AdjacentGaps", TB " ** ** " P7 " ",
                 [] { return std::vector<std::string>{"0 0 1 1 1 0 2 35 1 "}; }, 1, 0},
        FileCase{"AdjacentGapsBeforeAMovableCard", "** ** " TB " ** ",
                 [] {
                   return Numbered(1, 36, [](int k) {
                     return "0 0 0 1 0 0 2 " + std::to_string(k - 1) + " 1 3 1 0 ";
                   });
                 },
                 35, 35}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LayoutsTest, DrawnLineGivesTheTargets) {
  Build(kFour);
  layouts.ReadVariant(34);  // «0 0 1 1 2 1 2 3 1 3 35 1 »
  EXPECT_EQ(layouts.ChosenVariant(), 34);
  EXPECT_EQ(Targets(), (std::vector<int>{0, 2, 3, 35}));

  // A block of two cards moves as one: it starts at 2 to 33, which makes 32 lines, and its second
  // card gets the target start + 1.
  Build(TB " " P7 " ** " KK " 6? ** " QP " ");
  EXPECT_EQ(layouts.VariantCount(), 32);
  layouts.ReadVariant(1);
  EXPECT_EQ(Targets(), (std::vector<int>{0, 1, 2, 3, 35}));
  layouts.ReadVariant(32);
  EXPECT_EQ(Targets(), (std::vector<int>{0, 1, 33, 34, 35}));
}

TEST_F(LayoutsTest, ThirtySixSlotsGetTargetsInTaskOrder) {
  Build(Cards(36));
  // With no gap there is one layout, and the build's own draw has already set the targets.
  std::vector<int> expected(36);
  for (int k = 0; k < 36; ++k) expected[k] = k;
  EXPECT_EQ(Targets(), expected);
}

// With 36 places and 2000 even draws, the chance of missing any one place is negligible. Line k
// has the card at k - 1, which ties each target to the line drawn.
TEST_F(LayoutsTest, EveryPositionCanBeDrawn) {
  Build("** " TB " ** ");
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    layouts.PickVariant(random);
    ASSERT_EQ(Targets()[0], layouts.ChosenVariant() - 1);
    seen.insert(Targets()[0]);
  }
  EXPECT_EQ(seen.size(), 36u);
}

// A task without cards still has one layout, so a draw must succeed and leave an empty list of
// cards.
TEST_F(LayoutsTest, GapsAloneStillDrawALine) {
  Build("** ** ");
  EXPECT_EQ(layouts.VariantCount(), 1);
  EXPECT_NO_THROW(layouts.PickVariant(random));
  EXPECT_EQ(layouts.ChosenVariant(), 1);
  EXPECT_TRUE(layouts.TaskCards().empty());
}

TEST_F(LayoutsTest, DrawSkipsAtMostOneIndexStrideOfLines) {
  Build(kSeven);
  ASSERT_EQ(layouts.VariantCount(), 278256);
  const auto lines = Lines(FileText());
  ASSERT_EQ(lines.size(), 278256u);
  for (int line : {1, 1024, 1025, 2048, 139128, 278255, 278256}) {
    layouts.ReadVariant(line);
    EXPECT_LE(layouts.LastSkippedLines(), 1023);
    const auto triples = ParseLayoutLine(lines[line - 1]);
    ASSERT_TRUE(triples);
    // The target of a card is the start of its block plus its offset within the block, checked
    // here against the text of the same line.
    for (const TaskCard& row : layouts.TaskCards())
      EXPECT_EQ(row.target, (*triples)[row.block].start + row.offset) << "line " << line;
  }
}

// Random tasks without adjacent gaps: every line distinct, in task order, inside the chain.
TEST_F(LayoutsTest, RandomTasksGiveEveryPlacementOnce) {
  // Kept apart from the fixture's `random`, so that the tasks chosen do not depend on how many
  // numbers the builds draw.
  Random pick(99);
  const NotationTables& en = TablesFor(Notation::En);
  for (int round = 0; round < 60; ++round) {
    const int gaps = 1 + static_cast<int>(pick.Draw(4));
    std::string task;
    bool lastWasGap = false;
    int cards = 0;
    const bool leadingGap = pick.Draw(2) == 1;
    if (leadingGap) {
      task += "** ";
      lastWasGap = true;
    }
    for (int g = leadingGap ? 1 : 0; g < gaps || !lastWasGap;) {
      // A gap may follow a card but never another gap, so each layout has a line of its own with
      // no empty block in the middle.
      if (!lastWasGap && g < gaps && pick.Draw(3) == 0) {
        task += "** ";
        lastWasGap = true;
        ++g;
        continue;
      }
      // At twenty cards no more are added: a gap closes the task if the last item was a card.
      if (cards >= 20) {
        if (lastWasGap) break;
        task += "** ";
        lastWasGap = true;
        ++g;
        continue;
      }
      // The card number counts up with `cards`; a repeated card would make the build refuse the
      // task.
      AppendCode(task, en.Code(static_cast<Card>(cards)));  // distinct cards
      task += ' ';
      ++cards;
      lastWasGap = false;
      if (g == gaps && pick.Draw(2) == 0) break;
    }
    const TaskAnalysis a = AnalyseTask(task);
    const auto count = CountLayouts(a);
    ASSERT_TRUE(count);
    // Each line is parsed and checked singly, so tasks with very many lines are passed over.
    if (*count > 60000) continue;
    layouts.BuildVariants(task, en, progress, random);
    const auto lines = Lines(FileText());
    ASSERT_EQ(lines.size(), *count) << task;
    std::set<std::string> distinct(lines.begin(), lines.end());
    // As many lines as there are layouts, all different and, by the loop below, all fitting the
    // task: together this means that no placement is missing.
    EXPECT_EQ(distinct.size(), lines.size()) << task;
    for (const std::string& line : lines) {
      const auto triples = ParseLayoutLine(line);
      ASSERT_TRUE(triples) << line;
      EXPECT_NO_THROW(CheckLayoutFits(*triples, a, "variants", line)) << task;
      // The first block starts at 0 even when it is empty, as it is before a leading gap.
      EXPECT_EQ((*triples)[0].start, 0);
      if (a.BlockMaxOffset[a.MaxBlock] >= 0) {
        EXPECT_EQ((*triples)[a.MaxBlock].start + (*triples)[a.MaxBlock].length, 36) << line;
      }
    }
  }
}

TEST_F(LayoutsTest, RefusedTaskTouchesNoFile) {
  // The same card twice, and below it one card more than the chain has places. Both are refused
  // before leave to write is asked, hence the empty call string.
  EXPECT_THROW(Build(TB " ** " TB " "), TaskRefused);
  EXPECT_THROW(Build(Cards(37) + "** "), TaskRefused);
  EXPECT_FALSE(std::filesystem::exists(dir / "variants"));
  EXPECT_FALSE(layouts.VariantsReady());
  EXPECT_EQ(progress.calls, "");
}

// The gap lacks its closing blank. Unlike a refused task this does not throw: the build just
// leaves nothing ready.
TEST_F(LayoutsTest, ShortTextIsNoTask) {
  Build("**");
  EXPECT_FALSE(std::filesystem::exists(dir / "variants"));
  EXPECT_FALSE(layouts.VariantsReady());
  EXPECT_EQ(progress.calls, "");
}

TEST_F(LayoutsTest, DirectoryInPlaceOfTheFileIsAnError) {
  std::filesystem::create_directory(dir / "variants");
  // Caught by hand because the message is checked too: it must name the path and say that a
  // directory is in the way.
  try {
    Build("** " TB " ** ");
    FAIL() << "built into a directory";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("variants"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("directory"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(layouts.VariantsReady());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "variants"));
  // Once the cause is gone the next build works.
  std::filesystem::remove(dir / "variants");
  // The same object is used again, so a failed build must leave it able to build.
  Build("** " TB " ** ");
  EXPECT_TRUE(layouts.VariantsReady());
}

TEST_F(LayoutsTest, WriteErrorRemovesTheHalfWrittenFile) {
  // By default this signal ends the process when a file grows past the limit; ignored, it lets the
  // write fail with an error instead.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Lowers just the soft limit, which a process may raise again up to the unchanged hard limit.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  try {
    Build(kFour);  // about 15 KB
    FAIL() << "the write did not fail";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("variants\": cannot be written"), std::string::npos)
        << e.what();
  }
  // The limit holds for the whole process and has to be lifted before the second build, which
  // writes the same 15 KB.
  setrlimit(RLIMIT_FSIZE, &old);
  // The display is closed even though the write failed.
  EXPECT_EQ(progress.calls, "ask show range close ");
  EXPECT_FALSE(std::filesystem::exists(dir / "variants"));
  EXPECT_FALSE(layouts.VariantsReady());
  Build(kFour);
  EXPECT_EQ(layouts.VariantCount(), 561);
}

// Seven single cards between gaps: 278,256 lines, about 13 MB.
TEST_F(LayoutsTest, LargeBuildReportsItsLinesSteadily) {
  Build(kSeven);
  EXPECT_EQ(layouts.VariantCount(), 278256);
  ExpectSteadyReports(progress, 278256);
  const std::uint64_t bytes = FileText().size();
  EXPECT_GE(progress.askedBytes, bytes);
  // A closer bound than the tenth allowed for the small files: at most a twentieth above the real
  // size.
  EXPECT_LE(progress.askedBytes, bytes + bytes / 20);
}

TEST_F(LayoutsTest, DeclinedBuildWritesNothing) {
  progress.allow = false;
  EXPECT_THROW(Build(kSeven), BuildCancelled);
  // Declining comes before the display opens, so there is no "show" and no "close" either.
  EXPECT_EQ(progress.calls, "ask ");
  EXPECT_EQ(progress.askedLines, 278256u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  EXPECT_FALSE(layouts.VariantsReady());
}

// A cancel is seen at the next report; the half-written file goes and the file of the last
// whole build stays as it was, though stale.
TEST_F(LayoutsTest, CancelledBuildRemovesItsFileAndKeepsTheLastOne) {
  Build(kFour);
  const std::string before = FileText();
  // Removes the record of the first build, so that the calls and reports checked below belong to
  // the cancelled one.
  progress.reports.clear();
  progress.calls.clear();
  progress.cancelAt = 5000;
  EXPECT_THROW(Build(kSeven), BuildCancelled);
  EXPECT_EQ(progress.calls, "ask show range close ");
  ASSERT_FALSE(progress.reports.empty());
  EXPECT_GE(progress.reports.back().first, 5000u);
  // Reports are at most 278256 / 400 = 695 lines apart, so the first one at or past 5000 comes by
  // 5695.
  EXPECT_LE(progress.reports.back().first, 5000u + 278256 / 400);
  EXPECT_EQ(FileText(), before);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(e.path().filename().string());
  // The old file is the sole entry, so the cancelled build has left no partial file under another
  // name.
  EXPECT_EQ(names, std::vector<std::string>{"variants"});
  // The file on disk belongs to the earlier task, so no draw may be offered from it.
  EXPECT_FALSE(layouts.VariantsReady());
  progress.cancelAt = UINT64_MAX;
  Build(kSeven);
  EXPECT_EQ(layouts.VariantCount(), 278256);
}

// A file whose text is not made of layout lines is not taken for a scratch file: the build fails
// rather than overwrite it, and RemoveFile leaves it, also when called on an object that has built
// nothing.
TEST_F(LayoutsTest, UsersOwnFileIsLeftAlone) {
  testing::WriteFile(dir / "variants", "my notes\r\n");
  EXPECT_THROW(Build("** "), IoError);
  EXPECT_EQ(FileText(), "my notes\r\n");
  Layouts other(dir / "variants");
  other.RemoveFile();
  EXPECT_EQ(FileText(), "my notes\r\n");
}

// The counterpart of the test above: a file of layout lines, or an empty one, counts as left over
// and may be replaced.
TEST_F(LayoutsTest, ScratchFileOfAnEarlierRunIsReplacedAndRemoved) {
  for (const char* old : {"0 0 1 1 5 1 2 35 1 \r\n0 0 1 1 6 1 2 35 1 \r\n", ""}) {
    testing::WriteFile(dir / "variants", old);
    Build("** ");
    EXPECT_EQ(FileText(), "0 0 0 1 0 0 \r\n");
    layouts.RemoveFile();
    EXPECT_FALSE(std::filesystem::exists(dir / "variants"));
  }
}

// std::filesystem::remove deletes an empty directory as well, so RemoveFile has to look at what is
// there and not go by the name alone.
TEST_F(LayoutsTest, RemovalSparesADirectoryPutInItsPlace) {
  Build("** ");
  std::filesystem::remove(dir / "variants");
  std::filesystem::create_directory(dir / "variants");
  layouts.RemoveFile();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "variants"));
}

TEST_F(LayoutsTest, FileRemovedBeforeTheDrawIsAnError) {
  Build("** " TB " ** ");
  // A draw that fails must leave the targets of the last good one in place.
  const auto before = Targets();
  std::filesystem::remove(dir / "variants");
  try {
    layouts.PickVariant(random);
    FAIL() << "drew from a missing file";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("variants\": cannot be opened"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Targets(), before);
}

struct MalformedLine {
  const char* name;
  const char* text;
};

class MalformedLineTest : public LayoutsTest,
                          public ::testing::WithParamInterface<MalformedLine> {};

TEST_P(MalformedLineTest, IsAnErrorAndKeepsTheTargets) {
  Build("** " TB " ** ");
  layouts.ReadVariant(5);
  testing::WriteFile(dir / "variants", GetParam().text);
  EXPECT_THROW(layouts.ReadVariant(1), IoError);
  EXPECT_EQ(Targets(), (std::vector<int>{4}));
}

// Most cases spoil one thing in the good line "0 0 0 1 5 1 2 1 0 ". Start 36 is one past the last
// place, and length 2 disagrees with the one card of the block. The last two have a line without
// triples and a file without a line.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedLineTest,
    ::testing::Values(MalformedLine{"NotANumber", "0 0 0 1 x 1 2 1 0 \r\n"},
                      MalformedLine{"WrongBlockNumber", "0 0 0 2 5 1 2 1 0 \r\n"},
                      MalformedLine{"CardOutsideTheChain", "0 0 0 1 36 1 2 1 0 \r\n"},
                      MalformedLine{"ABlockMissing", "0 0 0 1 5 1 \r\n"},
                      MalformedLine{"ABlockTooMany", "0 0 0 1 5 1 2 1 0 3 1 0 \r\n"},
                      MalformedLine{"WrongLength", "0 0 0 1 5 2 2 1 0 \r\n"},
                      MalformedLine{"ASign", "0 0 0 1 -5 1 2 1 0 \r\n"},
                      MalformedLine{"ATripleCutShort", "0 0 0 1 5 1 2 1\r\n"},
                      MalformedLine{"EmptyLine", "\r\n"}, MalformedLine{"NoLineAtAll", ""}),
    [](const auto& p) { return std::string(p.param.name); });  // no line at all

}  // namespace
}  // namespace velkor
