#include "editing/task_line.h"

#include "engine/task_text.h"

namespace velkor {
namespace {

constexpr std::string_view kSharedRanks = "6789X";

bool Holds(std::string_view alphabet, char ch) {
  return alphabet.find(ch) != std::string_view::npos;
}

}  // namespace

std::string PadToSlots(std::string_view line) {
  std::string out(line);
  while (out.size() % 3 != 0) out.push_back(' ');
  return out;
}

std::optional<Notation> DetectNotation(std::string_view padded) {
  for (int k = 1; k <= SlotCount(padded); ++k) {
    const CardCode code = SlotCode(padded, k);
    if (!Holds(kSharedRanks, code[0])) {
      if (Holds(RanksRu, code[0])) return Notation::Ru;
      if (Holds(RanksEn, code[0])) return Notation::En;
    }
    if (Holds(SuitsRu, code[1])) return Notation::Ru;
    if (Holds(SuitsEn, code[1])) return Notation::En;
  }
  return std::nullopt;
}

TaskLine ParseTaskLine(std::string_view firstLine) {
  TaskLine line;
  line.text = PadToSlots(firstLine);
  line.notation = DetectNotation(line.text);
  for (int k = 1; k <= SlotCount(line.text); ++k) line.codes.push_back(SlotCode(line.text, k));
  return line;
}

std::string TaskFileBytes(std::string_view task) {
  std::string out(task);
  out += "\r\n";
  return out;
}

}  // namespace velkor
