#pragma once
// The commands of velkor-cli. Each returns the exit status; bad input throws UsageError or
// TaskRefused (status 2), a failed file operation IoError (status 1). A stop signal, and a reader
// of standard output that went away, end the process by that signal after the cleaning up.
#include <string>
#include <vector>

#include "cli/search_options.h"

namespace velkor::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitIoError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitDifference = 3;  // fold --check: the brackets differ from the fold
// search --part: the part stopped before its last chain; merge: the whole is not all there.
inline constexpr int kExitIncomplete = 4;

// Folds a dealt chain and prints its chain line and fold line as result 1, or, given a chain line
// of a log, refolds it and prints its lines under its own number; with `check`, returns
// kExitDifference when the line's brackets are not the fold's segments; with `steps`, the
// take-outs follow, one a line.
// Given "-", does the same for every line of standard input, and returns kExitDifference when any
// line's brackets differ.
int RunFold(const std::vector<std::string>& cards, bool check, bool steps);

// Writes "variants" in the working directory, keeps it and prints the number of layouts.
int RunVariants(const std::string& task);

// Prints the number of chains that fit the task (exact, or a bound) and the time to deal them;
// with `json`, as one JSON object.
int RunCount(const std::string& task, const std::string& defs, bool json);

// Runs search steps on every core until a stop condition.
int RunSearch(const SearchOptions& options);

// Checks that the --stats files of the parts of one search make a whole, prints its summary and
// with `statsOut` writes its figures; `partial` lets parts be missing or unfinished.
int RunMerge(const std::vector<std::string>& files, const std::string* statsOut, bool partial);

}  // namespace velkor::cli
