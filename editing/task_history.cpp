/*
 * Keeps two bounded stacks of snapshots; undo and redo each take the newest state from one stack
 * and put the caller's current state on the other.
 */
#include "editing/task_history.h"

#include <utility>

namespace velkor {

void TaskHistory::Push(std::vector<TaskSnapshot>& stack, TaskSnapshot s) {
  // At 200 entries the oldest, at the front, goes first, so the size stays within kDepth.
  if (stack.size() == kDepth) stack.erase(stack.begin());
  stack.push_back(std::move(s));
}

void TaskHistory::Record(TaskSnapshot before) {
  Push(undo_, std::move(before));
  redo_.clear();
}

std::optional<TaskSnapshot> TaskHistory::Undo(TaskSnapshot current) {
  if (undo_.empty()) return std::nullopt;
  TaskSnapshot back = std::move(undo_.back());
  undo_.pop_back();
  Push(redo_, std::move(current));
  return back;
}

std::optional<TaskSnapshot> TaskHistory::Redo(TaskSnapshot current) {
  if (redo_.empty()) return std::nullopt;
  TaskSnapshot again = std::move(redo_.back());
  redo_.pop_back();
  Push(undo_, std::move(current));
  return again;
}

}  // namespace velkor
