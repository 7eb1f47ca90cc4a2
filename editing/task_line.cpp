/*
 * Turns one line of outside text into card codes and tells their notation. ParseTaskLine pads a
 * copy and reads it slot by slot if InSlotForm accepts it; otherwise Pieces cuts the unpadded
 * line. Both ways end in the same rebuilt slot text, on which DetectNotation runs. LeftOut and
 * HoldsAPaletteCode then look the codes up among the captions of the given tables.
 */
#include "editing/task_line.h"

#include "editing/palette.h"
#include "engine/task_text.h"

namespace velkor {
namespace {

constexpr std::string_view kSharedRanks = "6789X";
// Space, tab and the no-break space (0xA0) of Windows-1251.
constexpr std::string_view kBlanks = " \t\xA0";

bool Holds(std::string_view alphabet, char ch) {
  return alphabet.find(ch) != std::string_view::npos;
}

bool IsBlankSlot(CardCode c) {
  return c[0] == ' ' && c[1] == ' ';
}

// The pieces of a line that is not in slot form.
std::vector<std::string_view> Pieces(std::string_view line) {
  // A chain line, «12. <6п7п><8к>9ч», is its cards: the number before it is no part of them.
  if (const auto bracket = line.find('<'); bracket != std::string_view::npos)
    line.remove_prefix(bracket);
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // The index runs one past the end so that the last piece is closed too. «<6п7п><8к>9ч» gives
  // 6п7п, 8к and 9ч; the empty stretch between > and < fails i > start.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && !Holds(kBlanks, line[i]) && line[i] != '<' && line[i] != '>') continue;
    if (i > start) pieces.push_back(line.substr(start, i - start));
    start = i + 1;
  }
  return pieces;
}

}  // namespace

std::string PadToSlots(std::string_view line) {
  std::string out(line);
  while (out.size() % 3 != 0) out.push_back(' ');
  return out;
}

bool InSlotForm(std::string_view padded) {
  for (int k = 1; k <= SlotCount(padded); ++k) {
    const CardCode c = SlotCode(padded, k);
    const bool code = c[0] != ' ' && c[1] != ' ';
    // The separator of slot k is byte 3k-1, index 2 for the first slot. A half-blank pair, such as
    // 6 and a space, is neither code nor blank and fails the whole line.
    if ((!code && !IsBlankSlot(c)) || padded[static_cast<std::size_t>(3 * k - 1)] != ' ')
      return false;
  }
  return true;
}

std::optional<Notation> DetectNotation(std::string_view padded) {
  for (int k = 1; k <= SlotCount(padded); ++k) {
    const CardCode code = SlotCode(padded, k);
    // A shared rank, or one in neither alphabet, settles nothing, so the suit is tried before the
    // next slot.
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
  const std::string padded = PadToSlots(firstLine);
  if (InSlotForm(padded)) {
    for (int k = 1; k <= SlotCount(padded); ++k)
      if (const CardCode c = SlotCode(padded, k); !IsBlankSlot(c)) line.codes.push_back(c);
  } else {
    for (const std::string_view piece : Pieces(firstLine)) {
      // A code takes two bytes, so 6п7 is kept whole, while 6п7п gives 6п and 7п.
      if (piece.size() % 2 != 0) {
        line.pieces.emplace_back(piece);
        continue;
      }
      for (std::size_t i = 0; i < piece.size(); i += 2)
        line.codes.push_back({piece[i], piece[i + 1]});
    }
  }
  for (const CardCode& c : line.codes) {
    AppendCode(line.text, c);
    line.text += ' ';
  }
  // The rebuilt text is in slot form even for a chain line, as DetectNotation needs.
  line.notation = DetectNotation(line.text);
  return line;
}

namespace {

bool OnPalette(CardCode code, const NotationTables& tables) {
  for (int i = 1; i <= kPaletteCount; ++i)
    if (PaletteCaption(tables, i) == code) return true;
  return false;
}

}  // namespace

std::vector<std::string> LeftOut(const TaskLine& line, const NotationTables& tables) {
  std::vector<std::string> out;
  for (const CardCode& c : line.codes)
    if (!OnPalette(c, tables)) out.push_back({c[0], c[1]});
  out.insert(out.end(), line.pieces.begin(), line.pieces.end());
  return out;
}

bool HoldsAPaletteCode(const TaskLine& line, const NotationTables& tables) {
  for (const CardCode& c : line.codes)
    if (OnPalette(c, tables)) return true;
  return false;
}

std::string TaskFileBytes(std::string_view task) {
  std::string out(task);
  out += "\r\n";
  return out;
}

}  // namespace velkor
