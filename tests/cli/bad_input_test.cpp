/*
 * Runs velkor-cli on command lines it must refuse and checks the refusal from outside: exit
 * status, standard error, standard output and the files left behind. Small builders turn a card
 * string or a few extra search options into an argument list, and a table of named cases feeds one
 * parameterised test, which starts the program once per case. A separate test pins the wording for
 * "-" given beside cards. The scratch working directory has to exist before the child starts,
 * because the child inherits it and any log it wrote would appear there.
 */
#include <gtest/gtest.h>

#include "tests/cli/cli_support.h"

namespace velkor {
namespace {

using testing::Utf8Ru;

// The name becomes the last part of the test's name; args leave out the program, which Cli puts in
// front.
struct BadInput {
  const char* name;
  std::vector<std::string> args;
};

// Splits at single spaces, so that each card becomes an argument of its own, as a shell would pass
// it: "6s 7s" gives fold, 6s, 7s. Two spaces in a row would give an empty argument; one at the end
// adds nothing.
std::vector<std::string> Fold(std::string cards) {
  std::vector<std::string> args{"fold"};
  for (std::size_t i = 0; i < cards.size();) {
    const std::size_t end = cards.find(' ', i);
    // For the last card end is npos; the length is then larger than what is left, and substr cuts
    // it at the end of the text.
    args.push_back(cards.substr(i, end - i));
    if (end == std::string::npos) break;
    i = end + 1;
  }
  return args;
}

// 36 two-character cards with 35 spaces between them take 72 + 35 = 107 characters. The cases
// below cut by the same sum: 104 characters are 35 cards, 105 are 35 cards and a space ready for
// another last card, and substr(3) drops the first card with its space.
std::string Example() {
  return std::string(testing::kExampleChain.substr(0, 107));
}

// A complete small search with the options under test put last: {"--lf", "8x"} gives search "** "
// --steps 1 --threads 1 --lf 8x. The single step keeps the run short should the program accept a
// bad value.
std::vector<std::string> Search(std::vector<std::string> more) {
  std::vector<std::string> args{"search", "** ", "--steps", "1", "--threads", "1"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Has no state: the directory and the runner are locals of the test body, so each case starts with
// empty ones.
class BadInputTest : public ::testing::TestWithParam<BadInput> {};

// Refused with exit status 2 and a message, before any file is touched.
TEST_P(BadInputTest, ExitsWithStatusTwoAndAMessageTouchingNoFile) {
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  const testing::CliRun r = cli.Run(GetParam().args);
  EXPECT_EQ(r.status, 2) << r.err;
  // Searching backwards from position 0 can match at the start alone, so this tests a prefix.
  EXPECT_EQ(r.err.rfind("velkor-cli: ", 0), 0u) << r.err;
  // The prefix takes 12 characters; more than 20 means that some words follow it.
  EXPECT_GT(r.err.size(), 20u) << r.err;
  // The first line end must be the last character, which rules out a second line and a missing
  // end. For an empty text both sides would be npos, and the checks above fail instead.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  EXPECT_EQ(r.out, "");
  // The child's captured output lies in another directory, so anything found here was made by the
  // program itself.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "a file was written";
  EXPECT_TRUE(std::filesystem::is_empty(cli.TmpDir())) << "a temporary file was left";
}

// "-" beside cards is a slip of the hand, not a card: the message says what "-" does.
TEST(FoldStandardInput, StandsAloneAndTheMessageSaysSo) {
  // Both orders are tried, with "-" before the card and after it, the second time behind an option
  // too.
  testing::ScratchWorkDir dir;
  testing::Cli cli;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"fold", "-", "6s"}, {"fold", "--steps", "6s", "-"}}) {
    const testing::CliRun r = cli.Run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("- reads the chains from standard input and stands alone"),
              std::string::npos)
        << r.err;
  }
}

