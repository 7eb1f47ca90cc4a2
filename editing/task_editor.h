#pragma once
// The task being composed: its Windows-1251 text and the enabled flags of the 51 palette buttons,
// with the rules of entry, removal and clearing. The window mirrors this state onto its controls.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "editing/palette.h"
#include "engine/notation.h"

namespace velkor {

// What an edit of the task changes: the text and the enabled flags of the palette, which mean the
// same cards in both notations.
struct TaskSnapshot {
  std::string task;
  Notation notation = Notation::Ru;               // of the text
  std::array<bool, kPaletteCount + 1> enabled{};  // index 0 unused
  bool operator==(const TaskSnapshot&) const = default;
};

class TaskEditor {
 public:
  explicit TaskEditor(const NotationTables& tables);

  // Runs after every change of the text, once this model's part of Edit1Change is done.
  void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

  const std::string& Task() const { return task_; }
  int Length() const;                                            // L of the current text
  const std::string& LengthCaption() const { return caption_; }  // "Task (L=../36)"
  bool Enabled(int index) const { return enabled_[index]; }
  CardCode ButtonCaption(int index) const { return captions_[index]; }
  const NotationTables& Tables() const { return *tables_; }
  // "step" and "Run" as the last Edit1Change left them: enabled for a complete task.
  bool StepRunEnabled() const { return stepRunEnabled_; }

  // The click action of palette button `index`; it appends the code whether or not the button is
  // enabled (the task file replay relies on that).
  void AddTaskCard(int index);

  // "delete selected" on the characters start..start+length-1 (1-based). Returns whether codes
  // were removed.
  bool DeleteSelected(int start, int length);

  // "Clear Task".
  void ClearTask();

  // A new text that keeps the palette as it is (the notation switch); Edit1Change runs if it
  // differs.
  void SetTask(std::string_view text);

  // The captions of another notation, every button enabled.
  void SetNotation(const NotationTables& tables);

  TaskSnapshot Snapshot() const;
  // Brings back a snapshot, its text carried over to the current notation; Edit1Change runs if the
  // text differs.
  void Restore(const TaskSnapshot& snapshot);

  // The first button whose caption is `code`, or 0.
  int FindButton(CardCode code) const;

  static std::string LengthCaptionFor(int length);

 private:
  void SetText(std::string_view text);
  void Append(std::string_view text);
  void Edit1Change();
  void ExhaustionPass();
  bool DisableWhere(const std::function<bool(CardCode)>& matches);
  int DisabledCards(const std::function<bool(CardCode)>& matches) const;
  void GiveBack(CardCode removed);
  bool InTask(CardCode code) const;
  void EnableWhere(const std::function<bool(CardCode)>& matches);
  void CountSlots();

  // What the exhaustion pass and L need of the task's whole slots. Appending counts only the new
  // slots, so a replay of n codes takes time linear in n; any other change counts afresh.
  struct SlotCounts {
    int slotCount = 0;  // whole slots counted so far
    int nonGap = 0;
    bool gap = false;
    std::array<int, kRankCount> rankWildcards{};
    std::array<int, kSuitCount> suitWildcards{};
  };

  const NotationTables* tables_;
  std::string task_;
  SlotCounts counts_;
  std::string caption_;
  std::array<CardCode, kPaletteCount + 1> captions_{};  // index 0 unused
  std::array<bool, kPaletteCount + 1> enabled_{};
  bool stepRunEnabled_ = false;
  std::function<void()> changed_;
};

// Brings a text back to slot form after a deletion: runs of spaces become one, two codes that
// were joined are parted, no leading space, one trailing space.
std::string RepairSlots(std::string_view text);

}  // namespace velkor
