#pragma once
// The first line of a task file, read back or written, as Windows-1251 bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/notation.h"

namespace velkor {

// The line padded with spaces to whole slots.
std::string PadToSlots(std::string_view line);

// The notation that the first telling slot of a padded line shows, or none: a rank character
// that both notations do not share decides, else the suit character. Both built-in alphabets are
// searched, whatever notation is current.
std::optional<Notation> DetectNotation(std::string_view padded);

// A task file's first line ready for the replay.
struct TaskLine {
  std::string text;                  // padded to whole slots
  std::optional<Notation> notation;  // to switch to before the replay
  std::vector<CardCode> codes;       // slot codes in order, each to be matched to a palette caption
};

TaskLine ParseTaskLine(std::string_view firstLine);

// The bytes of a task file: the task text, then CR LF.
std::string TaskFileBytes(std::string_view task);

}  // namespace velkor
