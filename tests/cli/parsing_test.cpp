// The command line is read as GNU tools read theirs: options and operands in any order, "--"
// ends the options, a flag takes no value, every word is used or refused, and a message names
// what is wrong in the user's own words and where the help is.
#include <gtest/gtest.h>

#include "tests/cli/cli_support.h"

namespace velkor {
namespace {

struct ParseCase {
  const char* name;  // the rule, then the case
  std::vector<std::string> args;
  int status;
  const char* err;  // the whole of standard error; for status 0, "" (the summary is not compared)
};

// A search that ends at once and prints nothing, with the words of the case.
std::vector<std::string> Quick(std::vector<std::string> words) {
  for (const char* w : {"--steps", "1", "--threads", "1", "--print", "none"}) words.emplace_back(w);
  return words;
}

class ParsingTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsingTest, FollowsTheRule) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const ParseCase& c = GetParam();
  const testing::CliRun r = cli.Run(c.args);
  EXPECT_EQ(r.status, c.status) << r.err;
  if (c.status == 0) {
    EXPECT_EQ(r.err.find("velkor-cli:"), std::string::npos) << r.err;
  } else {
    EXPECT_EQ(r.err, std::string("velkor-cli: ") + c.err + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "a file was written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ParsingTest,
    ::testing::Values(
        // Options and operands in any order; a value is the next word whatever it looks like.
        ParseCase{"AnyOrderOptionsFirst", Quick({"search", "--lf", "8", "** "}), 0, ""},
        ParseCase{"AnyOrderValueWithEquals", Quick({"search", "--lf=8", "** "}), 0, ""},
        ParseCase{"AnyOrderDashValueIsTheOptionsValue",
                  {"search", "** ", "--seed", "-1"},
                  2,
                  "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615; see "
                  "velkor-cli search --help"},
        // "--" ends the options.
        ParseCase{"DoubleDashBeforeTheTask",
                  {"search", "--steps", "1", "--threads", "1", "--print", "none", "--", "** "},
                  0,
                  ""},
        ParseCase{"DoubleDashOptionAfterIsAnOperand",
                  {"search", "--", "** ", "--steps", "1"},
                  2,
                  "unexpected argument \"--steps\" for search; see velkor-cli search --help"},
        ParseCase{"DoubleDashDashWordIsATask",
                  {"variants", "--", "-x"},
                  2,
                  "slot 1 \"-x \" is no card, wildcard or gap"},
        ParseCase{
            "DoubleDashFoldCards", {"fold", "--", std::string(testing::kExampleChain)}, 0, ""},
        // A flag takes no value.
        ParseCase{
            "FlagAllNo",
            {"search", "** ", "--all=no"},
            2,
            "option --all takes no value, but was given \"no\"; see velkor-cli search --help"},
        ParseCase{"FlagAllYes",
                  {"search", "** ", "--all=yes"},
                  2,
                  "option --all takes no value, but was given \"yes\"; see velkor-cli search "
                  "--help"},
        ParseCase{"FlagNoClearZero",
                  {"search", "** ", "--no-clear=0"},
                  2,
                  "option --no-clear takes no value, but was given \"0\"; see velkor-cli search "
                  "--help"},
        ParseCase{"FlagCheckEmpty",
                  {"fold", "--check=", "x"},
                  2,
                  "option --check takes no value, but was given \"\"; see velkor-cli fold --help"},
        // Every word is used or refused.
        ParseCase{"ExtraVersion",
                  {"--version", "extra"},
                  2,
                  "unexpected argument \"extra\" after --version; see velkor-cli --help"},
        ParseCase{"ExtraHelp",
                  {"--help", "extra"},
                  2,
                  "unexpected argument \"extra\" after --help; see velkor-cli --help"},
        ParseCase{"ExtraBeforeTheTask",
                  {"count", "** ", "6? ", "--defs", "En"},
                  2,
                  "unexpected argument \"6? \" for count; see velkor-cli count --help"},
        ParseCase{"ExtraBetweenOptions",
                  {"search", "--steps", "1", "** ", "more", "--threads", "1"},
                  2,
                  "unexpected argument \"more\" for search; see velkor-cli search --help"},
        ParseCase{"ExtraUnknownShortOption",
                  {"search", "** ", "-x"},
                  2,
                  "unknown option \"-x\" for search; see velkor-cli search --help"},
        ParseCase{"ExtraOptionWithoutValue",
                  {"search", "** ", "--steps"},
                  2,
                  "option --steps needs a value; see velkor-cli search --help"},
        // The placeholder as written.
        ParseCase{
            "PlaceholderTask", {"search"}, 2, "TASK is required; see velkor-cli search --help"},
        ParseCase{"PlaceholderTaskOfCount",
                  {"count", "--defs", "En"},
                  2,
                  "TASK is required; see velkor-cli count --help"},
        ParseCase{"PlaceholderCard", {"fold"}, 2, "CARD is required; see velkor-cli fold --help"},
        // The whole bad value is quoted.
        ParseCase{"WholeValuePartZeros",
                  {"search", "** ", "--gm", "Full", "--part", "0/0"},
                  2,
                  "--part: \"0/0\" is not I/N with whole numbers 1 <= I <= N <= 4096; see "
                  "velkor-cli search --help"},
        ParseCase{"WholeValuePartLetters",
                  {"search", "** ", "--gm", "Full", "--part", "a/b"},
                  2,
                  "--part: \"a/b\" is not I/N with whole numbers 1 <= I <= N <= 4096; see "
                  "velkor-cli search --help"},
        ParseCase{"WholeValuePartTwoSlashes",
                  {"search", "** ", "--gm", "Full", "--part", "1/3/4"},
                  2,
                  "--part: \"1/3/4\" is not of the form I/N; see velkor-cli search --help"},
        // Below 1 where that has no sense, with the range.
        ParseCase{"RangeClearAtNegative",
                  {"search", "** ", "--clear-at", "-1"},
                  2,
                  "--clear-at: \"-1\" is not a whole number from 1 to 2147483647; see velkor-cli "
                  "search --help"},
        ParseCase{"RangeClearAtZero",
                  {"search", "** ", "--clear-at=0"},
                  2,
                  "--clear-at: \"0\" is not a whole number from 1 to 2147483647; see velkor-cli "
                  "search --help"},
        ParseCase{"RangeThreadsNegative",
                  {"search", "** ", "--threads", "-2"},
                  2,
                  "--threads: \"-2\" is not a whole number from 1 to 256; see velkor-cli search "
                  "--help"},
        ParseCase{"RangeStepsZero",
                  {"search", "** ", "--steps", "0"},
                  2,
                  "--steps: \"0\" is not a whole number from 1 to 9223372036854775807; see "
                  "velkor-cli search --help"},
        // The slot that cannot be filled is named, not a card after it.
        ParseCase{"SlotWildcardBeforeItsCards",
                  {"count", "6? ** 6s 6d 6c 6h "},
                  2,
                  "the task is refused: no deal can fit the task: no card is left for \"6?\" "
                  "(task card 1) once the other task cards have theirs"},
        ParseCase{"SlotFifthWildcard",
                  {"count", "6? 6? ** 6? 6? 6? "},
                  2,
                  "the task is refused: no deal can fit the task: no card is left for \"6?\" "
                  "(task card 5) once the other task cards have theirs"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
