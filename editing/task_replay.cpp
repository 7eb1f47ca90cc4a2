/*
 * Enters the codes in line order; one whose button index is 0 is skipped and the replay goes on.
 */
#include "editing/task_replay.h"

namespace velkor {

std::vector<std::string> ReplayTaskLine(TaskEditor& editor, const TaskLine& line) {
  editor.ClearTask();
  for (const CardCode code : line.codes)
    if (const int index = editor.FindButton(code); index != 0) editor.AddTaskCard(index);
  return LeftOut(line, editor.Tables());
}

}  // namespace velkor
