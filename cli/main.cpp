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

// Parse looks the first word up in the parser by name once it has passed this list, so a name
// added here needs a subcommand of the same name in AddCommands.
constexpr std::string_view kSubcommands[] = {"fold", "variants", "count", "search", "merge"};

// Before the parser: an unknown word where the subcommand belongs is named as such.
void CheckSubcommand(int argc, char** argv) {
  if (argc < 2)
    throw UsageError("a subcommand is needed: fold, variants, count, search or merge" +
                     SeeHelp(nullptr));
  const std::string_view first = argv[1];
  // The shell may be a word of its own or follow the equals sign, which moves the first surplus
  // word: "--completion bash" fills argv[1] and argv[2], so argv[3] is too many, while after
  // "--completion=bash" argv[2] already is.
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
  // A word with a leading dash is reported as an option, so a mistyped option is not called a
  // subcommand.
  if (!first.empty() && first[0] == '-')
    throw UsageError("unknown option \"" + std::string(first) + "\"" + SeeHelp(nullptr));
  throw UsageError("unknown subcommand \"" + std::string(first) + "\"" + SeeHelp(nullptr));
}

// The parser's own complaints, in the words of the other messages.
UsageError Explained(const CLI::ParseError& e, const CLI::App* sub) {
  const std::string what = e.what();
  // The parser puts the option's name before the first ": ". Without a colon `option` stays empty,
  // both tests below fail and the text is passed on whole.
  const std::size_t colon = what.find(": ");
  const std::string option = colon == std::string::npos ? "" : what.substr(0, colon);
  // This test and the next rest on the wording of CLI11's messages; a message that fits neither
  // still reaches the user, in the parser's own words.
  if (option.rfind("--", 0) == 0 && what.find("At Most") != std::string::npos)
    return UsageError("option " + option + " is given more than once" + SeeHelp(sub));
  if (option.rfind("--", 0) == 0 && what.find("missing") != std::string::npos)
    return UsageError("option " + option + " needs a value" + SeeHelp(sub));
  return UsageError(what + SeeHelp(sub));
}

// Operands past the last one the subcommand takes. The parser keeps the "--" that SortedWords
// put before the operands among them.
void CheckLeftOver(const CLI::App& sub) {
  // The parser collects surplus words instead of refusing them because AddCommands calls
  // allow_extras, so this check has to run before the subcommand does.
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
  // Presence is asked of the parser, not judged by an empty `operand`, so that a missing TASK and
  // an empty one stay apart.
  const bool given = sub.count("TASK") > 0;
  if (given && file)
    throw UsageError("the task is given twice, as TASK and by --task-file" + SeeHelp(&sub));
  if (!given && !file) throw UsageError("TASK is required" + SeeHelp(&sub));
  // Every value other than "En", in whatever case, counts as Ru here; a wrong value is not refused
  // at this point. The notation matters only for a task read from a file or standard input, since
  // a typed task is returned as it stands.
  const velkor::Notation notation =
      velkor::cli::SameIgnoringCase(defs, "En") ? velkor::Notation::En : velkor::Notation::Ru;
  if (file) return velkor::cli::TaskFromFile(*file, notation);
  if (operand == "-") return velkor::cli::TaskFromFile("-", notation);
  return operand;
}

// What each subcommand reads off its command line.
struct FoldArgs {
  std::vector<std::string> cards;
  bool check = false;
  bool steps = false;
};
struct VariantsArgs {
  std::string task;
  std::optional<std::string> file;
};
struct CountArgs {
  // `defs` starts at the setting's initial value, so RunCount receives that value when --defs is
  // not given.
  std::string task, defs = velkor::DefsSetting().initial;
  std::optional<std::string> file;
  bool json = false;
};
struct MergeArgs {
  std::vector<std::string> files;
  std::string stats;
  // Kept to tell a missing --stats from one with an empty name: the first reaches RunMerge as
  // null, the second as an empty string that it refuses.
  const CLI::Option* statsOption = nullptr;
  bool partial = false;
};

// The program's options and its five subcommands, each with what it reads.
struct Commands {
  // The parser writes into the argument fields below through references bound in AddCommands, so
  // this object must stay in place and outlive the parse.
  CLI::App app{"Folds, lays out and searches 36-card patience chains.", "velkor-cli"};
  std::optional<std::string> completion;
  FoldArgs foldArgs;
  VariantsArgs variantsArgs;
  CountArgs countArgs;
  velkor::cli::SearchOptions searchArgs;
  MergeArgs mergeArgs;
  // These pointers are null until AddCommands runs, and the subcommands they point to belong to
  // `app`.
  CLI::App* fold = nullptr;
  CLI::App* variants = nullptr;
  CLI::App* count = nullptr;
  CLI::App* search = nullptr;
  CLI::App* merge = nullptr;

