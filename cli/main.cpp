// velkor-cli: fold a chain, list the block layouts of a task, or search on every core.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/completion.h"
#include "cli/failure.h"
#include "cli/output.h"
#include "cli/search_options.h"
#include "cli/task_source.h"
#include "cli/text_codec.h"
#include "cli/usage_error.h"
#include "engine/process_start.h"
#include "engine/version.h"

namespace {

using velkor::cli::Printable;
using velkor::cli::SeeHelp;
using velkor::cli::UsageError;

constexpr std::string_view kSubcommands[] = {"fold", "variants", "count", "search", "merge"};

// Before the parser: an unknown word where the subcommand belongs is named as such.
void CheckSubcommand(int argc, char** argv) {
  if (argc < 2)
    throw UsageError("a subcommand is needed: fold, variants, count, search or merge" +
                     SeeHelp(nullptr));
  const std::string_view first = argv[1];
  if (first == "--completion" || first.rfind("--completion=", 0) == 0) {
    if (argc > (first == "--completion" ? 3 : 2))
      throw UsageError("unexpected argument \"" + Printable(argv[first == "--completion" ? 3 : 2]) +
                       "\" after --completion" + SeeHelp(nullptr));
    return;
  }
  if (first == "-h" || first == "--help" || first == "--version") {
    if (argc > 2)
      throw UsageError("unexpected argument \"" + Printable(argv[2]) + "\" after " +
                       std::string(first) + SeeHelp(nullptr));
    return;
  }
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
  return UsageError(what + SeeHelp(sub));
}

// Operands past the last one the subcommand takes. The parser keeps the "--" that SortedWords
// put before the operands among them.
void CheckLeftOver(const CLI::App& sub) {
  for (const std::string& word : sub.remaining()) {
    if (word == "--") continue;
    throw UsageError("unexpected argument \"" + Printable(word) + "\" for " + sub.get_name() +
                     SeeHelp(&sub));
  }
  // A flag given twice is counted, not refused, by the parser.
  for (const CLI::Option* opt : sub.get_options())
    if (opt->count() > 1 && opt->get_name().rfind("--", 0) == 0 && opt->get_name() != "--help")
      throw UsageError("option " + opt->get_name() + " is given more than once" + SeeHelp(&sub));
}

constexpr const char* kTaskFileHelp =
    "Read the task from the first line of FILE, as the window opens a task file (.vkt)";

// The task of variants, count or search: the operand, standard input ("-") or --task-file.
std::string TaskOf(const CLI::App& sub, const std::string& operand,
                   const std::optional<std::string>& file, const std::string& defs) {
  const bool given = sub.count("TASK") > 0;
  if (given && file)
    throw UsageError("the task is given twice, as TASK and by --task-file" + SeeHelp(&sub));
  if (!given && !file) throw UsageError("TASK is required" + SeeHelp(&sub));
  const velkor::Notation notation =
      velkor::cli::SameIgnoringCase(defs, "En") ? velkor::Notation::En : velkor::Notation::Ru;
  if (file) return velkor::cli::TaskFromFile(*file, notation);
  if (operand == "-") return velkor::cli::TaskFromFile("-", notation);
  return operand;
}

int Main(int argc, char** argv, const velkor::StartState& start) {
  using namespace velkor::cli;
  CLI::App app("Folds, lays out and searches 36-card patience chains.", "velkor-cli");
  app.set_version_flag("--version", std::string("velkor-cli ") + velkor::kVersion);
  app.require_subcommand(0, 1);  // CheckSubcommand asks for one
  std::optional<std::string> completion;
  app.add_option("--completion", completion,
                 "Print the completion script for the shell bash, zsh or fish, and exit")
      ->type_name("SHELL");

  std::vector<std::string> cards;
  bool check = false;
  bool steps = false;
  CLI::App* fold = app.add_subcommand(
      "fold",
      "Fold a dealt chain, or a chain line of a log, and print its chain line and fold line");
  fold->add_option("CARD", cards,
                   "The 36 cards, in UTF-8, one per argument or several in one; or a chain line "
                   "as the logs hold it, such as \"<6\xD0\xBF\x37\xD0\xBF><8\xD0\xBF...>\"; or "
                   "- for one chain or chain line per line of standard input")
      ->required()
      ->type_name("");
  fold->add_flag("--check", check,
                 "Compare the brackets of a chain line with the fold's segments; status 3 when "
                 "they differ");
  fold->add_flag("--steps", steps,
                 "Then print the fold's take-outs, one a line: the card taken out, the three cards "
                 "tested, what the outer two share and the segment");

  std::string task;
  std::optional<std::string> variantsFile;
  CLI::App* variants =
      app.add_subcommand("variants", "Write every block layout of the task to \"variants\"");
  variants
      ->add_option("TASK", task,
                   "The task, in UTF-8, such as \"\xD0\xA2\xD0\xB1 ** 7? ** \"; - reads it from "
                   "standard input as a task file")
      ->type_name("");
  variants->add_option("--task-file", variantsFile, kTaskFileHelp)->type_name("FILE");

  std::string countTask, countDefs = velkor::DefsSetting().initial;
  CLI::App* count = app.add_subcommand(
      "count",
      "Print how many chains fit the task (exact, or a bound) and the time to deal them all");
  std::optional<std::string> countFile;
  count
      ->add_option("TASK", countTask,
                   "The task, in UTF-8; - reads it from standard input as a task file")
      ->type_name("");
  count->add_option("--task-file", countFile, kTaskFileHelp)->type_name("FILE");
  count->add_option("--defs", countDefs, DefsHelp())->type_name(Choices(velkor::DefsSetting()));
  bool countJson = false;
  count->add_flag("--json", countJson,
                  "Print one JSON object: chains, exact, bound, seconds, chains_per_second");

  SearchOptions options;
  CLI::App* search = app.add_subcommand("search", "Search for chains that fold down to two cards");
  AddSearchOptions(*search, options);

  std::vector<std::string> mergeFiles;
  std::string mergeStats;
  bool mergePartial = false;
  CLI::App* merge = app.add_subcommand(
      "merge",
      "Check that the --stats files of the parts of one search make a whole, and print its "
      "summary");
  merge
      ->add_option("FILE", mergeFiles,
                   "The --stats files of the parts: of a full search each part once, of random "
                   "searches each with a seed of its own")
      ->required()
      ->type_name("");
  CLI::Option* mergeStatsOption =
      merge->add_option("--stats", mergeStats, "Write the figures of the whole to FILE as JSON")
          ->type_name("FILE");
  merge->add_flag("--partial", mergePartial,
                  "Put together what there is when parts are missing or unfinished, say what "
                  "lacks, and end with status 4");
  for (CLI::App* sub : {fold, variants, count, search, merge}) sub->allow_extras();

  CheckSubcommand(argc, argv);
  const bool toCommand = std::string_view(argv[1]).rfind("-", 0) != 0;
  std::vector<std::string> words(argv, argv + (toCommand ? std::min(argc, 2) : argc));
  if (argc > 2 && toCommand) {
    const CLI::App* sub = app.get_subcommand(argv[1]);
    const std::vector<std::string> sorted =
        SortedWords(*sub, std::vector<std::string>(argv + 2, argv + argc));
    words.insert(words.end(), sorted.begin(), sorted.end());
  }
  std::vector<const char*> sortedArgv;
  for (const std::string& word : words) sortedArgv.push_back(word.c_str());
  try {
    app.parse(static_cast<int>(sortedArgv.size()), sortedArgv.data());
  } catch (const CLI::Success& e) {  // --help or --version
    std::ostringstream out, err;
    app.exit(e, out, err);
    PrintOut(out.str());
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    const CLI::App* sub = *fold       ? fold
                          : *variants ? variants
                          : *count    ? count
                          : *search   ? search
                          : *merge    ? merge
                                      : nullptr;
    throw Explained(e, sub);
  }

  // Nothing written to a standard output that was closed is ever seen.
  if (start.stdoutWasClosed) throw OutputError(EBADF);
  if (completion) {
    const std::string script = CompletionScript(app, *completion);
    if (script.empty())
      throw UsageError("--completion: \"" + Printable(*completion) +
                       "\" is none of \"bash\", \"zsh\", \"fish\"" + SeeHelp(nullptr));
    PrintOut(script);
    return kExitOk;
  }
  const CLI::App* sub = *fold       ? fold
                        : *variants ? variants
                        : *count    ? count
                        : *merge    ? merge
                                    : search;
  CheckLeftOver(*sub);
  try {
    if (sub == fold) return RunFold(cards, check, steps);
    if (sub == variants) return RunVariants(TaskOf(*sub, task, variantsFile, "Ru"));
    if (sub == count)
      return RunCount(TaskOf(*sub, countTask, countFile, countDefs), countDefs, countJson);
    if (sub == merge)
      return RunMerge(mergeFiles, mergeStatsOption->count() ? &mergeStats : nullptr, mergePartial);
    options.task = TaskOf(*sub, options.task, options.taskFile, options.defs.value_or("Ru"));
    return RunSearch(options);
  } catch (const UsageError& e) {
    // A bad value of an option: its help is the place to look.
    const std::string what = e.what();
    if (what.rfind("--", 0) == 0) throw UsageError(what + SeeHelp(sub));
    throw;
  }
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
