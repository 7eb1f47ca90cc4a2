/*
 * Runs the command-line program in a scratch folder and compares its exit status, output and files
 * with expected text, for the fold and variants commands and the help and version options. Each
 * test makes a ScratchWorkDir before it runs Cli, then looks in that folder for what the command
 * wrote, or checks that it stayed empty. The worked examples are held in En notation and go
 * through Utf8Ru where a test needs Ru, so one expected text serves both.
 */
#include <gtest/gtest.h>

#include "engine/version.h"
#include "tests/cli/cli_support.h"

namespace velkor {
namespace {

using testing::Utf8Ru;

// Steps three bytes at a time, two for the code and one for the separator: "Ad 7s" gives "Ad" and
// "7s". This fits only En text, so a chain is split before it is converted; in UTF-8 a Ru code is
// longer than two bytes.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i + 1 < text.size(); i += 3) words.emplace_back(text.substr(i, 2));
  return words;
}

struct FoldInput {
  const char* name;
  bool ru;
  bool oneArgument;
};

class FoldCommandTest : public ::testing::TestWithParam<FoldInput> {};

TEST_P(FoldCommandTest, PrintsTheWorkedExampleAsResultOne) {
  const FoldInput& in = GetParam();
  auto text = [&](std::string_view en) { return in.ru ? Utf8Ru(en) : std::string(en); };
  std::vector<std::string> args{"fold"};
  if (in.oneArgument) {
    args.push_back(text(testing::kExampleChain));
  } else {
    for (const std::string& w : Words(testing::kExampleChain)) args.push_back(text(w));
  }
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            text(testing::kExampleChainLine) + "\n" + text(testing::kExampleFoldLine) + "\n");
  // The expected text above is itself made by Utf8Ru, so this sets one code against literal bytes:
  // X stays one byte and the suit letter takes two.
  if (in.ru) {
    EXPECT_EQ(r.out.substr(4, 3), "X\xD0\xB1") << "Xб in UTF-8";
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

INSTANTIATE_TEST_SUITE_P(Notations, FoldCommandTest,
                         ::testing::Values(FoldInput{"EnOnePerArgument", false, false},
                                           FoldInput{"EnInOneArgument", false, true},
                                           FoldInput{"RuOnePerArgument", true, false},
                                           FoldInput{"RuInOneArgument", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FoldCommandTest, ChainThatDoesNotFoldListsEveryCard) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"fold", std::string(testing::kStillChain)});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto lines = testing::Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  // Without segments the chain line has no brackets, just the number and 36 two-byte codes run
  // together, and the fold line says F(0).
  EXPECT_EQ(lines[0],
            "1. 7sKsXh7cAd6hKcXsJd8dAs9cQcXdJs6s9dKh6cXcQs7hJhAcKd8sAhQh9s6dQd8h9hJc8c7d");
  EXPECT_EQ(lines[1].rfind("1. 7s-Ks-Xh-7c-", 0), 0u);
  EXPECT_TRUE(lines[1].ends_with("-8c-7d  //  EFL=0  [YYY]  F(0):   //  ()")) << lines[1];
}

// The take-outs follow the two lines, one a line, in the chain's own notation; a chain line of a
// log gives the same steps as its cards.
TEST(FoldCommandTest, StepsListEveryTakeOut) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  for (const bool ru : {false, true}) {
    auto text = [ru](std::string_view en) { return ru ? Utf8Ru(en) : std::string(en); };
    SCOPED_TRACE(ru ? "Ru" : "En");
    const testing::CliRun r = cli.Run({"fold", "--steps", text(testing::kExampleChain)});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = testing::Lines(r.out);
    ASSERT_EQ(lines.size(), 2u + 34u) << r.out;  // 36 cards folded down to two
    EXPECT_EQ(lines[0], text(testing::kExampleChainLine));
    EXPECT_EQ(lines[1], text(testing::kExampleFoldLine));
    // Only the cards follow the notation.
    auto step = [&](int k, std::string_view cards, const char* shared) {
      // The card taken out is the first of the three: step 1 starts "1. Qd taken out: Qd 9d 6d".
      // In the four steps checked below, the outer two cards share the named suit or rank.
      return std::to_string(k) + ". " + text(cards.substr(0, 2)) + " taken out: " + text(cards) +
             ", " + shared;
    };
    EXPECT_EQ(lines[2], step(1, "Qd 9d 6d", "same suit, segment 1"));
    EXPECT_EQ(lines[3], step(2, "9c Js 9d", "same rank, segment 1"));
    EXPECT_EQ(lines[7], step(6, "6d Jd Kd", "same suit, segment 3"));
    EXPECT_EQ(lines[35], step(34, "Xd 8h Xs", "same rank, segment 9"));
    const testing::CliRun logged = cli.Run({"fold", "--steps", text(testing::kExampleChainLine)});
    EXPECT_EQ(logged.out, r.out);
  }
  // Without a fold there is nothing to list.
  const testing::CliRun still = cli.Run({"fold", "--steps", std::string(testing::kStillChain)});
  EXPECT_EQ(testing::Lines(still.out).size(), 2u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// «Тб ** 7п ** Кк ** Тч» without its last space: 561 layouts.
TEST(VariantsCommandTest, WritesTheLayoutsFileAndPrintsTheirNumber) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"variants", Utf8Ru("Ad ** 7s ** Kc ** Ah")});
  EXPECT_EQ(r.status, 0) << r.err;
  // The four fixed cards leave 32 for three gaps, and a gap may be empty: C(34, 2) = 561 ways to
  // share them out.
  EXPECT_EQ(r.out, "561\n");
  const auto lines = testing::Lines(testing::ReadFile(dir.Path() / "variants"), "\r\n");
  ASSERT_EQ(lines.size(), 561u);
  // Each fixed block is written as index, start position and length. The outer cards stay at 0 and
  // 35 and the third card moves fastest: with the second at 1 it runs from 2 to 34, which is 33
  // lines, so lines[33] starts over with the second at 2.
  EXPECT_EQ(lines[0], "0 0 1 1 1 1 2 2 1 3 35 1 ");
  EXPECT_EQ(lines[32], "0 0 1 1 1 1 2 34 1 3 35 1 ");
  EXPECT_EQ(lines[33], "0 0 1 1 2 1 2 3 1 3 35 1 ");
  EXPECT_EQ(lines[560], "0 0 1 1 33 1 2 34 1 3 35 1 ");
}

