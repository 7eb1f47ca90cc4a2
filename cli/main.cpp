// velkor-cli: fold a chain, list the block layouts of a task, or search on every core.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/text_codec.h"
#include "cli/usage_error.h"
#include "engine/errors.h"
#include "engine/process_start.h"
#include "engine/version.h"
#include "search/whole_number.h"

namespace {

int Fail(int status, const std::string& utf8Message) {
  std::fprintf(stderr, "velkor-cli: %s\n", utf8Message.c_str());
  return status;
}

// Engine and search messages quote codes in Windows-1251.
std::string FromEngine(const char* message) {
  velkor::cli::Codec codec;
  return codec.ToUtf8(message);
}

}  // namespace

int main(int argc, char** argv) {
  const velkor::StartState start = velkor::PrepareProcess();
  using namespace velkor::cli;
  CLI::App app("Folds, lays out and searches 36-card patience chains.", "velkor-cli");
  app.set_version_flag("--version", std::string("velkor-cli ") + velkor::kVersion);
  app.require_subcommand(1);

  std::vector<std::string> cards;
  CLI::App* fold =
      app.add_subcommand("fold", "Fold a dealt chain and print its chain line and fold line");
  fold->add_option("CARD", cards, "The 36 cards, in UTF-8, one per argument or several in one")
      ->required();

  std::string task;
  CLI::App* variants =
      app.add_subcommand("variants", "Write every block layout of the task to \"variants\"");
  variants->add_option("TASK", task, "The task, in UTF-8, such as \"\xD0\xA2\xD0\xB1 ** 7? ** \"")
      ->required();

  std::string countTask, countDefs = "Ru";
  CLI::App* count = app.add_subcommand(
      "count", "Print how many chains fit the task (exact, or a bound) and the time to deal them all");
  count->add_option("TASK", countTask, "The task, in UTF-8")->required();
  count->add_option("--defs", countDefs, "Notation Ru or En (default Ru; a task's own codes decide)");

  SearchOptions options;
  CLI::App* search = app.add_subcommand("search", "Search for chains that fold down to two cards");
  AddSearchOptions(*search, options);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Fail(kExitUsage, e.what());
  }

  try {
    // Nothing written to a standard output that was closed is ever seen.
    if (start.stdoutWasClosed)
      throw velkor::IoError("standard output",
                            std::string("cannot be written: ") + std::strerror(EBADF));
    if (*fold) return RunFold(cards);
    if (*variants) return RunVariants(task);
    if (*count) return RunCount(countTask, countDefs);
    return RunSearch(options);
  } catch (const UsageError& e) {
    return Fail(kExitUsage, e.what());
  } catch (const velkor::TaskRefused& e) {
    return Fail(kExitUsage, "the task is refused: " + FromEngine(e.what()));
  } catch (const velkor::SettingError& e) {
    return Fail(kExitUsage, FromEngine(e.what()));
  } catch (const velkor::IoError& e) {
    return Fail(kExitIoError, e.what());
  } catch (const std::exception& e) {
    return Fail(kExitIoError, e.what());
  }
}
