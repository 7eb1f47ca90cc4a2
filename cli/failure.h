#pragma once
// One place that turns a failure into its message on standard error and its exit status.
#include <exception>
#include <string>

namespace velkor::cli {

// Prints «velkor-cli: message» (UTF-8) and returns the status.
int Fail(int status, const std::string& utf8Message);

// Prints the message of the failure and returns its status: 2 for bad input (UsageError,
// TaskRefused, SettingError), 1 for an input/output error or anything else.
int ReportFailure(std::exception_ptr failure);

}  // namespace velkor::cli
