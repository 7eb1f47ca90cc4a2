#pragma once
// Where a command's task comes from: the TASK operand, "-" for standard input, or --task-file
// FILE. A file and standard input are read as the window's "Open" reads a task file: the first
// line, UTF-8 or Windows-1251, its codes laid in by the palette in the notation it shows.
#include <optional>
#include <string>

#include "engine/notation.h"

namespace velkor::cli {

// The task as UTF-8 text for ReadTask. `defs` is the notation of a line that shows none. Codes
// that no palette button shows are left out, and a line on standard error names them. Throws
// IoError when the file or standard input cannot be read, UsageError when it does not exist.
std::string TaskFromFile(const std::string& path, Notation defs);

}  // namespace velkor::cli
