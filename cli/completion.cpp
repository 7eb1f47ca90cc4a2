/*
 * Writes a completion script for bash, zsh or fish as one string. CompletionScript first has Table
 * walk the CLI11 parser into plain entries of commands, options and accepted values; the writer of
 * the chosen shell then turns these entries into that shell's syntax. The quoting has to survive
 * the shell that later reads the script, and in places a second reading by its completion
 * functions.
 */
#include "cli/completion.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "cli/search_options.h"

namespace velkor::cli {
namespace {

// What follows the option on the command line: None marks a flag, Word a value taken from items or
// typed freely, File and Folder a path that the shell itself completes.
enum class Value { None, Word, File, Folder };

struct OptionEntry {
  std::string name;  // "--lf"
  std::string help;
  Value value = Value::None;
  std::vector<std::string> items;  // the values it takes, where it takes one of a list
};

struct CommandEntry {
  std::string name, help;
  std::vector<OptionEntry> options;
};

// Gives one part more than there are separators, empty ones included: "a|b" gives "a" and "b", and
// a text without the separator comes back whole.
std::vector<std::string> SplitAt(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t to; (to = text.find(at, from)) != std::string::npos; from = to + 1)
    parts.push_back(text.substr(from, to - from));
  parts.push_back(text.substr(from));
  return parts;
}

// The first sentence of a help text, short enough for a menu of completions.
std::string Short(const std::string& help) {
  std::string text = help;
  // Cut at the first "; " outside brackets.
  int depth = 0;
  // k + 1 < size() keeps the look at the next character inside the text and, unlike size() - 1,
  // doesn't wrap round for an empty one. In "a (b; c); d" the first "; " is at depth 1, so the cut
  // leaves "a (b; c)".
  for (std::size_t k = 0; k + 1 < help.size(); ++k) {
    depth += help[k] == '(' ? 1 : help[k] == ')' ? -1 : 0;
    if (depth == 0 && help[k] == ';' && help[k + 1] == ' ') {
      text = help.substr(0, k);
      break;
    }
  }
  // With a space at or before byte 67 to cut at, the text and its three dots come to 70 bytes at
  // most.
  if (text.size() > 70) text = text.substr(0, text.rfind(' ', 67)) + "...";
  return text;
}

std::vector<CommandEntry> Table(const CLI::App& app) {
  std::vector<CommandEntry> table;
  // The filter that accepts everything makes CLI11 list the declared subcommands; called without a
  // filter, it lists only those found on a parsed command line.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    CommandEntry command{sub->get_name(), sub->get_description(), {}};
    for (const CLI::Option* option : sub->get_options()) {
      if (option->get_positional() || option->get_lnames().empty()) continue;
      OptionEntry entry{"--" + option->get_lnames().front(),
                        Short(option->get_description()),
                        option->get_expected_max() > 0 ? Value::Word : Value::None,
                        {}};
      const std::string type = option->get_type_name();
      if (entry.value == Value::Word) {
        entry.items = ItemsOfOption(entry.name);
        // "uniform|swaps" lists the values, "CODE|POSITION" names them.
        if (entry.items.empty() && type.find('|') != std::string::npos &&
            type.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
          entry.items = SplitAt(type, '|');
        if (type == "FILE") entry.value = Value::File;
        if (type == "DIR") entry.value = Value::Folder;
      }
      if (entry.name == "--help") entry.help = "Print the usage of the command";
      command.options.push_back(std::move(entry));
    }
    table.push_back(std::move(command));
  }
  return table;
}

// In single quotes for a shell.
std::string Quoted(const std::string& text) {
  // A single quote can't stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  std::string q = "'";
  for (char ch : text) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

std::string Bash(const CLI::App& app, const std::vector<CommandEntry>& table) {
  std::string commands, pattern, cases, optionLists;
  for (const CommandEntry& c : table) {
    commands += (commands.empty() ? "" : " ") + c.name;
    pattern += (pattern.empty() ? "" : "|") + c.name;
    std::string names;
    for (const OptionEntry& o : c.options) {
      names += (names.empty() ? "" : " ") + o.name;
      if (o.value == Value::None) continue;
      std::string action;
      if (o.value == Value::File) action = "_velkor_cli_reply -f";
      if (o.value == Value::Folder) action = "_velkor_cli_reply -d";
      if (o.value == Value::Word && !o.items.empty()) {
        action = "_velkor_cli_items";
        for (const std::string& item : o.items) action += " " + Quoted(item);
      }
      // For a free value nothing is offered; the empty reply and the return after it keep other
      // words from being suggested in its place.
      if (action.empty()) action = "COMPREPLY=()";
      cases += "    " + c.name + ":" + o.name + ") " + action + "; return ;;\n";
    }
    optionLists += "    " + c.name + ") options=" + Quoted(names) + " ;;\n";
  }
  std::string top = "--help --version";
  for (const CLI::Option* option : app.get_options())
    if (!option->get_lnames().empty() && option->get_name() != "--help" &&
        option->get_name() != "--version")
      top += " --" + option->get_lnames().front();
  // At completion time the script finds the first word that is a subcommand, then checks whether
  // the word before the cursor wants a value, and last offers option names if the current word
  // begins with "-". The items helper compares whole items, because compgen -W would split them at
  // spaces; with IFS set to a line break, file names with spaces stay whole too.
  return "# bash completion for velkor-cli, made by velkor-cli --completion bash\n"
         "_velkor_cli_items() {\n"
         "  local IFS=$'\\n' item\n"
         "  COMPREPLY=()\n"
         "  for item in \"$@\"; do\n"
         "    [[ $item == \"$cur\"* ]] && COMPREPLY+=(\"$(printf '%q' \"$item\")\")\n"
         "  done\n"
         "}\n"
         "_velkor_cli_reply() {\n"
         "  local IFS=$'\\n'\n"
         "  COMPREPLY=($(compgen \"$1\" -- \"$cur\"))\n"
         "  compopt -o filenames 2>/dev/null\n"
         "}\n"
         "_velkor_cli() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} sub= word "
         "options\n"
         "  local k\n"
         "  # \"--csi=1\": bash splits at the \"=\"; the option is the word before it.\n"
         "  if [[ $cur == = ]]; then cur=; fi\n"
         "  if [[ $prev == = && COMP_CWORD -ge 2 ]]; then prev=${COMP_WORDS[COMP_CWORD-2]}; fi\n"
         "  for ((k = 1; k < COMP_CWORD; ++k)); do\n"
         "    word=${COMP_WORDS[k]}\n"
         "    case $word in " +
         pattern +
         ") ;; *) continue ;; esac\n"
         "    sub=$word\n"
         "    break\n"
         "  done\n"
         "  if [[ -z $sub ]]; then\n"
         "    if [[ $prev == --completion ]]; then _velkor_cli_items bash zsh fish; return; fi\n"
         "    COMPREPLY=($(compgen -W " +
         Quoted(commands + " " + top) +
         " -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case $sub:$prev in\n" +
         cases +
         "  esac\n"
         "  case $sub in\n" +
         optionLists +
         "  esac\n"
         "  if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W \"$options\" -- \"$cur\")); fi\n"
         "}\n"
         "complete -F _velkor_cli velkor-cli\n";
}

// A text inside the brackets or after the colon of a zsh _arguments word.
std::string ZshText(const std::string& text) {
  // _arguments reads these characters as its own syntax, so "a: b" is written "a\: b".
  std::string out;
  for (char ch : text) {
    if (ch == '[' || ch == ']' || ch == ':' || ch == '\\') out += '\\';
    out += ch;
  }
  return out;
}

std::string Zsh(const std::vector<CommandEntry>& table) {
  std::string commands, cases;
  for (const CommandEntry& c : table) {
    commands += "    " + Quoted(c.name + ":" + ZshText(Short(c.help))) + "\n";
    std::string words;
    for (const OptionEntry& o : c.options) {
      std::string word = o.name + (o.value == Value::None ? "" : "=") + "[" + ZshText(o.help) + "]";
      if (o.value == Value::File) word += ":file:_files";
      if (o.value == Value::Folder) word += ":folder:_files -/";
      if (o.value == Value::Word) {
        word += ":value:";
        if (!o.items.empty()) {
          word += "(";
          for (const std::string& item : o.items) {
            std::string escaped;
            for (char ch : item) escaped += ch == ' ' ? std::string("\\ ") : std::string(1, ch);
            word += escaped + " ";
          }
          word.back() = ')';
        } else {
          // A lone space as the action tells _arguments that a value is due but can't be
          // completed.
          word += " ";
        }
      }
      words += "        " + Quoted(word) + " \\\n";
    }
    // Each option line ends in a backslash that continues the command, so '*: :' has to close it;
    // it also accepts further arguments without completing them.
    cases += "    " + c.name + ")\n      _arguments -s \\\n" + words + "        '*: :' ;;\n";
  }
  // Dropping the program name from words and lowering CURRENT by one puts the subcommand where
  // _arguments expects the command, so its options are matched as if it were run by itself.
  return "#compdef velkor-cli\n"
         "# zsh completion for velkor-cli, made by velkor-cli --completion zsh\n"
         "_velkor_cli() {\n"
         "  local -a commands\n"
         "  commands=(\n" +
         commands +
         "  )\n"
         "  if (( CURRENT == 2 )); then\n"
         "    _describe -t commands command commands\n"
         "    _arguments '--help[Print the usage]' '--version[Print the version]' \\\n"
         "      '--completion=[Print a completion script]:shell:(bash zsh fish)'\n"
         "    return\n"
         "  fi\n"
         "  words=(\"${(@)words[2,-1]}\")\n"
         "  (( CURRENT-- ))\n"
         "  case $words[1] in\n" +
         cases +
         "  esac\n"
         "}\n"
         "_velkor_cli \"$@\"\n";
}

std::string Fish(const std::vector<CommandEntry>& table) {
  std::string names;
  for (const CommandEntry& c : table) names += (names.empty() ? "" : " ") + c.name;
  // The -f on the first command turns file names off for the whole program, and -F turns them on
  // again for options that take a file. -x asks for a value and leaves files off.
  std::string script =
      "# fish completion for velkor-cli, made by velkor-cli --completion fish\n"
      "complete -c velkor-cli -f\n"
      "complete -c velkor-cli -n 'not __fish_seen_subcommand_from " +
      names +
      "' -l help -d 'Print the usage'\n"
      "complete -c velkor-cli -n 'not __fish_seen_subcommand_from " +
      names +
      "' -l version -d 'Print the version'\n"
      "complete -c velkor-cli -n 'not __fish_seen_subcommand_from " +
      names + "' -l completion -x -a 'bash zsh fish' -d 'Print a completion script'\n";
  for (const CommandEntry& c : table) {
    script += "complete -c velkor-cli -n 'not __fish_seen_subcommand_from " + names + "' -a " +
              c.name + " -d " + Quoted(Short(c.help)) + "\n";
    for (const OptionEntry& o : c.options) {
      script += "complete -c velkor-cli -n '__fish_seen_subcommand_from " + c.name + "' -l " +
                o.name.substr(2);
      if (o.value == Value::File) script += " -r -F";
      if (o.value == Value::Folder) script += " -x -a '(__fish_complete_directories)'";
      if (o.value == Value::Word) {
        script += " -x";
        if (!o.items.empty()) {
          std::string items;
          // fish reads the -a text a second time and splits it at spaces; the inner quotes keep an
          // item such as "b c" in one piece.
          for (const std::string& item : o.items)
            items += (items.empty() ? "" : " ") + std::string("\\\"") + item + "\\\"";
          script += " -a \"" + items + "\"";
        }
      }
      script += " -d " + Quoted(o.help) + "\n";
    }
  }
  return script;
}

}  // namespace

std::string CompletionScript(const CLI::App& app, std::string_view shell) {
  const std::vector<CommandEntry> table = Table(app);
  if (shell == "bash") return Bash(app, table);
  if (shell == "zsh") return Zsh(table);
  if (shell == "fish") return Fish(table);
  return {};
}

}  // namespace velkor::cli
