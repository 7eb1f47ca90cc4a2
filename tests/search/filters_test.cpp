/*
 * Checks which results pass the filters, using hand-built fold tables and a fake front end in
 * place of a real search. A row's settings become front end texts; PowerTransit judges the table
 * first, and its answer goes into PassesFilters with the same front end. The threshold rows run
 * against two fixed tables, so each row carries two expected verdicts. The other tests pin down
 * which settings are read, in what order, and the message for a text that is no whole number.
 */
#include "search/filters.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "search/result_lines.h"
#include "search/whole_number.h"
#include "tests/search/search_support.h"

namespace velkor {
namespace {

using testing::FakeFrontEnd;

const NotationTables& En() {
  return TablesFor(Notation::En);
}

// Reads exactly two characters, so the code must have at least that many; anything after them is
// ignored.
Card EnCard(const char* code) {
  return En().DeckIndex({code[0], code[1]});
}

// The folds of a segment are len - rest: {4, -8} makes 4 + 8 = 12 folds, {10, 7} makes 3. The card
// is the one the segment ends on, as an En code.
struct Segment {
  int len, rest;
  const char* card;
};

// The count goes up before each store, so segments are numbered from 1 and entry 0 is left as it
// was. csi must hold at least three characters, one per flag.
FoldTables Tables(std::initializer_list<Segment> segments, const char* csi) {
  FoldTables t;
  for (const Segment& s : segments) {
    ++t.SegCount;
    t.SegLen[t.SegCount] = s.len;
    t.SegRest[t.SegCount] = s.rest;
    t.SegCard[t.SegCount] = EnCard(s.card);
  }
  for (int k = 0; k < 3; ++k) t.CsiFlags[k] = csi[k];
  return t;
}

// The worked example's tables: nine segments, one EFL segment (the last, 12 folds, ending on Xs
// at 36).
FoldTables Example() {
  // The lengths add up to 36, so the last segment ends at position 36. By len - rest the folds are
  // 2, 3, 1, 5, 3, 3, 3, 2 and 12, which leaves a single longest segment.
  return Tables({{18, 16, "6d"},
                 {1, -2, "Jd"},
                 {1, 0, "Kd"},
                 {4, -1, "Qc"},
                 {3, 0, "Ah"},
                 {3, 0, "6h"},
                 {1, -2, "Ks"},
                 {1, -1, "7h"},
                 {4, -8, "Xs"}},
                "YYY");
}

// Two EFL segments of 3 folds: segment 1 ending on Qh at 10 and segment 3 ending on 7c at 30;
// segment 2 (2 folds) ends on 9s at 16.
FoldTables TwoEflSegments() {
  // End positions are running sums of the lengths: 10, 16, 30, 36. The folds are 3, 2, 3 and 1, so
  // two segments tie for the longest and the last one, on Ad, is not among them.
  return Tables({{10, 7, "Qh"}, {6, 4, "9s"}, {14, 11, "7c"}, {6, 5, "Ad"}}, "Ynn");
}

// The defaults leave the power transit condition off, so kind and value play no part until a
// helper below switches it on.
struct Settings {
  const char* lf = "8";
  const char* efl = "1";
  const char* csi = "3n";
  const char* kind = "undefined";
  const char* value = "N/A";
  bool enabled = false;
};

// The kind and the value sit in separate boxes; whether the condition is set comes from the
// enabled flag, not from either text.
FakeFrontEnd FrontEndWith(const Settings& s) {
  FakeFrontEnd fe;
  fe.texts[Setting::ComboBox1] = s.lf;
  fe.texts[Setting::ComboBox4] = s.efl;
  fe.texts[Setting::ComboBox3] = s.csi;
  fe.texts[Setting::ComboBox5] = s.kind;
  fe.texts[Setting::ComboBox6] = s.value;
  fe.comboBox6Enabled = s.enabled;
  return fe;
}

// Builds a fresh front end for each call, so no recorded read or changed text carries over from
// one verdict to the next.
bool Passes(const Settings& s, const FoldTables& t) {
  FakeFrontEnd fe = FrontEndWith(s);
  const bool pt = PowerTransit(fe, t, En());
  return PassesFilters(fe, t, pt);
}

struct FilterCase {
  const char* name;
  Settings settings;
  bool example;  // expected for Example()
  bool twoEfl;   // expected for TwoEflSegments()
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, PassesOrFails) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(Passes(c.settings, Example()), c.example) << "worked example";
  EXPECT_EQ(Passes(c.settings, TwoEflSegments()), c.twoEfl) << "two EFL segments";
}

Settings LF(const char* lf) {
  Settings s;
  s.lf = lf;
  return s;
}
// L(F) is raised to 36, above the 9 and 4 segments of the two tables, so that it cannot fail a row
// meant to test another filter. The helpers below do the same.
Settings EFL(const char* efl) {
  Settings s = LF("36");
  s.efl = efl;
  return s;
}
Settings CSI(const char* csi) {
  Settings s = LF("36");
  s.csi = csi;
  return s;
}
Settings ByCard(const char* value, bool enabled = true) {
  Settings s = LF("36");
  s.kind = "a card";
  s.value = value;
  s.enabled = enabled;
  return s;
}
Settings ByPosition(const char* value) {
  Settings s = ByCard(value);
  s.kind = "at position";
  return s;
}
// The value stays Xs, which passes the example under "a card", so a failure there can only come
// from the kind.
Settings WithKind(const char* kind) {
  Settings s = ByCard("Xs");
  s.kind = kind;
  return s;
}

// Limits are tried on both sides of their edge: L(F) is an upper one (9 segments pass at 9, fail
// at 8), EFL a lower one (12 folds pass at 12, fail at 13). A CSI choice asks for at least its
// number of Y flags, so YYY passes "3n" and "1Y 2n" too.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, FilterTest,
    ::testing::Values(
        // L(F): the example has 9 segments, the other 4.
        FilterCase{"InitialSettings", Settings{}, false, true},
        FilterCase{"LF8", LF("8"), false, true}, FilterCase{"LF9", LF("9"), true, true},
        FilterCase{"LF4", LF("4"), false, true}, FilterCase{"LF3", LF("3"), false, false},
        FilterCase{"LFPlus9", LF("+9"), true, true},
        FilterCase{"LFNegative", LF("-1"), false, false},
        // EFL: 12 and 3.
        FilterCase{"EFL1", EFL("1"), true, true}, FilterCase{"EFL3", EFL("3"), true, true},
        FilterCase{"EFL4", EFL("4"), true, false}, FilterCase{"EFL12", EFL("12"), true, false},
        FilterCase{"EFL13", EFL("13"), false, false},
        // CSI: YYY and Ynn.
        FilterCase{"CSI3n", CSI("3n"), true, true}, FilterCase{"CSI1Y", CSI("1Y 2n"), true, true},
        FilterCase{"CSI2Y", CSI("2Y 1n"), true, false}, FilterCase{"CSI3Y", CSI("3Y"), true, false},
        FilterCase{"CSIOtherText", CSI("3y"), false, false},
        FilterCase{"CSIEmpty", CSI(""), false, false},
        // Power transit by card: only EFL segments count.
        FilterCase{"CardXs", ByCard("Xs"), true, false},
        FilterCase{"Card8h", ByCard("8h"), false, false},
        FilterCase{"Card6d", ByCard("6d"), false, false},
        FilterCase{"CardFirstEflSegment", ByCard("Qh"), false, true},
        FilterCase{"CardSecondEflSegment", ByCard("7c"), false, true},
        FilterCase{"CardNotAnEflSegment", ByCard("9s"), false, false},
        FilterCase{"CardLastSegmentNotEfl", ByCard("Ad"), false, false},
        FilterCase{"RankWildcard", ByCard("X?"), true, false},
        FilterCase{"QueenOfAnySuit", ByCard("Q?"), false, true},
        FilterCase{"SuitWildcard", ByCard("?s"), true, false},
        FilterCase{"AnyHeart", ByCard("?h"), false, true},
        FilterCase{"AnyClub", ByCard("?c"), false, true},
        FilterCase{"AnyCardMatchesNothing", ByCard("??"), false, false},
        FilterCase{"OnlyTwoCharactersCount", ByCard("Xs and more"), true, false},
        FilterCase{"TooShort", ByCard("X"), false, false},
        FilterCase{"Empty", ByCard(""), false, false},
        FilterCase{"ConditionNotSet", ByCard("8h", false), true, true},
        // Power transit by position: end positions of EFL segments.
        FilterCase{"Position36", ByPosition("36"), true, false},
        FilterCase{"Position35", ByPosition("35"), false, false},
        FilterCase{"PositionFirstEfl", ByPosition("10"), false, true},
        FilterCase{"PositionSecondEfl", ByPosition("30"), false, true},
        FilterCase{"PositionNotEfl", ByPosition("16"), false, false},
        // Any other kind while the condition is set fails every result.
        FilterCase{"TypedKind", WithKind("a ca"), false, false},
        FilterCase{"UndefinedButEnabled", WithKind("undefined"), false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PowerTransitTest, RuCardsMatchInTheRuNotation) {
  const NotationTables& ru = TablesFor(Notation::Ru);
  FoldTables t = Example();
  // The fold tables hold card indexes, not text, so an example built from En codes can be matched
  // against Ru ones.
  FakeFrontEnd fe = FrontEndWith(ByCard("X\xEF"));  // Xп
  EXPECT_TRUE(PowerTransit(fe, t, ru));
  fe.texts[Setting::ComboBox6] = "?\xEF";  // ?п
  EXPECT_TRUE(PowerTransit(fe, t, ru));
  fe.texts[Setting::ComboBox6] = "Xs";
  EXPECT_FALSE(PowerTransit(fe, t, ru));
}

TEST(PowerTransitTest, PositionThatIsNoNumberIsAnErrorOnlyWhileTheConditionIsSet) {
  FakeFrontEnd fe = FrontEndWith(ByPosition("3x"));
  try {
    PowerTransit(fe, Example(), En());
    // Reached only if nothing was thrown; without it a missing error would let the test pass.
    FAIL() << "no error";
  } catch (const SettingError& e) {
    EXPECT_STREQ(e.what(), "\"Power transit value\": \"3x\" is not a whole number");
  }
  // With the condition off the same bad text must do no harm: the answer is true and neither box
  // is read. The reads are cleared first because the failed call recorded its own.
  fe.comboBox6Enabled = false;
  fe.reads.clear();
  EXPECT_TRUE(PowerTransit(fe, Example(), En()));
  EXPECT_FALSE(fe.WasRead(Setting::ComboBox6));
  EXPECT_FALSE(fe.WasRead(Setting::ComboBox5));
}

// The tests read their settings in order and stop at the first that fails.
TEST(FilterReadingTest, SettingsAreReadLazilyInOrder) {
  // 9 segments against a limit of 8 fail at once. The EFL text is no number, so reading it too
  // early would show up as an exception.
  FakeFrontEnd fe = FrontEndWith(LF("8"));
  fe.texts[Setting::ComboBox4] = "not read";
  EXPECT_FALSE(PassesFilters(fe, Example(), true));
  EXPECT_EQ(fe.reads, std::vector<Setting>{Setting::ComboBox1});

  // Now L(F) passes and the bad EFL text is reached; its read is recorded before the conversion
  // throws.
  fe.texts[Setting::ComboBox1] = "9";
  fe.reads.clear();
  EXPECT_THROW(PassesFilters(fe, Example(), true), SettingError);
  EXPECT_EQ(fe.reads, (std::vector<Setting>{Setting::ComboBox1, Setting::ComboBox4}));

  // 13 is more than the example's 12 folds, so the CSI box stays unread.
  fe.texts[Setting::ComboBox4] = "13";
  fe.reads.clear();
  EXPECT_FALSE(PassesFilters(fe, Example(), true));
  EXPECT_EQ(fe.reads, (std::vector<Setting>{Setting::ComboBox1, Setting::ComboBox4}));

  // All three settings pass here, so the verdict comes from the false power transit argument,
  // which is looked at after them.
  fe.texts[Setting::ComboBox4] = "1";
  fe.reads.clear();
  EXPECT_FALSE(PassesFilters(fe, Example(), false));
  EXPECT_EQ(fe.reads,
            (std::vector<Setting>{Setting::ComboBox1, Setting::ComboBox4, Setting::ComboBox3}));
}

TEST(FilterReadingTest, LFThatIsNoNumberNamesItsLabel) {
  FakeFrontEnd fe = FrontEndWith(LF("8x"));
  try {
    // The default L(F) text is replaced by one that starts with a digit, so a conversion that
    // stopped at the x would wrongly accept 8.
    PassesFilters(fe, Example(), true);
    FAIL() << "no error";
  } catch (const SettingError& e) {
    EXPECT_STREQ(e.what(), "\"L(F) <=\": \"8x\" is not a whole number");
  }
}

}  // namespace
}  // namespace velkor
