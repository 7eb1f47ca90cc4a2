// Arbitrary sequences of palette clicks, selections, clearing and notation switches.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editing/palette.h"
#include "editing/task_editor.h"
#include "editing/translate.h"
#include "engine/errors.h"
#include "engine/task_text.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace velkor;

bool InSlotForm(const std::string& t) {
  if (t.size() % 3 != 0) return false;
  for (std::size_t i = 0; i < t.size(); i += 3)
    if (t[i] == ' ' || t[i + 1] == ' ' || t[i + 2] != ' ') return false;
  return true;
}

int NonGapSlots(const std::string& t) {
  int n = 0;
  for (int k = 1; k <= SlotCount(t); ++k) n += !IsGap(SlotCode(t, k));
  return n;
}

// With clicks on enabled buttons only, no card can be entered twice.
bool CardsDistinct(const std::string& t, const NotationTables& tables) {
  std::uint64_t seen = 0;
  for (int k = 1; k <= SlotCount(t); ++k) {
    const Card c = tables.DeckIndex(SlotCode(t, k));
    if (c == kNoCard) continue;
    if ((seen >> c) & 1) return false;
    seen |= 1ull << c;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Notation notation = Notation::Ru;
  TaskEditor editor(TablesFor(notation));
  bool onlyEnabledClicks = true;  // as a user at the palette; broken by replays and switches
  for (std::size_t i = 0; i + 2 < size; i += 3) {
    const std::uint8_t op = data[i], a = data[i + 1], b = data[i + 2];
    switch (op % 8) {
      case 0:
      case 1:
      case 2:
      case 3: {  // a click
        const int button = 1 + a % kPaletteCount;
        if (!editor.Enabled(button)) {
          if (!(b & 1)) break;  // a disabled button cannot be clicked, but a replay passes it
          onlyEnabledClicks = false;
        }
        editor.AddTaskCard(button);
        break;
      }
      case 4:
      case 5: {  // a selection, then "delete selected"
        const int length = static_cast<int>(editor.Task().size());
        if (length == 0) break;
        const int start = 1 + a % length;
        const int count = b % (length - start + 2);
        editor.DeleteSelected(start, count);
        FUZZ_CHECK(InSlotForm(editor.Task()));
        break;
      }
      case 6:
        editor.ClearTask();
        FUZZ_CHECK(editor.Task().empty());
        for (int k = 1; k <= kPaletteCount; ++k) FUZZ_CHECK(editor.Enabled(k));
        break;
      case 7: {  // the notation switch
        const Notation to = a & 1 ? Notation::En : Notation::Ru;
        editor.SetTask(TranslateTask(editor.Task(), MappingTo(to)));
        editor.SetNotation(TablesFor(to));
        notation = to;
        onlyEnabledClicks = false;
        for (int k = 1; k <= kPaletteCount; ++k) FUZZ_CHECK(editor.Enabled(k));
        break;
      }
    }
    const std::string& task = editor.Task();
    FUZZ_CHECK(InSlotForm(task));
    FUZZ_CHECK(editor.LengthCaption() == TaskEditor::LengthCaptionFor(TaskLength(task)));
    FUZZ_CHECK(editor.StepRunEnabled() == (TaskLength(task) >= 36));
    if (onlyEnabledClicks) {
      FUZZ_CHECK(NonGapSlots(task) <= 36);
      FUZZ_CHECK(CardsDistinct(task, TablesFor(notation)));
    }
    // Whatever the task, its analysis and the refusals hold together.
    try {
      CheckTask(AnalyseTask(task), TablesFor(notation));
    } catch (const TaskRefused&) {
    }
  }
  return 0;
}
