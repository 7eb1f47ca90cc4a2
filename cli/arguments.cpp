#include "cli/arguments.h"

#include <CLI/CLI.hpp>

#include "cli/text_codec.h"
#include "cli/usage_error.h"

namespace velkor::cli {

std::string SeeHelp(const CLI::App* sub) {
  return std::string("; see velkor-cli ") + (sub ? sub->get_name() + " " : "") + "--help";
}

std::vector<std::string> SortedWords(const CLI::App& sub, const std::vector<std::string>& words) {
  std::vector<std::string> options, operands;
  const std::string where = " for " + sub.get_name() + SeeHelp(&sub);
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string& word = words[k];
    if (word == "--") {
      operands.insert(operands.end(), words.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                      words.end());
      break;
    }
    // "-" alone is an operand: standard input.
    if (word.size() < 2 || word[0] != '-') {
      operands.push_back(word);
      continue;
    }
    const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
    const std::string name = word.substr(0, equals);
    const CLI::Option* option = sub.get_option_no_throw(name);
    if (!option || (name.rfind("--", 0) != 0 && name.size() != 2))
      throw UsageError("unknown option \"" + Printable(name) + "\"" + where);
    const bool takesValue = option->get_expected_max() > 0;
    if (!takesValue && equals != std::string::npos)
      throw UsageError("option " + name + " takes no value, but was given \"" +
                       Printable(word.substr(equals + 1)) + "\"" + SeeHelp(&sub));
    // "--stats=" as "--stats" and an empty word, the only way the parser takes an empty value.
    if (takesValue && equals + 1 == word.size()) {
      options.push_back(name);
      options.emplace_back();
      continue;
    }
    options.push_back(word);
    if (takesValue && equals == std::string::npos) {
      if (k + 1 == words.size())
        throw UsageError("option " + name + " needs a value" + SeeHelp(&sub));
      // As one word, so that a value beginning with "-" is not read as an option; the parser
      // takes an empty value only as a word of its own.
      const std::string& value = words[++k];
      if (value.empty())
        options.push_back(value);
      else
        options.back() += "=" + value;
    }
  }
  if (!operands.empty()) {
    options.push_back("--");
    options.insert(options.end(), operands.begin(), operands.end());
  }
  return options;
}

}  // namespace velkor::cli