  // The subcommand the parser took, or null.
  const CLI::App* Chosen() const {
    // An App converts to true once the parser has taken it. Each pointer is dereferenced, so
    // AddCommands must have set all five before this is called.
    for (const CLI::App* sub : {fold, variants, count, search, merge})
      if (*sub) return sub;
    return nullptr;
  }
};

CLI::App* AddFold(CLI::App& app, FoldArgs& args) {
  CLI::App* fold = app.add_subcommand(
      "fold",
      "Fold a dealt chain, or a chain line of a log, and print its chain line and fold line");
  // The vector target lets CARD take any number of words, and required() makes the parser refuse
  // `fold` without one.
  fold->add_option("CARD", args.cards,
                   "The 36 cards, in UTF-8, one per argument or several in one; or a chain line "
                   "as the logs hold it, such as \"<6\xD0\xBF\x37\xD0\xBF><8\xD0\xBF...>\"; or "
                   "- for one chain or chain line per line of standard input")
      ->required()
      ->type_name("");
  fold->add_flag("--check", args.check,
                 "Compare the brackets of a chain line with the fold's segments; status 3 when "
                 "they differ");
  fold->add_flag("--steps", args.steps,
                 "Then print the fold's take-outs, one a line: the card taken out, the three cards "
                 "tested, what the outer two share and the segment");
  return fold;
}

CLI::App* AddVariants(CLI::App& app, VariantsArgs& args) {
  CLI::App* variants =
      app.add_subcommand("variants", "Write every block layout of the task to \"variants\"");
  // TASK is not marked as required, because --task-file can take its place; TaskOf checks that
  // exactly one of the two was given.
  variants
      ->add_option("TASK", args.task,
                   "The task, in UTF-8, such as \"\xD0\xA2\xD0\xB1 ** 7? ** \"; - reads it from "
                   "standard input as a task file")
      ->type_name("");
  variants->add_option("--task-file", args.file, kTaskFileHelp)->type_name("FILE");
  return variants;
}

CLI::App* AddCount(CLI::App& app, CountArgs& args) {
  using namespace velkor::cli;
  CLI::App* count = app.add_subcommand(
      "count",
      "Print how many chains fit the task (exact, or a bound) and the time to deal them all");
  count
      ->add_option("TASK", args.task,
                   "The task, in UTF-8; - reads it from standard input as a task file")
      ->type_name("");
  count->add_option("--task-file", args.file, kTaskFileHelp)->type_name("FILE");
  count->add_option("--defs", args.defs, DefsHelp())->type_name(Choices(velkor::DefsSetting()));
  count->add_flag(
      "--json", args.json,
      "Print one JSON object: chains, exact, bound, seconds, chains_per_second, hopeless");
  return count;
}

CLI::App* AddMerge(CLI::App& app, MergeArgs& args) {
  CLI::App* merge = app.add_subcommand(
      "merge",
      "Check that the --stats files of the parts of one search make a whole, and print its "
      "summary");
  merge
      ->add_option("FILE", args.files,
                   "The --stats files of the parts: of a full search each part once, of random "
                   "searches each with a seed of its own")
      ->required()
      ->type_name("");
  args.statsOption =
      merge->add_option("--stats", args.stats, "Write the figures of the whole to FILE as JSON")
          ->type_name("FILE");
  merge->add_flag("--partial", args.partial,
                  "Put together what there is when parts are missing or unfinished, say what "
                  "lacks, and end with status 4");
  return merge;
}

void AddCommands(Commands& c) {
  c.app.set_version_flag("--version", std::string("velkor-cli ") + velkor::kVersion);
  // Zero subcommands must be allowed, since --completion is parsed without one.
  c.app.require_subcommand(0, 1);  // CheckSubcommand asks for one
  c.app
      .add_option("--completion", c.completion,
                  "Print the completion script for the shell bash, zsh or fish, and exit")
      ->type_name("SHELL");
  c.fold = AddFold(c.app, c.foldArgs);
  c.variants = AddVariants(c.app, c.variantsArgs);
  c.count = AddCount(c.app, c.countArgs);
  c.search = c.app.add_subcommand("search", "Search for chains that fold down to two cards");
  velkor::cli::AddSearchOptions(*c.search, c.searchArgs);
  c.merge = AddMerge(c.app, c.mergeArgs);
  // Surplus words are kept for CheckLeftOver, which names the word and the subcommand in the
  // program's own style.
  for (CLI::App* sub : {c.fold, c.variants, c.count, c.search, c.merge}) sub->allow_extras();
}

