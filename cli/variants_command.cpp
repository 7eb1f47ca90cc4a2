/*
 * Prints the number that CountVariants gives for the task, taking the Ru notation when ReadTask
 * reports none.
 */
#include <string>

#include "cli/card_input.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "search/search_session.h"

namespace velkor::cli {

int RunVariants(const std::string& taskText) {
  Codec codec;
  const TaskInput task = ReadTask(taskText, codec);
  PrintOut(std::to_string(CountVariants(task.text, task.notation.value_or(Notation::Ru))) + "\n");
  return kExitOk;
}

}  // namespace velkor::cli