// count is the whole standard output and file the whole content of the variants file, so the line
// ends count too: LF in the first, CR LF in the second.
struct VariantsCase {
  const char* name;
  std::string task;  // UTF-8
  const char* count;
  const char* file;
};

class VariantsTableTest : public ::testing::TestWithParam<VariantsCase> {};

TEST_P(VariantsTableTest, FileBytes) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run({"variants", GetParam().task});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, GetParam().count);
  EXPECT_EQ(testing::ReadFile(dir.Path() / "variants"), GetParam().file);
}

// A task has one block more than it has gaps, and a block at an edge may be empty. "Ad 7s ** "
// gives block 0 at 0 with length 2 and block 1 at 2 with length 0; "** Ad 7s" puts its two cards
// at 34, the end of the 36.
INSTANTIATE_TEST_SUITE_P(
    Tasks, VariantsTableTest,
    ::testing::Values(VariantsCase{"GapAlone", "**", "1\n", "0 0 0 1 0 0 \r\n"},
                      VariantsCase{"GapAtTheEnd", Utf8Ru("Ad 7s ** "), "1\n", "0 0 2 1 2 0 \r\n"},
                      VariantsCase{"GapAtTheStart", "** Ad 7s", "1\n", "0 0 0 1 34 2 \r\n"},
                      VariantsCase{"NoGap", std::string(testing::kExampleChain), "1\n",
                                   "0 0 36 \r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(VariantsCommandTest, UserFileNamedVariantsIsLeftAlone) {
  testing::ScratchWorkDir dir;
  testing::WriteFile(dir.Path() / "variants", "my notes\r\n");
  testing::Cli cli;
  // A task of one gap succeeds in an empty folder, so status 1 comes from the file already there,
  // which must be named and keep its bytes.
  const testing::CliRun r = cli.Run({"variants", "** "});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("\"variants\""), std::string::npos) << r.err;
  EXPECT_EQ(testing::ReadFile(dir.Path() / "variants"), "my notes\r\n");
}

TEST(CliTest, HelpAndVersion) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun version = cli.Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("velkor-cli ") + kVersion + "\n");
  const testing::CliRun help = cli.Run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"fold", "variants", "search"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  const testing::CliRun searchHelp = cli.Run({"search", "--help"});
  EXPECT_EQ(searchHelp.status, 0);
  for (const char* option :
       {"--lf", "--efl", "--csi", "--pt-kind", "--pt-value", "--rv", "--defs", "--all",
        "--no-filtered", "--clear-at", "--no-clear", "--steps", "--results", "--filtered",
        "--seconds", "--print", "--seed", "--threads"})
    EXPECT_NE(searchHelp.out.find(option), std::string::npos) << option;
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace velkor
