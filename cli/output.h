#pragma once
// Standard output as velkor-cli writes it: with write(2) on descriptor 1, so that a stalled reader
// cannot hold up a stop, and with one rule for every failure: a reader that went away ends the
// process by SIGPIPE, any other failure is an IoError for "standard output" (status 1).
#include <functional>
#include <string>
#include <string_view>

#include "engine/errors.h"

namespace velkor::cli {

// Called at the start of main: whether descriptor 1 was closed at start (it now leads to
// /dev/null, where nothing would be seen).
void NoteStandardOutput(bool closedAtStart);

// Writes all of text. Returns 0 or the errno of the failure; EINTR when giveUp() says so while
// the reader takes no bytes (it is asked every 100 ms).
int WriteOut(std::string_view text, const std::function<bool()>& giveUp = {});

// Writes text under the rule above: returns, dies by SIGPIPE, or throws IoError.
void PrintOut(std::string_view text);

// Writes all of text to standard error, again after a signal cuts a write short (a stop signal
// may come while a slow reader holds the summary up); a failure is not reported, there being
// nowhere left to report it.
void PrintErr(std::string_view text);

// The error for a failure of standard output.
IoError OutputError(int err);

// Ends the process by the signal, as its default action does, whatever the caller had set.
[[noreturn]] void DieBySignal(int signal);

}  // namespace velkor::cli
