#pragma once
// The failures the engine and the search report to a front end. Messages are Windows-1251 text
// (mostly ASCII), like every other text of the engine; a front end converts them for display.
#include <stdexcept>
#include <string>

namespace velkor {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file operation failed; the message names the file and the system's reason.
class IoError : public Error {
 public:
  IoError(const std::string& file, const std::string& reason)
      : Error('"' + file + "\": " + reason), file_(file), reason_(reason) {}
  const std::string& FileName() const { return file_; }
  // The message without the file name: what failed and the system's reason.
  const std::string& Reason() const { return reason_; }

 private:
  std::string file_, reason_;
};

// Builds the IoError for the current errno.
IoError IoErrorFromErrno(const std::string& file, const std::string& what);

// The user declined or cancelled the build of the layouts: nothing of it is left.
class BuildCancelled : public Error {
 public:
  BuildCancelled() : Error("the build of the block layouts was cancelled") {}
};

// A task that the layouts cannot hold or that no deal can fit.
class TaskRefused : public Error {
 public:
  using Error::Error;
};

}  // namespace velkor
