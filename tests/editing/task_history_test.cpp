/*
 * Checks that undo and redo trade snapshots: the caller passes its current state and gets the
 * neighbouring one back, and what went into Undo is what a later Redo returns.
 */
#include "editing/task_history.h"

#include <gtest/gtest.h>

#include <string>

namespace velkor {
namespace {

TaskSnapshot Of(const std::string& task) {
  TaskSnapshot s;
  s.task = task;
  return s;
}

TEST(TaskHistoryTest, UndoThenRedoWalksBackAndForth) {
  TaskHistory h;
  EXPECT_FALSE(h.Undo(Of("now")).has_value());
  h.Record(Of(""));
  h.Record(Of("6s "));
  EXPECT_EQ(h.Undo(Of("6s 7s ")), Of("6s "));
  EXPECT_EQ(h.Undo(Of("6s ")), Of(""));
  EXPECT_FALSE(h.Undo(Of("")).has_value());
  EXPECT_EQ(h.Redo(Of("")), Of("6s "));
  EXPECT_EQ(h.Redo(Of("6s ")), Of("6s 7s "));
  EXPECT_FALSE(h.Redo(Of("6s 7s ")).has_value());
  // A new edit after an undo leaves nothing to redo.
  EXPECT_TRUE(h.Undo(Of("6s 7s ")).has_value());
  h.Record(Of("6s "));
  EXPECT_FALSE(h.CanRedo());
}

TEST(TaskHistoryTest, KeepsTheNewestSnapshotsUpToItsDepth) {
  TaskHistory h;
  for (std::size_t i = 0; i < TaskHistory::kDepth + 5; ++i) h.Record(Of(std::to_string(i)));
  std::size_t undone = 0;
  std::string last;
  // Each call takes one recorded snapshot out, so the loop ends when Undo gives an empty optional,
  // with the oldest snapshot still kept in `last`.
  while (const auto s = h.Undo(Of("x"))) {
    last = s->task;
    ++undone;
  }
  EXPECT_EQ(undone, TaskHistory::kDepth);
  EXPECT_EQ(last, "5");  // the five oldest went
}

}  // namespace
}  // namespace velkor
