/*
 * Drives a TaskEditor by palette clicks and deletions and checks the task text, its length
 * caption, the step-run state and the set of disabled buttons after them. The text is a row of
 * three-byte slots, two bytes of code and a space, in Windows-1251; the tests write codes in UTF-8
 * and convert them. A click appends a slot and then disables the cards and wildcards that the task
 * has used up. A deletion removes whole slots and gives buttons back by narrower rules, so the
 * same text can leave different buttons disabled depending on how it was reached. The closing
 * random walk checks the rules that must hold after every move.
 */
#include "editing/task_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "editing/palette.h"
#include "engine/task_text.h"
#include "tests/support/code_page.h"

namespace velkor {
namespace {

using testing::Cp1251;

// The text must convert to at least two characters, because both bytes are read without a length
// check.
CardCode Code(std::string_view utf8) {
  const std::string s = Cp1251(utf8);
  return {s[0], s[1]};
}

// Goes through FindButton, where 0 means that no caption matches, and never asks whether the
// button is enabled. A failed assertion leaves only this helper: the calling test goes on with a
// task that lacks the code.
void Click(TaskEditor& e, std::string_view utf8) {
  const int i = e.FindButton(Code(utf8));
  ASSERT_NE(i, 0) << utf8;
  e.AddTaskCard(i);
}

void Clicks(TaskEditor& e, const std::vector<std::string>& codes) {
  for (const auto& c : codes) Click(e, c);
}

// Captions of the disabled buttons, in palette order, as Windows-1251 text.
std::vector<std::string> Disabled(const TaskEditor& e) {
  // A caption is two characters without a terminator, so each string is built from the iterator
  // range.
  std::vector<std::string> out;
  for (int i = 1; i <= kPaletteCount; ++i) {
    if (e.Enabled(i)) continue;
    const CardCode c = e.ButtonCaption(i);
    out.emplace_back(c.begin(), c.end());
  }
  return out;
}

// Lets a case list its buttons in any order, while Disabled returns them in palette order. Repeats
// are kept, so a code listed twice would not match.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<std::string> CpAll(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const auto& s : utf8) out.push_back(Cp1251(s));
  return out;
}

std::vector<std::string> AllCaptions() {
  std::vector<std::string> out;
  for (int i = 1; i <= kPaletteCount; ++i) {
    const CardCode c = PaletteCaption(TablesFor(Notation::Ru), i);
    out.emplace_back(c.begin(), c.end());
  }
  return out;
}

// n must not be negative, since the cast would turn it into a huge size.
std::vector<std::string> Repeat(const std::string& code, int n) {
  return std::vector<std::string>(static_cast<std::size_t>(n), code);
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PaletteTest, CaptionsFollowTheDeckThenTheWildcards) {
  struct Row {
    int index;
    const char* ru;
    const char* en;
  };
  // Cards run suit by suit here: suit 1, rank 8 is button 1 * 9 + 8 + 1 = 18, the ace of the
  // second suit. Rank wildcards follow from 37, suit wildcards from 46, then the any-card code and
  // the gap.
  const Row rows[] = {{1, "6п", "6s"},  {2, "7п", "7s"},  {5, "Xп", "Xs"},  {9, "Тп", "As"},
                      {10, "6б", "6d"}, {18, "Тб", "Ad"}, {21, "8к", "8c"}, {36, "Тч", "Ah"},
                      {37, "6?", "6?"}, {42, "В?", "J?"}, {45, "Т?", "A?"}, {46, "?п", "?s"},
                      {49, "?ч", "?h"}, {50, "??", "??"}, {51, "**", "**"}};
  for (const Row& r : rows) {
    EXPECT_EQ(PaletteCaption(TablesFor(Notation::Ru), r.index), Code(r.ru)) << r.index;
    EXPECT_EQ(PaletteCaption(TablesFor(Notation::En), r.index), Code(r.en)) << r.index;
  }
  // Buttons count from 1 and the deck from 0, hence k - 1.
  for (int k = 1; k <= 36; ++k)
    EXPECT_EQ(PaletteCaption(TablesFor(Notation::Ru), k),
              TablesFor(Notation::Ru).DeckTemplate()[k - 1]);
  EXPECT_THROW(PaletteCaption(TablesFor(Notation::Ru), 52), std::out_of_range);
}

// The length is the number in the caption, not the number of slots: "6п ** 7б " has three slots,
// but its gap makes the length 36.
struct EntryCase {
  const char* name;
  std::vector<std::string> clicks;
  const char* text;  // UTF-8; nullptr: checked elsewhere
  int length;
  std::vector<std::string> disabled;  // captions, UTF-8; "*all*" for every button
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EntryCase. Without it, a failure would print the raw bytes of the struct.
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class EntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, TextCaptionAndButtons) {
  const EntryCase& c = GetParam();
  TaskEditor e(TablesFor(Notation::Ru));
  Clicks(e, c.clicks);
  if (c.text != nullptr) {
    EXPECT_EQ(e.Task(), Cp1251(c.text));
  }
  EXPECT_EQ(e.LengthCaption(), "Task (L=" + std::to_string(c.length) + "/36)");
  EXPECT_EQ(e.StepRunEnabled(), c.length >= 36);
  // AllCaptions is already in Windows-1251, so only the listed captions go through CpAll.
  const auto expected =
      c.disabled == std::vector<std::string>{"*all*"} ? AllCaptions() : CpAll(c.disabled);
  EXPECT_EQ(Sorted(Disabled(e)), Sorted(expected));
}

const std::vector<std::string> kSpades = {"6п", "7п", "8п", "9п", "Xп", "Вп", "Дп", "Кп", "Тп"};

// Suit by suit, in the order of buttons 1 to 36.
std::vector<std::string> AllCards() {
  std::vector<std::string> out;
  for (const char* s : {"п", "б", "к", "ч"})
    for (const char* r : {"6", "7", "8", "9", "X", "В", "Д", "К", "Т"})
      out.push_back(std::string(r) + s);
  return out;
}

// Wildcards count against the cards they could stand for: "6п" and three "6?" take all four sixes,
// so every six and "6?" go, while with two "6?" one six is left and only "6п" goes. The last case
// crosses rank and suit: four "6?" already claim the six of spades, so eight "?п" are enough to
// use up the nine spades. A gap is disabled only while it ends the task, since a card after it
// enables it again.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, EntryTest,
    ::testing::Values(EntryCase{"OneCard", {"Тб"}, "Тб ", 1, {"Тб"}},
                      EntryCase{"FourSixWildcards",
                                Concat({"Тб"}, Repeat("6?", 4)),
                                "Тб 6? 6? 6? 6? ",
                                5,
                                {"Тб", "6п", "6б", "6к", "6ч", "6?"}},
                      EntryCase{"ThreeWildcardsAfterASix",
                                Concat({"6п"}, Repeat("6?", 3)),
                                "6п 6? 6? 6? ",
                                4,
                                {"6п", "6б", "6к", "6ч", "6?"}},
                      EntryCase{"WildcardBelowFreeStaysEnabled",
                                Concat({"6п"}, Repeat("6?", 2)),
                                "6п 6? 6? ",
                                3,
                                {"6п"}},
                      EntryCase{"AllSixesDisableTheirWildcard",
                                {"6п", "6б", "6к", "6ч"},
                                "6п 6б 6к 6ч ",
                                4,
                                {"6п", "6б", "6к", "6ч", "6?"}},
                      EntryCase{"NineSpadeWildcards", Repeat("?п", 9),
                                "?п ?п ?п ?п ?п ?п ?п ?п ?п ", 9, Concat(kSpades, {"?п"})},
                      EntryCase{"GapAtTheEnd", {"6п", "**"}, "6п ** ", 36, {"6п", "**"}},
                      EntryCase{"CardAfterGap", {"6п", "**", "7б"}, "6п ** 7б ", 36, {"6п", "7б"}},
                      EntryCase{"GapAlone", {"**"}, "** ", 36, {"**"}},
                      EntryCase{"AnyCard35Times", Repeat("??", 35), nullptr, 35, {}},
                      EntryCase{"AnyCard36Times", Repeat("??", 36), nullptr, 36, {"*all*"}},
                      EntryCase{"AllCards", AllCards(), nullptr, 36, {"*all*"}},
                      EntryCase{"SixesThenEightSpadeWildcards",
                                Concat(Repeat("6?", 4), Repeat("?п", 8)), nullptr, 12,
                                Concat(Concat(kSpades, {"?п"}), {"6б", "6к", "6ч", "6?"})}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(EntryTest, LongTextsAreSlotsOfTheClickedCodes) {
  TaskEditor e(TablesFor(Notation::Ru));
  Clicks(e, Repeat("??", 36));
  // 36 slots of three bytes. The table above leaves this text null, so its content is checked
  // here.
  EXPECT_EQ(e.Task().size(), 108u);
  for (int k = 1; k <= 36; ++k) EXPECT_EQ(SlotCode(e.Task(), k), Code("??"));
}

TEST(EntryTest, FirstClickBytes) {
  TaskEditor e(TablesFor(Notation::Ru));
  Click(e, "Тб");
  // The expected text is spelled as bytes, so this check does not lean on the conversion helper
  // for both sides.
  EXPECT_EQ(e.Task(), std::string("\xD2\xE1\x20"));
}

TEST(EntryTest, ATextWithoutTrailingSpaceGetsOneBeforeTheCode) {
  TaskEditor e(TablesFor(Notation::Ru));
  int changes = 0;
  e.SetTask(Cp1251("6п"));
  // Set after SetTask, so that only changes made by the click are counted.
  e.SetChangeHandler([&] { ++changes; });
  Click(e, "7б");
  EXPECT_EQ(e.Task(), Cp1251("6п 7б "));
  EXPECT_EQ(changes, 2);  // the space, then the code
}

TEST(EntryTest, ADisabledButtonStillAppends) {
  TaskEditor e(TablesFor(Notation::Ru));
  Click(e, "6п");
  ASSERT_FALSE(e.Enabled(1));
  // AddTaskCard does not look at the enabled state; keeping a card from being entered twice is up
  // to the caller.
  e.AddTaskCard(1);
  EXPECT_EQ(e.Task(), Cp1251("6п 6п "));
}

// start is a 1-based character position and length a count of characters, both measured on the
// text before the deletion.
struct DeleteCase {
  const char* name;
  int start;
  int length;
  bool removes;
  const char* text;
  int length_after;
  std::vector<std::string> disabled;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.name;
}

class DeleteSelectedTest : public ::testing::TestWithParam<DeleteCase> {};

// The slots cover positions 1-3, 4-6 and 7-9. A slot goes when the selection touches either
// character of its code; its space alone does not count. So start 2, length 3 covers positions 2
// to 4 and removes the first two slots, while start 6, length 4 touches only the space of the
// second slot and removes just the third.
TEST_P(DeleteSelectedTest, OnThreeCards) {
  const DeleteCase& c = GetParam();
  TaskEditor e(TablesFor(Notation::Ru));
  Clicks(e, {"6п", "7б", "8к"});
  ASSERT_EQ(e.Task(), Cp1251("6п 7б 8к "));
  int changes = 0;
  e.SetChangeHandler([&] { ++changes; });
  EXPECT_EQ(e.DeleteSelected(c.start, c.length), c.removes);
  EXPECT_EQ(e.Task(), Cp1251(c.text));
  EXPECT_EQ(e.LengthCaption(), "Task (L=" + std::to_string(c.length_after) + "/36)");
  EXPECT_EQ(Sorted(Disabled(e)), Sorted(CpAll(c.disabled)));
  // One change event however many slots go, and none when nothing is removed.
  EXPECT_EQ(changes, c.removes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, DeleteSelectedTest,
    ::testing::Values(DeleteCase{"OneSuitCharacter", 5, 1, true, "6п 8к ", 2, {"6п", "8к"}},
                      DeleteCase{"AcrossASpace", 2, 3, true, "8к ", 1, {"8к"}},
                      DeleteCase{"LastSlotFromItsSpace", 6, 4, true, "6п 7б ", 2, {"6п", "7б"}},
                      DeleteCase{"HalfCodesAtBothEnds", 4, 4, true, "6п ", 1, {"6п"}},
                      DeleteCase{"OnlyASpace", 3, 1, false, "6п 7б 8к ", 3, {"6п", "7б", "8к"}},
                      DeleteCase{"Everything", 1, 9, true, "", 0, {}},
                      DeleteCase{
                          "EmptySelection", 4, 0, false, "6п 7б 8к ", 3, {"6п", "7б", "8к"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DeleteSelectedTest, RemovingACardEnablesItsWildcardsAndTheGap) {
  TaskEditor e(TablesFor(Notation::Ru));
  Clicks(e, Concat({"6п"}, Repeat("6?", 3)));  // all sixes and "6?" disabled
  Clicks(e, {"**"});
  ASSERT_FALSE(e.Enabled(kGapButton));
  ASSERT_TRUE(e.DeleteSelected(1, 1));
  EXPECT_EQ(e.Task(), Cp1251("6? 6? 6? ** "));
  // "6п" itself, "6?" and "?п" come back although the three wildcards still exhaust the sixes;
  // the gap too, though the task ends with one.
  EXPECT_EQ(Sorted(Disabled(e)), Sorted(CpAll({"6б", "6к", "6ч"})));
  // The next click runs the exhaustion pass again, which disables "6п" and "6?" once more: what a
  // deletion gives back may last only until then.
  Click(e, "7б");
  EXPECT_EQ(Sorted(Disabled(e)), Sorted(CpAll({"6п", "6б", "6к", "6ч", "6?", "7б"})));
}

TEST(DeleteSelectedTest, GapRemovals) {
  TaskEditor e(TablesFor(Notation::Ru));
  Clicks(e, {"6п", "**", "7б"});
  // A copy, so that both removals start from the same three slots.
  TaskEditor gapGone = e;
  ASSERT_TRUE(gapGone.DeleteSelected(4, 2));
  EXPECT_EQ(gapGone.Task(), Cp1251("6п 7б "));
  EXPECT_EQ(gapGone.LengthCaption(), "Task (L=2/36)");
  EXPECT_FALSE(gapGone.StepRunEnabled());

  // Position 8 is the suit of the third slot. The remaining "6п ** " is the text of the case
  // GapAtTheEnd, where the gap button is disabled; reached by a deletion, it is enabled.
  ASSERT_TRUE(e.DeleteSelected(8, 1));
  EXPECT_EQ(e.Task(), Cp1251("6п ** "));
  EXPECT_TRUE(e.StepRunEnabled());
  EXPECT_TRUE(e.Enabled(kGapButton));  // given back after the change event disabled it
  EXPECT_TRUE(e.Enabled(kAnyCardButton));
}

TEST(DeleteSelectedTest, RemovingOnlyAGapLeavesTheAnyCardButtonAlone) {
  TaskEditor e(TablesFor(Notation::Ru));
  Clicks(e, Repeat("??", 35));
  Clicks(e, {"**", "??"});  // the 36th non-gap slot disables everything
  ASSERT_TRUE(Disabled(e).size() == kPaletteCount);
  // Slot 36 starts at 35 * 3 + 1 = 106. Removing it leaves 36 any-card slots, so the task is still
  // full and only the gap button comes back.
  ASSERT_TRUE(e.DeleteSelected(106, 2));  // slot 36 is the gap
  EXPECT_FALSE(e.Enabled(kAnyCardButton));
  EXPECT_TRUE(e.Enabled(kGapButton));
  EXPECT_EQ(Disabled(e).size(), static_cast<std::size_t>(kPaletteCount - 1));
}

// Three "6?" leave one six unclaimed, so the four sixes and "6?" are all enabled again.
TEST(DeleteSelectedTest, RankWildcardGivesBackTheSixesWhoseSuitIsFree) {
  TaskEditor e(TablesFor(Notation::Ru));
  Clicks(e, Repeat("6?", 4));
  ASSERT_TRUE(e.DeleteSelected(1, 2));
  EXPECT_EQ(e.Task(), Cp1251("6? 6? 6? "));
  EXPECT_TRUE(Disabled(e).empty());
}

TEST(DeleteSelectedTest, SuitWildcardGivesBackOnlyCardsWhoseRankIsFree) {
  TaskEditor e(TablesFor(Notation::Ru));
  Clicks(e, Concat(Repeat("6?", 4), Repeat("?п", 8)));
  // The twelfth slot starts at 11 * 3 + 1 = 34. The spades from seven to ace and "?п" come back,
  // but "6п" stays disabled because the four "6?" still use up its rank.
  ASSERT_TRUE(e.DeleteSelected(34, 2));  // the last "?п"
  EXPECT_EQ(SlotCount(e.Task()), 11);
  EXPECT_EQ(Sorted(Disabled(e)), Sorted(CpAll({"6п", "6б", "6к", "6ч", "6?"})));
}

TEST(DeleteSelectedTest, SuitWildcardKeepsCardsThatAreInTheTask) {
  TaskEditor e(TablesFor(Notation::Ru));
  Clicks(e, Concat({"7п"}, Repeat("?п", 8)));  // 7п in the task, the other spades exhausted
  // Removes the first "?п", in slot 2. The other eight spades and "?п" come back; "7п" does not,
  // because the task itself holds it.
  ASSERT_TRUE(e.DeleteSelected(4, 2));
  EXPECT_EQ(Sorted(Disabled(e)), Sorted(CpAll({"7п"})));
}

TEST(ClearTaskTest, EnablesEverythingAndRunsTheChangeOnlyForAText) {
  TaskEditor e(TablesFor(Notation::Ru));
  int changes = 0;
  e.SetChangeHandler([&] { ++changes; });
  e.ClearTask();
  EXPECT_EQ(changes, 0);
  Clicks(e, {"6п", "**"});
  // The two clicks have raised the count, so it starts again before the clear.
  changes = 0;
  e.ClearTask();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(e.Task(), "");
  EXPECT_EQ(e.LengthCaption(), "Task (L=0/36)");
  EXPECT_FALSE(e.StepRunEnabled());
  EXPECT_TRUE(Disabled(e).empty());
}

// SetNotation enables every button without looking at the text, even though the task still holds a
// card and ends with a gap. Button 18 keeps its place and only its caption changes, so the old
// code no longer finds a button.
TEST(NotationTest, NewCaptionsAllEnabled) {
  TaskEditor e(TablesFor(Notation::Ru));
  Clicks(e, {"Тб", "**"});
  e.SetNotation(TablesFor(Notation::En));
  EXPECT_TRUE(Disabled(e).empty());
  EXPECT_EQ(e.ButtonCaption(18), (CardCode{'A', 'd'}));
  EXPECT_EQ(e.FindButton(Code("Тб")), 0);
  EXPECT_EQ(e.Task(), Cp1251("Тб ** "));  // the text is the switch's to translate
}

// The exhaustion pass counts the task as it is now: after a deletion, and after a switch that
// carried the task into the letters of the other notation.
TEST(ExhaustionPassTest, CountsFollowDeletionsAndNotationSwitches) {
  TaskEditor deleted(TablesFor(Notation::Ru));
  Clicks(deleted, {"6?", "6?", "6?"});
  // Leaves two "6?". If the pass still counted three, "6п" would make four and every six would be
  // disabled, unlike in the task typed directly.
  ASSERT_TRUE(deleted.DeleteSelected(1, 2));
  Click(deleted, "6п");
  TaskEditor typed(TablesFor(Notation::Ru));
  Clicks(typed, {"6?", "6?", "6п"});
  EXPECT_EQ(deleted.Task(), typed.Task());
  EXPECT_EQ(Disabled(deleted), Disabled(typed));

  TaskEditor switched(TablesFor(Notation::Ru));
  Clicks(switched, {"Т?", "Т?", "Т?"});
  // The text is replaced before SetNotation, which enables all buttons, so what is disabled at the
  // end comes from the click on "Ac". Three "A?" and "Ac" use up the four aces.
  switched.SetTask("A? A? A? ");
  switched.SetNotation(TablesFor(Notation::En));
  Click(switched, "Ac");
  TaskEditor en(TablesFor(Notation::En));
  Clicks(en, {"A?", "A?", "A?", "Ac"});
  EXPECT_EQ(Disabled(switched), Disabled(en));
  // Two empty lists would also be equal, so this shows that the pass did disable something.
  EXPECT_FALSE(Disabled(en).empty());
}

TEST(RepairSlotsTest, Table) {
  struct Row {
    const char* in;
    const char* out;
  };
  // Runs of blanks make no slots, and codes run together are split after two characters. An odd
  // last character still gets its space: "abcde" becomes "ab cd e ", eight bytes, so the result
  // need not be a multiple of three long.
  const Row rows[] = {{"", ""},
                      {"   ", ""},
                      {"6п  8к ", "6п 8к "},
                      {" 8к ", "8к "},
                      {"6п7б ", "6п 7б "},
                      {"6п 7б", "6п 7б "},
                      {"abcde", "ab cd e "}};
  for (const Row& r : rows) EXPECT_EQ(RepairSlots(Cp1251(r.in)), Cp1251(r.out)) << r.in;
}

// A random walk of clicks on enabled buttons and deletions of random selections.
TEST(TaskEditorWalkTest, StateStaysConsistent) {
  // The fixed seed and plain remainders, instead of a library distribution, make every run take
  // the same walks, so a failure can be repeated.
  std::mt19937 rng(20240611);
  for (int walk = 0; walk < 200; ++walk) {
    TaskEditor e(TablesFor(Notation::Ru));
    for (int move = 0; move < 60; ++move) {
      std::vector<int> enabled;
      for (int i = 1; i <= kPaletteCount; ++i)
        if (e.Enabled(i)) enabled.push_back(i);
      // A deletion is forced when no button is enabled, and otherwise comes about once in four
      // moves while there is text.
      const bool remove = !e.Task().empty() && (enabled.empty() || rng() % 4 == 0);
      if (remove) {
        const int size = static_cast<int>(e.Task().size());
        const int start = 1 + static_cast<int>(rng() % static_cast<unsigned>(size));
        // Keeps the selection inside the text: with size 9 and start 7 the length is 1 to 3. It
        // may cover only a space, in which case the move changes nothing.
        const int length = 1 + static_cast<int>(rng() % static_cast<unsigned>(size - start + 1));
        e.DeleteSelected(start, length);
      } else if (!enabled.empty()) {
        e.AddTaskCard(enabled[rng() % enabled.size()]);
      } else {
        break;
      }
      const std::string& t = e.Task();
      ASSERT_EQ(t.size() % 3, 0u) << t;
      ASSERT_EQ(RepairSlots(t), t);
      ASSERT_EQ(e.LengthCaption(), TaskEditor::LengthCaptionFor(TaskLength(t)));
      ASSERT_EQ(e.StepRunEnabled(), TaskLength(t) >= 36);
      int nonGap = 0;
      std::set<CardCode> cards;
      for (int k = 1; k <= SlotCount(t); ++k) {
        const CardCode c = SlotCode(t, k);
        // Gaps are left out of the limit of 36 checked below, so the task may have more slots than
        // that.
        nonGap += IsGap(c) ? 0 : 1;
        const int b = e.FindButton(c);
        ASSERT_NE(b, 0);
        if (IsCardButton(b)) {
          // Only enabled buttons are clicked, so a card can enter twice only if a click or a
          // deletion left its button enabled while the task still held it.
          ASSERT_TRUE(cards.insert(c).second) << "card twice";
          ASSERT_FALSE(e.Enabled(b)) << "a card of the task is clickable";
        }
      }
      ASSERT_LE(nonGap, 36);
    }
  }
}

}  // namespace
}  // namespace velkor