// Numeric cases sit just past a limit where there is one: 2147483648 is 2^31, 9223372036854775808
// is 2^63 and 18446744073709551616 is 2^64. Negative values are joined with "=", so that the minus
// sign belongs to the value. Five "6?" ask for five sixes where the four suits give four.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BadInputTest,
    ::testing::Values(
        BadInput{"NoCommand", {}}, BadInput{"UnknownCommand", {"fly"}},
        BadInput{"UnknownOption", {"--speed"}},
        // fold
        BadInput{"FoldWithoutCards", {"fold"}},
        BadInput{"Fold35Cards", Fold(Example().substr(0, 104))},
        BadInput{"Fold37Cards", Fold(Example() + " 6s")},
        BadInput{"FoldCardTwice", Fold(Example().substr(0, 105) + "Xd")},
        BadInput{"FoldMixedNotations", Fold(Utf8Ru(Example().substr(0, 105)) + "Xs")},
        BadInput{"FoldNotACard", Fold("1s " + Example().substr(3))},
        BadInput{"FoldWildcard", Fold("?s " + Example().substr(3))},
        BadInput{"FoldThreeCharacters", Fold("Xdd " + Example().substr(3))},
        BadInput{"FoldCyrillicTen", Fold("\xD0\xA5\xD0\xB1")},  // Хб with a Cyrillic Х
        BadInput{"FoldNotUtf8", Fold("\xFF\xFE " + Example().substr(3))},
        BadInput{"FoldControlCharacters", Fold("\x1B[31m " + Example().substr(3))},
        BadInput{"FoldUnknownOption", {"fold", "-x"}},
        BadInput{"FoldStandardInputAndCards", {"fold", "-", "6s"}},
        BadInput{"FoldCardsAndStandardInput", {"fold", "6s", "-"}},
        // variants
        BadInput{"VariantsWithoutTask", {"variants"}},
        BadInput{"VariantsEmptyTask", {"variants", ""}},
        BadInput{"VariantsBlanks", {"variants", "   "}},
        BadInput{"VariantsNoGapTooShort", {"variants", Utf8Ru("Ad 7s ")}},
        BadInput{"VariantsBadCode", {"variants", "Zz ** "}},
        BadInput{"VariantsMixedNotations", {"variants", "Js ** " + Utf8Ru("Jd ")}},
        BadInput{"VariantsNoSpaces", {"variants", Utf8Ru("Ad**7s")}},
        BadInput{"VariantsOneCharacterOver", {"variants", "** *"}},
        BadInput{"VariantsCardTwice", {"variants", Utf8Ru("Ad Ad ** ")}},
        BadInput{"VariantsTooManyCards", {"variants", Example() + " 6s ** "}},
        BadInput{"VariantsWildcardsNoDealFits", {"variants", "6? 6? 6? 6? 6? ** "}},
        BadInput{"VariantsNotUtf8", {"variants", "\xC0\xAF ** "}},
        BadInput{"VariantsTwoTasks", {"variants", "** ", "** "}},
        // search
        BadInput{"SearchWithoutTask", {"search"}},
        BadInput{"SearchIncompleteTask", {"search", Utf8Ru("Ad "), "--steps", "1"}},
        BadInput{"SearchRefusedTask", {"search", "Ad Ad ** ", "--steps", "1"}},
        BadInput{"LfNotANumber", Search({"--lf", "8x"})},
        BadInput{"LfPastThirtyTwoBits", Search({"--lf", "2147483648"})},
        BadInput{"LfWithoutValue", Search({"--lf"})}, BadInput{"EflEmpty", Search({"--efl", ""})},
        BadInput{"EflBlank", Search({"--efl", " 1"})},
        BadInput{"CsiUnknown", Search({"--csi", "4Y"})},
        BadInput{"PtKindUnknown", Search({"--pt-kind", "a ca"})},
        BadInput{"PtValueWithoutKind", Search({"--pt-value", "6s"})},
        BadInput{"PtValueAnyCard", Search({"--pt-kind", "a card", "--pt-value", "??"})},
        BadInput{"PtValueTwoCards", Search({"--pt-kind", "a card", "--pt-value", "6s7s"})},
        BadInput{"PtValueNoCard", Search({"--pt-kind", "a card", "--pt-value", "Zz"})},
        BadInput{"PtPositionNotANumber", Search({"--pt-kind", "at position", "--pt-value", "x"})},
        BadInput{"RvMisspelt", Search({"--rv", "Mnay"})},
        BadInput{"DefsUnknown", Search({"--defs", "Fr"})},
        BadInput{"PrintUnknown", Search({"--print", "some"})},
        BadInput{"ClearAtNotANumber", Search({"--clear-at", "1e5"})},
        BadInput{"ClearAtAndNoClear", Search({"--clear-at", "5", "--no-clear"})},
        BadInput{"ThreadsZero", Search({"--threads", "0"})},
        BadInput{"ThreadsNegative", Search({"--threads=-1"})},
        BadInput{"ThreadsTooMany", Search({"--threads", "100000"})},
        BadInput{"ThreadsHex", Search({"--threads", "0x4"})},
        BadInput{"StepsZero", {"search", "** ", "--steps", "0"}},
        BadInput{"StepsWord", {"search", "** ", "--steps", "ten"}},
        BadInput{"StepsPastSixtyFourBits", {"search", "** ", "--steps", "9223372036854775808"}},
        BadInput{"ResultsNegative", Search({"--results=-3"})},
        BadInput{"FilteredEmpty", Search({"--filtered", ""})},
        BadInput{"SecondsNegative", Search({"--seconds=-1"})},
        BadInput{"SecondsZero", Search({"--seconds", "0"})},
        BadInput{"SecondsNan", Search({"--seconds", "nan"})},
        BadInput{"SecondsInfinite", Search({"--seconds", "inf"})},
        BadInput{"SecondsExponent", Search({"--seconds", "1e99"})},
        BadInput{"SecondsTooMany", Search({"--seconds", "99999999999"})},
        BadInput{"SecondsTrailingDot", Search({"--seconds", "1."})},
        BadInput{"ShuffleUnknown", Search({"--shuffle", "sattolo"})},
        BadInput{"ShuffleMisspelt", Search({"--shuffle", "unifrom"})},
        BadInput{"SeedNegative", Search({"--seed=-1"})},
        BadInput{"SeedPastSixtyFourBits", Search({"--seed", "18446744073709551616"})}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velkor
