#pragma once
// The words after a subcommand, sorted as GNU tools sort them before the parser sees them: options
// (with their values) and operands may come in any order, "--" ends the options, a flag takes no
// value and an option that needs one takes the next word whatever it looks like ("--seed -1" is
// the seed "-1", refused for its sign and not as an unknown option).
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace velkor::cli {

// "; see velkor-cli search --help" (without a subcommand, "; see velkor-cli --help").
std::string SeeHelp(const CLI::App* sub);

// The words as the parser should get them: every option first, then "--" and the operands.
// Throws UsageError for an unknown option, a flag given a value and an option without its value.
std::vector<std::string> SortedWords(const CLI::App& sub, const std::vector<std::string>& words);

}  // namespace velkor::cli
