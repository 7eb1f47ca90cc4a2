#pragma once
// The window program's command line, read before any window or display is touched, so that
// "--help" and "--version" work without a desktop.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

// What the window starts with. A new option is a field here and a case in ParseCommandLine.
struct WindowOptions {
  std::optional<std::uint64_t> seed;  // none: seeded from the clock
  std::optional<std::string>
      taskFile;  // opened once the window is up, as the command line named it
};

struct CommandLine {
  WindowOptions options;
  std::optional<int> exitStatus;  // set: print `output` / `error` and end with this status
  std::string output;             // for standard output
  std::string error;              // for standard error
};

// `args` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace velkor
