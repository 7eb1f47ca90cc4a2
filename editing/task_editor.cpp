/*
 * Keeps a task's text and, in step with it, the slot counts, the caption and the enabled flags of
 * the palette buttons. Text changes go through SetText or Append, which count the slots and then
 * call Edit1Change for the step-run flag, the gap button and the changed_ callback. AddTaskCard
 * appends a code and lets ExhaustionPass switch off buttons with nothing left to place;
 * DeleteSelected cuts codes out and GiveBack switches buttons on again. Codes, counts and captions
 * all belong to the current notation, so SetNotation renews the last two together.
 */
#include "editing/task_editor.h"

#include <algorithm>

#include "editing/translate.h"
#include "engine/task_text.h"

namespace velkor {
namespace {

bool IsRankWildcard(CardCode c) {
  return c[0] != '?' && c[1] == '?';
}
bool IsSuitWildcard(CardCode c) {
  return c[0] == '?' && c[1] != '?';
}
bool HasWildcard(CardCode c) {
  return c[0] == '?' || c[1] == '?';
}
bool HasStar(CardCode c) {
  return c[0] == '*' || c[1] == '*';
}

}  // namespace

TaskEditor::TaskEditor(const NotationTables& tables) : tables_(&tables) {
  SetNotation(tables);
  caption_ = LengthCaptionFor(0);
}

std::string TaskEditor::LengthCaptionFor(int length) {
  return "Task (L=" + std::to_string(length) + "/" + std::to_string(kDeckSize) + ")";
}

// One gap makes the task count as full length, whatever its number of slots, and so also turns on
// stepRunEnabled_.
int TaskEditor::Length() const {
  return counts_.gap ? kDeckSize : counts_.slotCount;  // TaskLength of the text
}

void TaskEditor::CountSlots() {
  // Goes on after the last slot counted, which is right only while text is added at the end.
  // Whoever replaces the text or the tables must reset counts_ first, as SetText and SetNotation
  // do.
  for (int k = counts_.slotCount + 1; k <= SlotCount(task_); ++k) {
    const CardCode c = SlotCode(task_, k);
    counts_.gap |= IsGap(c);
    counts_.nonGap += IsGap(c) ? 0 : 1;
    if (c[1] == '?')
      if (const int r = tables_->RankIndex(c[0]); r >= 0)
        ++counts_.rankWildcards[static_cast<std::size_t>(r)];
    if (c[0] == '?')
      if (const int s = tables_->SuitIndex(c[1]); s >= 0)
        ++counts_.suitWildcards[static_cast<std::size_t>(s)];
  }
  counts_.slotCount = SlotCount(task_);
}

void TaskEditor::SetNotation(const NotationTables& tables) {
  tables_ = &tables;
  counts_ = {};  // the wildcards' ranks and suits are those of the notation
  CountSlots();
  for (int i = 1; i <= kPaletteCount; ++i) {
    captions_[i] = PaletteCaption(tables, i);
    enabled_[i] = true;
  }
}

int TaskEditor::FindButton(CardCode code) const {
  for (int i = 1; i <= kPaletteCount; ++i)
    if (captions_[i] == code) return i;
  return 0;
}

TaskSnapshot TaskEditor::Snapshot() const {
  return {task_, tables_->NotationId(), enabled_};
}

void TaskEditor::Restore(const TaskSnapshot& snapshot) {
  const Notation now = tables_->NotationId();
  // The text goes first: Edit1Change, run by SetText, sets the gap button's flag, and the
  // snapshot's flags must have the last word.
  SetText(snapshot.notation == now ? snapshot.task : TranslateTask(snapshot.task, MappingTo(now)));
  enabled_ = snapshot.enabled;
  caption_ = LengthCaptionFor(Length());
}

void TaskEditor::SetText(std::string_view text) {
  if (text == task_) return;
  task_.assign(text);
  counts_ = {};
  CountSlots();
  Edit1Change();
}

void TaskEditor::SetTask(std::string_view text) {
  SetText(text);
}

void TaskEditor::Edit1Change() {
  stepRunEnabled_ = Length() >= kDeckSize;
  const std::size_t n = task_.size();
  // Two gaps must not follow each other: the button is off while the text ends in "**" and one
  // more character, as in "Ah ** ", where n = 6 and the stars are at 3 and 4.
  enabled_[kGapButton] = !(n >= 3 && task_[n - 3] == '*' && task_[n - 2] == '*');
  if (changed_) changed_();
}

void TaskEditor::Append(std::string_view text) {
  task_ += text;
  CountSlots();
  Edit1Change();
}

void TaskEditor::AddTaskCard(int index) {
  const CardCode c = captions_[index];
  if (!task_.empty() && task_.back() != ' ') Append(" ");
  const char slot[] = {c[0], c[1], ' '};
  Append(std::string_view(slot, sizeof slot));
  caption_ = LengthCaptionFor(Length());
  // A card can be placed once. Wildcards and the gap stay enabled here, and only ExhaustionPass
  // may switch them off.
  if (!HasWildcard(c) && !HasStar(c)) enabled_[index] = false;
  ExhaustionPass();
}

int TaskEditor::DisabledCards(const std::function<bool(CardCode)>& matches) const {
  int n = 0;
  for (int i = 1; i <= kLastCardButton; ++i)
    if (!enabled_[i] && matches(captions_[i])) ++n;
  return n;
}

bool TaskEditor::DisableWhere(const std::function<bool(CardCode)>& matches) {
  bool changed = false;
  for (int i = 1; i <= kPaletteCount; ++i) {
    if (enabled_[i] && matches(captions_[i])) {
      enabled_[i] = false;
      changed = true;
    }
  }
  return changed;
}

void TaskEditor::ExhaustionPass() {
  const int nonGap = counts_.nonGap;
  const auto& rankWildcards = counts_.rankWildcards;
  const auto& suitWildcards = counts_.suitWildcards;
  auto disableAll = [this] { enabled_.fill(false); };
  bool changed = true;
  // Switching off a rank's cards leaves fewer free in their suits, and the other way round, so
  // both checks repeat until a round changes nothing. Flags only go from on to off here, so the
  // loop ends.
  while (changed) {
    changed = false;
    // a, b: nothing left to place; never counted as a change.
    if (DisabledCards([](CardCode) { return true; }) == kLastCardButton) disableAll();
    if (nonGap >= kDeckSize) disableAll();
    // c: rank-only wildcards against the cards of their rank that are left.
    for (int r = 0; r < kRankCount; ++r) {
      const char rank = tables_->Ranks()[static_cast<std::size_t>(r)];
      // With two cards of a rank switched off, free is 4 - 2 = 2. Two wildcards of that rank then
      // claim both, and the remaining cards go off along with the rank's own wildcard button.
      const int free = kSuitCount - DisabledCards([rank](CardCode c) { return c[0] == rank; });
      if (rankWildcards[static_cast<std::size_t>(r)] >= free)
        changed |= DisableWhere([rank](CardCode c) { return c[0] == rank; });
    }
    // d: suit-only wildcards against the cards of their suit that are left.
    for (int s = 0; s < kSuitCount; ++s) {
      const char suit = tables_->Suits()[static_cast<std::size_t>(s)];
      const int free = kRankCount - DisabledCards([suit](CardCode c) { return c[1] == suit; });
      if (suitWildcards[static_cast<std::size_t>(s)] >= free)
        changed |= DisableWhere([suit](CardCode c) { return c[1] == suit; });
    }
  }
}

void TaskEditor::ClearTask() {
  SetText({});
  caption_ = LengthCaptionFor(0);
  for (int i = 1; i <= kPaletteCount; ++i) enabled_[i] = true;
}

// Brings a text back to two-character codes with one blank after each and none in front: "AhKd"
// becomes "Ah Kd ". A text of blanks alone becomes empty.
std::string RepairSlots(std::string_view text) {
  std::string out;
  int run = 0;  // non-space characters in a row at the end of out
  for (const char ch : text) {
    if (ch == ' ') {
      if (!out.empty() && out.back() == ' ') continue;
      out += ' ';
      run = 0;
      continue;
    }
    if (run == 2) {
      out += ' ';
      run = 0;
    }
    out += ch;
    ++run;
  }
  const auto first = out.find_first_not_of(' ');
  out.erase(0, first == std::string::npos ? out.size() : first);
  if (!out.empty() && out.back() != ' ') out += ' ';
  return out;
}

bool TaskEditor::InTask(CardCode code) const {
  for (int k = 1; k <= SlotCount(task_); ++k)
    if (SlotCode(task_, k) == code) return true;
  return false;
}

void TaskEditor::EnableWhere(const std::function<bool(CardCode)>& matches) {
  for (int i = 1; i <= kPaletteCount; ++i)
    if (matches(captions_[i])) enabled_[i] = true;
}

// Expects the code to be gone from the text already, because InTask looks at what is left. A card
// switches on its own button and the two wildcards that cover it; a gap gets its button back by
// the plain equality test.
void TaskEditor::GiveBack(CardCode c) {
  if (!HasWildcard(c)) {
    EnableWhere([c](CardCode b) {
      return b == c || (b[0] == c[0] && b[1] == '?') || (b[0] == '?' && b[1] == c[1]);
    });
    return;
  }
  // A wildcard gives back the cards it blocked whose other wildcard still leaves them free.
  auto cardsBack = [this](auto matches, auto otherWildcard) {
    for (int k = 1; k <= kLastCardButton; ++k) {
      const CardCode card = captions_[k];
      if (!matches(card) || InTask(card)) continue;
      // Once "?h" is deleted, "Ah" comes back only if it is not in the task and the button "A?" is
      // enabled; otherwise the wildcards of its rank may still need it.
      const int other = FindButton(otherWildcard(card));
      if (other != 0 && enabled_[other]) enabled_[k] = true;
    }
  };
  if (IsSuitWildcard(c)) {
    cardsBack([c](CardCode card) { return card[1] == c[1]; },
              [](CardCode card) {
                return CardCode{card[0], '?'};
              });
  } else if (IsRankWildcard(c)) {
    cardsBack([c](CardCode card) { return card[0] == c[0]; },
              [](CardCode card) {
                return CardCode{'?', card[1]};
              });
  } else {
    return;  // "??" holds nothing of its own
  }
  EnableWhere([c](CardCode b) { return b == c; });
}

// Positions count from 1. A selection that is empty, starts outside the text or covers only blanks
// returns false and changes nothing.
bool TaskEditor::DeleteSelected(int start, int length) {
  const int size = static_cast<int>(task_.size());
  if (start < 1 || length <= 0 || start > size) return false;
  length = std::min(length, size - start + 1);
  auto at = [this](int pos) { return task_[static_cast<std::size_t>(pos - 1)]; };  // 1-based
  // Widen to whole codes, one character at each end at most.
  int first = start;
  int last = start + length - 1;
  // In "Ah Kd ", selecting just the "h" (start 2, length 1) moves first back to 1, so all of "Ah"
  // goes and "Kd " remains.
  if (start > 1 && at(start) != ' ' && at(start - 1) != ' ') first = start - 1;
  if (start + length <= size && at(last) != ' ' && at(start + length) != ' ') last = start + length;

  const std::string widened =
      task_.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
  const auto b = widened.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const std::string removed = widened.substr(b, widened.find_last_not_of(' ') - b + 1);

  std::string rest = task_;
  rest.erase(static_cast<std::size_t>(first - 1), widened.size());
  SetText(RepairSlots(rest));

  // Codes take two characters with a blank between them: "Ah Kd" has 5, and (5 + 1) / 3 = 2 codes,
  // starting at offsets 0 and 3.
  const int codes = (static_cast<int>(removed.size()) + 1) / 3;
  bool nonGapRemoved = false;
  for (int j = 1; j <= codes; ++j) {
    const CardCode c{removed[static_cast<std::size_t>(3 * j - 3)],
                     removed[static_cast<std::size_t>(3 * j - 2)]};
    GiveBack(c);
    nonGapRemoved |= !HasStar(c);
  }
  if (nonGapRemoved) enabled_[kAnyCardButton] = enabled_[kGapButton] = true;
  caption_ = LengthCaptionFor(Length());
  return true;
}

}  // namespace velkor
