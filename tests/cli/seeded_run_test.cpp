// Seeded single-thread searches written out: the cheap signature of the whole chain from the
// random source through the layouts, the deal, the fold and the lines. A change of any of them
// shows here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_support.h"

namespace velkor {
namespace {

// Runs the search command with a fixed template, seed and thread count, and compares its whole
// standard output with text stored in a table. The rows at the bottom pair extra options with the
// expected bytes, and the single parameterized test joins the shared arguments and the row's own,
// runs them in a fresh working folder and checks status and output. Rows share nothing at run
// time, so they can run in any order or alone. An intended change to the dealing or the line
// format means new expected text in the rows it touches.
struct SeededRun {
  // Becomes the suffix of the test's name, so it must be unique in the table and keep to letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  std::vector<std::string> args;
  // The complete standard output, final line feed included; a difference in spacing or in one
  // Cyrillic byte fails the row.
  const char* out;
};

class SeededRunTest : public ::testing::TestWithParam<SeededRun> {};

TEST_P(SeededRunTest, PrintsTheWrittenOutLines) {
  const SeededRun& run = GetParam();
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  // One thread leaves no scheduling that could reorder the results, and the fixed seed makes the
  // random draws repeat. The stored layouts show the template at work: they begin with Тб and end
  // in a card of suit п.
  std::vector<std::string> args{"search", "Тб ** 7? ** ?п ", "--seed", "1", "--threads", "1"};
  // The row's options come after the shared ones, so the seed and template stay the same for the
  // whole table.
  args.insert(args.end(), run.args.begin(), run.args.end());
  const testing::CliRun r = cli.Run(args);
  // Not an ASSERT, so a failed run still goes on to show how its output differs, next to the error
  // text.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, run.out);
}

// The stored lines can be checked by hand. In the first row, layout 1 has 17 groups of 5, 1, 2, 4
// and so on cards, which gives F(17): 5:1:2:4, and the sizes add up to 36. Дб-6п are the last two
// cards of the chain, and EFL=5 is the largest number in the parentheses. Rows with "filtered"
// store fold lines without layouts, and these keep the number of their result: of ten results in
// the second row just number 9 is printed, so the gaps in numbering are expected.
INSTANTIATE_TEST_SUITE_P(
    Seed1, SeededRunTest,
    ::testing::Values(
        // The default deal, from the last position down.
        SeededRun{"OneLayoutEveryLine",
                  {"--results", "4", "--print", "all", "--lf", "12"},
                  "1. <ТбВпXк7к8к><9к><XчВк><9п8чДчТч><Кч><Тп><9ч><8бВч><Кб><Тк7ч9б6бКкXб><7пВб>"
                  "<Дп><ДкXп><6к><8п><Кп7б6чДб><6п>\n"
                  "1. Дб-6п  //  EFL=5  [nnn]  F(17): 5:1:2:4:1:1:1:2:1:6:2:1:2:1:1:4:1  //  "
                  "(1,1,3,1,1,3,2,1,2,5,3,1,2,1,1,1,5)\n"
                  "2. <ТбКб7к7пДк><7б><Xч6б><Кч><Вк9ч><9бДч><Xк8кВбТчДб><Кк9к8бТк><Вч8чXб7ч><Xп>"
                  "<ВпДп><9п><6чТп><6п><Кп><6к><8п>\n"
                  "2. 6к-8п  //  EFL=9  [nnn]  F(17): 5:1:2:1:2:2:5:4:4:1:2:1:2:1:1:1:1  //  "
                  "(1,3,1,1,2,2,1,9,3,1,1,1,4,1,1,1,1)\n"
                  "3. <Тб6чДк7пКк><ТкXк><6п8бXч7б><КпXпДб8чXб><Тч><7ч9ч><ТпКч><Вп><ВбВч><Кб><9б6б>"
                  "<Дч7к8п6к><8к><9к><9пВк><Дп>\n"
                  "3. Вк-Дп  //  EFL=5  [nnn]  F(16): 5:2:4:5:1:2:2:1:2:1:2:4:1:1:2:1  //  "
                  "(1,1,5,2,4,1,4,1,3,1,1,1,3,1,3,2)\n"
                  "4. <ТбXпКч7чТч><7б><6ч><9пXбВб9б><Тк6кКк><7п7к><Кп><Кб9кXчXк><ДкДч8к><Дб><8б>"
                  "<6б><8ч><ВпТп9чВкДп8пВч6п>\n"
                  "4. Вч-6п  //  EFL=9  [nnn]  F(14): 5:1:1:4:3:2:1:4:3:1:1:1:1:8  //  "
                  "(1,2,1,3,1,2,1,1,3,3,4,1,2,9)\n"},
        SeededRun{"ALayoutPerStepFiltered",
                  {"--results", "10", "--print", "filtered", "--lf", "12", "--rv", "Many"},
                  "9. Кб-Дп  //  EFL=9  [YYn]  F(12): 6:4:1:4:1:2:4:3:2:1:6:2  //  "
                  "(1,2,1,3,2,2,1,1,3,6,3,9)\n"},
        // The uniform shuffle, the default of earlier versions: the same lines as then.
        SeededRun{"UniformOneLayoutEveryLine",
                  {"--results", "4", "--print", "all", "--lf", "12", "--shuffle", "uniform"},
                  "1. <Тб9ч6ч7бКбДпXч9б6бТчXпДч><Вк8к6пXб7к8чТк><Кч><ВбКк><8б><ВчКпДб9п><ВпТп>"
                  "<7чXк6к9к><7пДк><8п>\n"
                  "1. Дк-8п  //  EFL=14  [nnn]  F(10): 12:7:1:2:1:4:2:4:2:1  //  "
                  "(1,1,1,14,1,2,2,1,10,1)\n"
                  "2. <ТбВбXч7ч6пКкТп><Дч9чТч><Кп8к7кВчДк><6бДб><7п9б><7б><XкXб><КбТкВпКч9к6ч>"
                  "<Xп8ч><6к8б><9пДпВк8п>\n"
                  "2. Вк-8п  //  EFL=7  [nnn]  F(11): 7:3:5:2:2:1:2:6:2:2:4  //  "
                  "(1,4,6,1,3,2,2,2,2,4,7)\n"
                  "3. <ТбКкXб><7пТкДч7к><7бДк><КчДп><8п9п><8б><9б><6чТпXч><6б9кКб><ДбВч9чВп><7ч>"
                  "<Вб><Тч><6к6пВк><Кп><8к><Xк8ч><Xп>\n"
                  "3. 8ч-Xп  //  EFL=5  [nnn]  F(18): 3:4:2:2:2:1:1:3:3:4:1:1:1:3:1:1:2:1  //  "
                  "(1,2,4,1,1,1,2,1,1,1,1,5,1,1,5,1,1,4)\n"
                  "4. <ТбДб8ч7б><Xп8кКбДч8б><Дп><6ч7кВпКк><9к6к><Xч6б><Вч><Xб><7ч><Вб><Дк7пВк><Тп>"
                  "<КпXкКч><8п9ч><9бТч><9п><Тк><6п>\n"
                  "4. Тк-6п  //  EFL=4  [nnn]  F(18): 4:5:1:4:2:2:1:1:1:1:3:1:3:2:2:1:1:1  //  "
                  "(2,2,4,2,1,1,1,3,2,1,4,1,2,2,1,2,2,1)\n"},
        SeededRun{"UniformALayoutPerStepFiltered",
                  {"--results", "10", "--print", "filtered", "--lf", "12", "--rv", "Many",
                   "--shuffle", "uniform"},
                  "9. 6ч-7п  //  EFL=8  [nnn]  F(12): 3:4:6:3:5:2:4:1:3:1:1:3  //  "
                  "(1,1,1,1,1,5,8,7,2,1,1,5)\n"
                  "10. 7ч-Xп  //  EFL=6  [nnn]  F(11): 5:4:2:3:2:6:4:2:6:1:1  //  "
                  "(1,2,3,6,2,3,6,1,4,5,1)\n"},
        // The window's 1000 swaps.
        SeededRun{
            "SwapsOneLayoutEveryLine",
            {"--results", "4", "--print", "all", "--lf", "12", "--shuffle", "swaps"},
            "1. <Тб9кКк7п6к><6п><Кч7чДч><КбТп6чДб7бТкXп6бВк8б><XчДпВч><ВбТч><9ч8ч><7кДкВп8к>"
            "<9п><Xк><9б><8пXб><Кп>\n"
            "1. Xб-Кп  //  EFL=12  [nnn]  F(13): 5:1:3:10:3:2:2:4:1:1:1:2:1  //  "
            "(2,1,1,2,1,12,1,6,2,1,2,2,1)\n"
            "2. <Тб7п8ч7б><6б7к><Кп8пКк><ТкТчXч8бКбТп9б><9п><6к9к><XбВбВпXпКчДб7ч><8кXк6пВк>"
            "<9чДк><Вч><Дч><6ч><Дп>\n"
            "2. 6ч-Дп  //  EFL=6  [nnn]  F(13): 4:2:3:7:1:2:7:4:2:1:1:1:1  //  "
            "(2,1,3,4,1,3,1,2,6,6,2,2,1)\n"
            "3. <Тб9бТч><7чКк9ч><7бВкДкДч6б8б6ч><9пВбВчКчXч><Дб8ч><Кб><Xп8п6к6п><Xб7к8кXк>"
            "<7пДп9кВп><ТпТкКп>\n"
            "3. Тк-Кп  //  EFL=11  [nnn]  F(10): 3:3:7:5:2:1:4:4:4:3  //  (1,3,2,1,6,1,2,3,11,4)\n"
            "4. <Тб8б6б><7б><ТкКкВбXб8кВчВк><XпТпДкКб6чКч><9бДч><9к><Кп7ч6кВпТчXкXч><7к><8ч>"
            "<Дб9ч><Дп><8п9п><7п><6п>\n"
            "4. 7п-6п  //  EFL=9  [nnn]  F(14): 3:1:7:6:2:1:7:1:1:2:1:2:1:1  //  "
            "(1,1,2,1,3,1,4,9,3,1,1,3,2,2)\n"},
        SeededRun{"SwapsALayoutPerStepFiltered",
                  {"--results", "4", "--print", "filtered", "--lf", "12", "--rv", "Many",
                   "--shuffle", "swaps"},
                  "2. 6к-Xп  //  EFL=10  [nnn]  F(12): 5:3:1:1:2:3:8:2:3:5:1:2  //  "
                  "(1,4,2,1,1,2,1,2,10,2,1,7)\n"
                  "4. 7к-Xп  //  EFL=10  [nnn]  F(11): 10:2:1:4:1:4:5:4:2:2:1  //  "
                  "(1,5,1,1,1,1,1,5,10,1,7)\n"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velkor
