/*
 * Turns the arguments into a CommandLine that holds either the gathered options or an exit status
 * with its text; nothing is printed here. Reading goes from left to right, and help, version or
 * the first error ends it at once, leaving later arguments unchecked.
 */
#include "ui/command_line.h"

#include <charconv>
#include <string_view>

#include "engine/version.h"

namespace velkor {
namespace {

constexpr int kUsageError = 2;

std::string Usage() {
  return std::string(
      "The Velkor calculator's window.\n"
      "Usage: velkor [OPTIONS] [FILE.vkt]\n\n"
      "Positionals:\n"
      "  FILE.vkt                    A task file to open, as Open would\n\n"
      "Options:\n"
      "  -h,--help                   Print this help message and exit\n"
      "  --version                   Display program version information and exit\n"
      "  --seed S                    Seed the random source with S to repeat a session\n");
}

// Starts from a fresh CommandLine, so options gathered before the error are dropped.
CommandLine Fail(const std::string& message) {
  CommandLine c;
  c.exitStatus = kUsageError;
  c.error = "velkor: " + message + "\nRun with --help for more information.\n";
  return c;
}

// The whole text must be digits: "12x" stops before the end, "-5" fails because from_chars takes
// no minus for an unsigned type, and 18446744073709551616 is out of range.
std::optional<std::uint64_t> Seed(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Qt's own options, which QApplication takes out of the command line.
bool QtOption(std::string_view arg, bool& takesValue) {
  static constexpr std::string_view kWithValue[] = {
      "-platform",        "-platformpluginpath", "-platformtheme", "-plugin",
      "-qwindowgeometry", "-qwindowtitle",       "-qwindowicon",   "-display",
      "-style",           "-stylesheet",         "-session"};
  static constexpr std::string_view kFlags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb",
                                                "-sync"};
  // Qt accepts one or two dashes, so "--platform" is compared as "-platform".
  if (arg.substr(0, 2) == "--") arg.remove_prefix(1);
  for (const std::string_view o : kWithValue)
    if (arg == o) return takesValue = true;
  for (const std::string_view o : kFlags)
    if (arg == o) {
      takesValue = false;
      return true;
    }
  return false;
}

}  // namespace

// Expects the arguments without the program's name, which would otherwise be taken as the task
// file.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  bool options = true;  // until "--"
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // An empty argument counts as a file name, as does anything after "--", even with a leading
    // dash.
    if (!options || arg.empty() || arg.front() != '-') {
      if (c.options.taskFile)
        return Fail("one task file at a time, not \"" + *c.options.taskFile + "\" and \"" +
                    std::string(arg) + "\"");
      c.options.taskFile = std::string(arg);
      continue;
    }
    if (arg == "--") {
      options = false;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      c.exitStatus = 0;
      c.output = Usage();
      return c;
    }
    if (arg == "--version") {
      c.exitStatus = 0;
      c.output = std::string("velkor ") + kVersion + "\n";
      return c;
    }
    if (arg == "--seed" || arg.substr(0, 7) == "--seed=") {
      std::string_view value;
      if (arg == "--seed") {
        if (i + 1 == args.size()) return Fail("--seed needs a value");
        // The next argument is the value whatever it looks like, so "--seed --help" is an error,
        // not a call for help.
        value = args[++i];
      } else {
        value = arg.substr(7);
      }
      c.options.seed = Seed(value);
      if (!c.options.seed)
        return Fail("--seed takes a whole number from 0 to 18446744073709551615, not \"" +
                    std::string(value) + "\"");
      continue;
    }
    if (bool takesValue = false; QtOption(arg, takesValue)) {
      // Steps over the value, which would otherwise be read as a task file. If it is missing, i
      // passes the end and the loop stops.
      if (takesValue) ++i;
      continue;
    }
    return Fail("unknown argument \"" + std::string(arg) + "\"");
  }
  return c;
}

}  // namespace velkor
