#pragma once
// Bad input at the command line: a malformed option, card, task or number (exit status 2).
// Its message is UTF-8, quoting the user's own text.
#include "engine/errors.h"

namespace velkor::cli {

class UsageError : public Error {
 public:
  using Error::Error;
};

}  // namespace velkor::cli
