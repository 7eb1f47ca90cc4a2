#pragma once
// A task line laid into the task as "Open" lays it: the task cleared, then each code entered by
// the palette button that shows it. The window and velkor-cli --task-file share it.
#include <string>
#include <vector>

#include "editing/task_editor.h"
#include "editing/task_line.h"

namespace velkor {

// Enters the line's codes into the editor, whose notation must already be the line's (when it
// shows one). Returns what was left out, as LeftOut gives it.
std::vector<std::string> ReplayTaskLine(TaskEditor& editor, const TaskLine& line);

}  // namespace velkor
