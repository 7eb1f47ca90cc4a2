#include <string>

#include "cli/card_input.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "search/calculator.h"
#include "search/plain_front_end.h"

namespace velkor::cli {

int RunVariants(const std::string& taskText) {
  Codec codec;
  const TaskInput task = ReadTask(taskText, codec);
  PlainFrontEnd noControls(false);  // the layouts only: no step reads a setting
  Calculator calculator(noControls, std::nullopt, "variants");
  calculator.SetNotation(task.notation.value_or(Notation::Ru));
  SilentProgress progress;
  calculator.BuildLayouts(task.text, progress);
  PrintOut(std::to_string(calculator.VariantCount()) + "\n");
  return kExitOk;
}

}  // namespace velkor::cli
