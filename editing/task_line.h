#pragma once
// The text of a task as it comes in, from a task file's first line or from the clipboard, read
// into codes for the replay; and the bytes of a task file. Texts are Windows-1251 bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/notation.h"

namespace velkor {

// The line padded with spaces to whole slots.
std::string PadToSlots(std::string_view line);

// Whether the padded line is made of whole slots, each a code of two characters other than a
// space followed by one space, or three spaces. Every task the program writes is.
bool InSlotForm(std::string_view padded);

// The notation that the first telling slot of a padded line shows, or none: a rank character
// that both notations do not share decides, else the suit character. Both built-in alphabets are
// searched, whatever notation is current.
std::optional<Notation> DetectNotation(std::string_view padded);

// A task text ready for the replay.
struct TaskLine {
  std::string text;                  // the codes in slot form
  std::optional<Notation> notation;  // to switch to before the replay
  std::vector<CardCode> codes;       // in order, each to be matched to a palette caption
  std::vector<std::string> pieces;   // what could not be cut into codes, as it stood
};

// A line in slot form is read slot by slot, as a task file always was. Any other line is cut at
// blanks (spaces, tabs, no-break spaces) and at the angle brackets of a chain line, whose leading
// «N. » is dropped; each piece of an even length gives its characters two by two, a piece of an
// odd length goes to `pieces`. Blank slots give no code.
TaskLine ParseTaskLine(std::string_view firstLine);

// What the replay in `tables` leaves out, in order: each code that no palette button shows, then
// each piece.
std::vector<std::string> LeftOut(const TaskLine& line, const NotationTables& tables);

// Whether some code of the line is the caption of a palette button of `tables`.
bool HoldsAPaletteCode(const TaskLine& line, const NotationTables& tables);

// The bytes of a task file: the task text, then CR LF.
std::string TaskFileBytes(std::string_view task);

}  // namespace velkor
