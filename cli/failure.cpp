/*
 * Turns a caught exception into a message on standard error and the exit status that belongs to
 * its type.
 */
#include "cli/failure.h"

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/text_codec.h"
#include "cli/usage_error.h"
#include "engine/errors.h"
#include "search/whole_number.h"

namespace velkor::cli {
namespace {

// Engine and search messages quote codes in Windows-1251.
std::string FromEngine(const char* message) {
  Codec codec;
  return codec.ToUtf8(message);
}

}  // namespace

int Fail(int status, const std::string& utf8Message) {
  PrintErr("velkor-cli: " + utf8Message + "\n");
  return status;
}

int ReportFailure(std::exception_ptr failure) {
  try {
    // Thrown again so that the catch clauses can pick by type; the first match wins, so
    // std::exception has to come after the more specific types. failure must hold an exception.
    std::rethrow_exception(failure);
  } catch (const UsageError& e) {
    return Fail(kExitUsage, e.what());
  } catch (const TaskRefused& e) {
    return Fail(kExitUsage, "the task is refused: " + FromEngine(e.what()));
  } catch (const SettingError& e) {
    return Fail(kExitUsage, FromEngine(e.what()));
  } catch (const IoError& e) {
    return Fail(kExitIoError, e.what());
  } catch (const std::exception& e) {
    return Fail(kExitIoError, e.what());
  } catch (...) {
    return Fail(kExitIoError, "unknown failure");
  }
}

}  // namespace velkor::cli