// Parses the words after the subcommand as GNU tools read them (SortedWords); false when --help
// or --version has been answered.
bool Parse(Commands& c, int argc, char** argv) {
  CheckSubcommand(argc, argv);
  // CheckSubcommand has already thrown when there is no first word, so argv[1] can be read.
  const bool toCommand = std::string_view(argv[1]).rfind("-", 0) != 0;
  // With a subcommand, only the program name and the subcommand are copied here, and the words
  // after them are added in sorted order. With a leading option such as --version all the words
  // are copied unchanged.
  std::vector<std::string> words(argv, argv + (toCommand ? std::min(argc, 2) : argc));
  if (argc > 2 && toCommand) {
    const CLI::App* sub = c.app.get_subcommand(argv[1]);
    const std::vector<std::string> sorted =
        velkor::cli::SortedWords(*sub, std::vector<std::string>(argv + 2, argv + argc));
    words.insert(words.end(), sorted.begin(), sorted.end());
  }
  // These pointers borrow the text of `words`, which must not change again before the parse is
  // over.
  std::vector<const char*> sortedArgv;
  for (const std::string& word : words) sortedArgv.push_back(word.c_str());
  try {
    c.app.parse(static_cast<int>(sortedArgv.size()), sortedArgv.data());
  } catch (const CLI::Success& e) {  // --help or --version
    // Success is itself a kind of ParseError, so its handler has to come first. The text is caught
    // in string streams so that PrintOut writes it, like the program's other output.
    std::ostringstream out, err;
    c.app.exit(e, out, err);
    velkor::cli::PrintOut(out.str());
    return false;
  } catch (const CLI::ParseError& e) {
    // Chosen gives null when the parser failed before it took a subcommand; the help hint is then
    // the general one.
    throw Explained(e, c.Chosen());
  }
  return true;
}

int RunChosen(Commands& c, const CLI::App* sub) {
  using namespace velkor::cli;
  if (sub == c.fold) return RunFold(c.foldArgs.cards, c.foldArgs.check, c.foldArgs.steps);
  // `variants` has no --defs option, so a task file is read in the Ru notation.
  if (sub == c.variants)
    return RunVariants(TaskOf(*sub, c.variantsArgs.task, c.variantsArgs.file, "Ru"));
  if (sub == c.count) {
    const CountArgs& a = c.countArgs;
    return RunCount(TaskOf(*sub, a.task, a.file, a.defs), a.defs, a.json);
  }
  if (sub == c.merge) {
    const MergeArgs& a = c.mergeArgs;
    return RunMerge(a.files, a.statsOption->count() ? &a.stats : nullptr, a.partial);
  }
  SearchOptions& options = c.searchArgs;
  // The operand is replaced by the resolved task, so RunSearch finds the text in the same field
  // whether it was typed or read from a file. Without --defs the notation falls back to Ru.
  options.task = TaskOf(*sub, options.task, options.taskFile, options.defs.value_or("Ru"));
  return RunSearch(options);
}

// The order of the steps matters: --help and --version end in Parse, --completion is answered
// before a subcommand is looked for, and surplus words are refused before the subcommand starts
// its work.
int Main(int argc, char** argv, const velkor::StartState& start) {
  using namespace velkor::cli;
  Commands c;
  AddCommands(c);
  if (!Parse(c, argc, argv)) return kExitOk;

  // Nothing written to a standard output that was closed is ever seen.
  if (start.stdoutWasClosed) throw OutputError(EBADF);
  if (c.completion) {
    const std::string script = CompletionScript(c.app, *c.completion);
    // An empty script is the sign that the shell is not known.
    if (script.empty())
      throw UsageError("--completion: \"" + Printable(*c.completion) +
                       "\" is none of \"bash\", \"zsh\", \"fish\"" + SeeHelp(nullptr));
    PrintOut(script);
    return kExitOk;
  }
  const CLI::App* sub = c.Chosen();
  // Falling back to `search` gives the calls below a subcommand even if the parser took none.
  if (!sub) sub = c.search;
  CheckLeftOver(*sub);
  try {
    return RunChosen(c, sub);
  } catch (const UsageError& e) {
    // A bad value of an option: its help is the place to look.
    const std::string what = e.what();
    // "--stats: the file name is empty" from RunMerge begins with dashes and gains the hint here.
    // "TASK is required" from TaskOf already carries one and is thrown on unchanged.
    if (what.rfind("--", 0) == 0) throw UsageError(what + SeeHelp(sub));
    throw;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const velkor::StartState start = velkor::PrepareProcess();
  // The output code is told of a closed standard output before Main runs, because Parse may
  // already print the help text.
  velkor::cli::NoteStandardOutput(start.stdoutWasClosed);
  try {
    return Main(argc, argv, start);
  } catch (...) {
    // The message and the status follow from the exception, so the code below can throw instead of
    // printing and returning a status of its own.
    return velkor::cli::ReportFailure(std::current_exception());
  }
}
