#include <string>

#include "cli/card_input.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "engine/engine.h"

namespace velkor::cli {

int RunVariants(const std::string& taskText) {
  Codec codec;
  const TaskInput task = ReadTask(taskText, codec);
  Engine engine(Random::ClockSeed(), "variants");
  engine.SetNotation(task.notation.value_or(Notation::Ru));
  SilentProgress progress;
  engine.BuildVariants(task.text, progress);
  PrintOut(std::to_string(engine.TaskLayouts().VariantCount()) + "\n");
  return kExitOk;
}

}  // namespace velkor::cli
