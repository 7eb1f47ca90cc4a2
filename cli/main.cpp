// velkor-cli: fold a chain, list the block layouts of a task, or search on every core.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/output.h"
#include "cli/search_options.h"
#include "cli/usage_error.h"
#include "engine/process_start.h"
#include "engine/version.h"

namespace {

using velkor::cli::UsageError;

constexpr std::string_view kSubcommands[] = {"fold", "variants", "count", "search"};

std::string SeeHelp(const CLI::App* sub) {
  return std::string("; see velkor-cli ") + (sub ? sub->get_name() + " " : "") + "--help";
}

// Before the parser: an unknown word where the subcommand belongs is named as such.
void CheckSubcommand(int argc, char** argv) {
  if (argc < 2)
    throw UsageError("a subcommand is needed: fold, variants, count or search" + SeeHelp(nullptr));
  const std::string_view first = argv[1];
  if (first == "-h" || first == "--help" || first == "--version") return;
  for (std::string_view known : kSubcommands)
    if (first == known) return;
  if (!first.empty() && first[0] == '-')
    throw UsageError("unknown option \"" + std::string(first) + "\"" + SeeHelp(nullptr));
  throw UsageError("unknown subcommand \"" + std::string(first) + "\"" + SeeHelp(nullptr));
}

// The parser's own complaints, in the words of the other messages.
UsageError Explained(const CLI::ParseError& e, const CLI::App* sub) {
  const std::string what = e.what();
  const std::size_t colon = what.find(": ");
  const std::string option = colon == std::string::npos ? "" : what.substr(0, colon);
  if (option.rfind("--", 0) == 0 && what.find("At Most") != std::string::npos)
    return UsageError("option " + option + " is given more than once" + SeeHelp(sub));
  if (option.rfind("--", 0) == 0 && what.find("missing") != std::string::npos)
    return UsageError("option " + option + " needs a value" + SeeHelp(sub));
  if (what.find("required") != std::string::npos && option.empty()) {
    std::string lower = what;
    lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    return UsageError(lower + SeeHelp(sub));
  }
  return UsageError(what + SeeHelp(sub));
}

// Words that no option took: an unknown option or a stray argument.
void CheckLeftOver(const CLI::App& sub) {
  for (const std::string& word : sub.remaining()) {
    if (!word.empty() && word[0] == '-')
      throw UsageError("unknown option \"" + word + "\" for " + sub.get_name() + SeeHelp(&sub));
    throw UsageError("unexpected argument \"" + word + "\" for " + sub.get_name() + SeeHelp(&sub));
  }
  // A flag given twice is counted, not refused, by the parser.
  for (const CLI::Option* opt : sub.get_options())
    if (opt->count() > 1 && opt->get_name().rfind("--", 0) == 0 && opt->get_name() != "--help")
      throw UsageError("option " + opt->get_name() + " is given more than once" + SeeHelp(&sub));
}

int Main(int argc, char** argv, const velkor::StartState& start) {
  using namespace velkor::cli;
  CLI::App app("Folds, lays out and searches 36-card patience chains.", "velkor-cli");
  app.set_version_flag("--version", std::string("velkor-cli ") + velkor::kVersion);
  app.require_subcommand(1);

  std::vector<std::string> cards;
  bool check = false;
  CLI::App* fold = app.add_subcommand(
      "fold",
      "Fold a dealt chain, or a chain line of a log, and print its chain line and fold line");
  fold->add_option("CARD", cards,
                   "The 36 cards, in UTF-8, one per argument or several in one; or a chain line "
                   "as the logs hold it, such as \"<6\xD0\xBF\x37\xD0\xBF><8\xD0\xBF...>\"")
      ->required()
      ->type_name("");
  fold->add_flag("--check", check,
                 "Compare the brackets of a chain line with the fold's segments; status 3 when "
                 "they differ");

  std::string task;
  CLI::App* variants =
      app.add_subcommand("variants", "Write every block layout of the task to \"variants\"");
  variants->add_option("TASK", task, "The task, in UTF-8, such as \"\xD0\xA2\xD0\xB1 ** 7? ** \"")
      ->required()
      ->type_name("");

  std::string countTask, countDefs = velkor::DefsSetting().initial;
  CLI::App* count = app.add_subcommand(
      "count",
      "Print how many chains fit the task (exact, or a bound) and the time to deal them all");
  count->add_option("TASK", countTask, "The task, in UTF-8")->required()->type_name("");
  count->add_option("--defs", countDefs, DefsHelp())->type_name(Choices(velkor::DefsSetting()));

  SearchOptions options;
  CLI::App* search = app.add_subcommand("search", "Search for chains that fold down to two cards");
  AddSearchOptions(*search, options);
  for (CLI::App* sub : {fold, variants, count, search}) sub->allow_extras();

  CheckSubcommand(argc, argv);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::ostringstream out, err;
    app.exit(e, out, err);
    PrintOut(out.str());
    return kExitOk;
  } catch (const CLI::CallForAllHelp& e) {
    std::ostringstream out, err;
    app.exit(e, out, err);
    PrintOut(out.str());
    return kExitOk;
  } catch (const CLI::CallForVersion& e) {
    std::ostringstream out, err;
    app.exit(e, out, err);
    PrintOut(out.str());
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    const CLI::App* sub = *fold       ? fold
                          : *variants ? variants
                          : *count    ? count
                          : *search   ? search
                                      : nullptr;
    throw Explained(e, sub);
  }

  // Nothing written to a standard output that was closed is ever seen.
  if (start.stdoutWasClosed) throw OutputError(EBADF);
  if (*fold) {
    CheckLeftOver(*fold);
    return RunFold(cards, check);
  }
  if (*variants) {
    CheckLeftOver(*variants);
    return RunVariants(task);
  }
  if (*count) {
    CheckLeftOver(*count);
    return RunCount(countTask, countDefs);
  }
  CheckLeftOver(*search);
  return RunSearch(options);
}

}  // namespace

int main(int argc, char** argv) {
  const velkor::StartState start = velkor::PrepareProcess();
  velkor::cli::NoteStandardOutput(start.stdoutWasClosed);
  try {
    return Main(argc, argv, start);
  } catch (...) {
    return velkor::cli::ReportFailure(std::current_exception());
  }
}
