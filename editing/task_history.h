#pragma once
// Undo and redo of task edits: the snapshots before the edits, newest last.
#include <cstddef>
#include <optional>
#include <vector>

#include "editing/task_editor.h"

namespace velkor {

class TaskHistory {
 public:
  // Older snapshots than this many are dropped.
  static constexpr std::size_t kDepth = 200;

  // The state before an edit that changed something; what could be redone is gone.
  void Record(TaskSnapshot before);
  // The state to bring back, or none; `current` goes to the redo side.
  std::optional<TaskSnapshot> Undo(TaskSnapshot current);
  std::optional<TaskSnapshot> Redo(TaskSnapshot current);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

 private:
  static void Push(std::vector<TaskSnapshot>& stack, TaskSnapshot s);
  std::vector<TaskSnapshot> undo_, redo_;
};

}  // namespace velkor
