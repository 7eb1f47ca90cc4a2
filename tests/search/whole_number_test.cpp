/*
 * Checks the strict reading of whole numbers from setting texts: an optional sign, then decimal
 * digits, within 32 signed bits. Table rows cover the parser, which answers with an empty value
 * when it refuses; the last two tests cover the reader built for settings, which throws instead.
 */
#include "search/whole_number.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/search/search_support.h"
#include "tests/support/param_name.h"

namespace velkor {
namespace {

struct NumberCase {
  const char* text;
  std::optional<std::int32_t> value;
};

class WholeNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumberTest, SignAndDecimalDigitsInThirtyTwoBits) {
  EXPECT_EQ(ParseWholeNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// The limits are tried from both sides: 2147483647 is accepted and one more is refused. The
// smallest value is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
// Blanks are not trimmed, and a leading zero does not mean octal, so "007" is 7.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumberTest,
    ::testing::Values(NumberCase{"8", 8}, NumberCase{"250000", 250000}, NumberCase{"+36", 36},
                      NumberCase{"-5", -5}, NumberCase{"007", 7}, NumberCase{"-0", 0},
                      NumberCase{"2147483647", 2147483647},
                      NumberCase{"-2147483648", -2147483647 - 1},
                      NumberCase{"2147483648", std::nullopt},
                      NumberCase{"-2147483649", std::nullopt},
                      NumberCase{"99999999999999999999999", std::nullopt},
                      NumberCase{"", std::nullopt}, NumberCase{"-", std::nullopt},
                      NumberCase{"+", std::nullopt}, NumberCase{"8x", std::nullopt},
                      NumberCase{" 8", std::nullopt}, NumberCase{"8 ", std::nullopt},
                      NumberCase{"--8", std::nullopt}, NumberCase{"+-8", std::nullopt},
                      NumberCase{"0x10", std::nullopt}, NumberCase{"$10", std::nullopt},
                      NumberCase{"1e5", std::nullopt}, NumberCase{"2.5", std::nullopt},
                      NumberCase{"N/A", std::nullopt}, NumberCase{"\xD2", std::nullopt}),
    [](const auto& p) { return testing::TextName(p.param.text); });

TEST(SettingErrorTest, NamesTheLabelAndTheText) {
  testing::FakeFrontEnd fe;
  fe.texts[Setting::ComboBox1] = "8x";
  // Caught by hand rather than with EXPECT_THROW, since the message, the setting and the text
  // carried by the error are checked as well.
  try {
    ReadWholeNumber(fe, Setting::ComboBox1);
    FAIL() << "no error";
  } catch (const SettingError& e) {
    EXPECT_STREQ(e.what(), "\"L(F) <=\": \"8x\" is not a whole number");
    EXPECT_EQ(e.BadSetting(), Setting::ComboBox1);
    EXPECT_EQ(e.Text(), "8x");
  }
}

// Callers that catch only the base class Error must also receive a setting error, here caused by
// an empty text.
TEST(SettingErrorTest, IsAnErrorOfTheProgram) {
  testing::FakeFrontEnd fe;
  fe.texts[Setting::ComboBox2] = "";
  EXPECT_THROW(ReadWholeNumber(fe, Setting::ComboBox2), Error);
}

}  // namespace
}  // namespace velkor
