#pragma once
// Shell completion scripts for bash, zsh and fish, made from the parser's own table of
// subcommands and options, so that a new option completes without a word written for it. The
// build writes them and the package installs them.
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace velkor::cli {

// The shells that CompletionScript knows.
inline constexpr std::string_view kCompletionShells[] = {"bash", "zsh", "fish"};

// The script for the shell; empty for a shell it does not know.
std::string CompletionScript(const CLI::App& app, std::string_view shell);

}  // namespace velkor::cli
