/*
 * Turns words typed at the command line into codes of two Windows-1251 bytes, and throws
 * UsageError with the quoted input at the first fault. ReadChainLine cuts a logged line into codes
 * and bracket sizes, then hands the codes to ReadChain, which checks them as a deck; ReadTask and
 * ReadCardValue work on their own. Text is converted with the caller's Codec before its length is
 * tested, because a letter can take two bytes in UTF-8 but takes one in Windows-1251.
 */
#include "cli/card_input.h"

#include <array>

#include "cli/usage_error.h"
#include "editing/translate.h"
#include "engine/task_text.h"

namespace velkor::cli {
namespace {

const char* Name(Notation n) {
  return n == Notation::Ru ? "Ru" : "En";
}

std::string Quoted(std::string_view utf8) {
  std::string q(1, '"');
  q += Printable(utf8);
  q += '"';
  return q;
}

// The notations in which the code is a card or wildcard: Ru, En, both or none.
struct Notations {
  bool ru = false, en = false;
};

Notations NotationsOf(CardCode code) {
  return {IsCardOrWildcard(code, TablesFor(Notation::Ru)),
          IsCardOrWildcard(code, TablesFor(Notation::En))};
}

// Runs of blanks give no empty words, so an argument of blanks alone adds no cards.
std::vector<std::string> Words(const std::string& arg) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : arg) {
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is emptied before the next word is
      // gathered.
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

DealtChain ReadChain(const std::vector<std::string>& args, Codec& codec) {
  DealtChain dealt;
  std::array<bool, kDeckSize> seen{};
  int count = 0;
  for (const std::string& arg : args) {
    for (const std::string& word : Words(arg)) {
      const std::string what = "card " + std::to_string(count + 1) + " " + Quoted(word);
      // Tested before the word is decoded, so a 37th word is reported as surplus whatever it
      // holds, and the index into dealt.cards stays within the array.
      if (count == kDeckSize) throw UsageError(what + " is one card too many: a chain has 36");
      const auto bytes = codec.ToCp1251(word);
      if (!bytes || bytes->size() != 2) throw UsageError(what + " is not a card");
      const CardCode code{(*bytes)[0], (*bytes)[1]};
      std::optional<Notation> n;
      for (Notation candidate : {Notation::Ru, Notation::En})
        if (TablesFor(candidate).DeckIndex(code) != kNoCard) n = candidate;
      if (!n) throw UsageError(what + " is not a card");
      if (count == 0) dealt.notation = *n;
      if (*n != dealt.notation)
        throw UsageError(what + " is a card of the " + Name(*n) + " notation; the chain began in " +
                         Name(dealt.notation));
      const Card c = TablesFor(*n).DeckIndex(code);
      // seen is indexed by deck index and serves one notation only, since a card of the other is
      // refused just before.
      if (seen[c]) throw UsageError(what + " is there twice");
      seen[c] = true;
      dealt.cards[static_cast<std::size_t>(count++)] = c;
    }
  }
  // More than 36 cards and repeats are refused in the loop, so a count of 36 here means that each
  // card of the deck is there once.
  if (count < kDeckSize)
    throw UsageError("a chain has 36 cards; " + std::to_string(count) +
                     (count == 1 ? " was" : " were") + " given");
  return dealt;
}

std::optional<LoggedChain> ReadChainLine(const std::vector<std::string>& args, Codec& codec) {
  std::string joined;
  for (const std::string& arg : args) {
    if (!joined.empty()) joined += ' ';
    joined += arg;
  }
  if (joined.find('<') == std::string::npos) return std::nullopt;
  const std::string bytes = codec.ToCp1251(joined).value_or(joined);
  const std::string shown = Quoted(codec.ToUtf8(bytes));

  LoggedChain logged;
  std::size_t i = bytes.find_first_not_of(" \t");
  if (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
    // For "12. <" with i = 0, dot is 2, digits is "12" and i moves to 4, the bracket. Without a ".
    // " digits runs to the end of the text and the test below throws.
    const std::size_t dot = bytes.find(". ", i);
    const std::string digits = bytes.substr(i, dot - i);
    if (dot == std::string::npos || digits.size() > 18 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      throw UsageError("the chain line " + shown + " does not begin with a number and \". \"");
    // At most 18 digits get here, which stay below 2^63, so stoll can't overflow.
    logged.number = std::stoll(digits);
    i = dot + 2;
  }
  // Codes between the brackets, separated by spaces for the card reader.
  std::string codes;
  bool open = false;
  // "<ABCD><EF>" gives codes "AB CD EF " and segments 2 and 1. Brackets are tested first, then
  // line breaks and outer spaces; what is left has to be a code inside a pair.
  for (; i < bytes.size(); ++i) {
    const char ch = bytes[i];
    if (ch == '<' && !open) {
      open = true;
      logged.segments.push_back(0);
    } else if (ch == '>' && open) {
      open = false;
      if (logged.segments.back() == 0)
        throw UsageError("the chain line " + shown + " has an empty pair of brackets");
    } else if (ch == '\r' || ch == '\n' || (ch == ' ' && !open)) {
      continue;
    } else if (!open || ch == '<' || ch == '>' || i + 1 >= bytes.size()) {
      throw UsageError("the chain line " + shown + " is not cards in angle brackets");
    } else {
      codes += bytes.substr(i, 2) + ' ';
      ++i;
      ++logged.segments.back();
    }
  }
  if (open) throw UsageError("the chain line " + shown + " ends inside a pair of brackets");
  // ReadChain takes UTF-8, so the codes are converted back; it checks count, repeats and notation
  // as for typed cards.
  logged.dealt = ReadChain({codec.ToUtf8(codes)}, codec);
  return logged;
}

TaskInput ReadTask(std::string_view utf8, Codec& codec) {
  const auto bytes = codec.ToCp1251(utf8);
  if (!bytes) throw UsageError("the task " + Quoted(utf8) + " is not text of the card notations");
  TaskInput task{*bytes, std::nullopt};
  std::string& text = task.text;
  if (text.empty()) throw UsageError("the task is empty");
  // "AB CD" has 5 characters and 5 % 3 = 2, so only the last space is missing; a remainder of 1
  // would be half a code and is refused.
  if (text.size() % 3 == 2) text += ' ';
  if (text.size() % 3 != 0)
    throw UsageError("the task " + Quoted(utf8) +
                     " is not slots of a two-character code and a space");

  bool gap = false;
  const int slots = SlotCount(text);
  for (int k = 1; k <= slots; ++k) {
    const CardCode code = SlotCode(text, k);
    const std::string what =
        "slot " + std::to_string(k) + " " + Quoted(codec.ToUtf8(text.substr(3 * k - 3, 3)));
    if (text[3 * k - 1] != ' ') throw UsageError(what + " is not a two-character code and a space");
    if (IsGap(code)) {
      gap = true;
      continue;
    }
    if (code[0] == '?' && code[1] == '?') continue;
    const Notations n = NotationsOf(code);
    if (!n.ru && !n.en) throw UsageError(what + " is no card, wildcard or gap");
    if (n.ru && n.en) continue;
    const Notation shown = n.ru ? Notation::Ru : Notation::En;
    if (task.notation && *task.notation != shown)
      throw UsageError(what + " is a code of the " + Name(shown) +
                       " notation; the task's codes before it are " + Name(*task.notation));
    task.notation = shown;
  }
  if (!gap && slots < kDeckSize)
    throw UsageError("the task has " + std::to_string(slots) + (slots == 1 ? " slot" : " slots") +
                     " and no gap; it needs a gap \"**\" or 36 slots");
  return task;
}

std::string ReadCardValue(std::string_view utf8, Notation notation, Codec& codec) {
  const auto bytes = codec.ToCp1251(utf8);
  const std::string what = "the power-transit value " + Quoted(utf8);
  if (!bytes || bytes->size() != 2)
    throw UsageError(what + " is not a card or a wildcard such as 6? or ?s");
  const CardCode code{(*bytes)[0], (*bytes)[1]};
  // The wanted notation is tried first, so a code valid in both comes back unchanged.
  if (IsCardOrWildcard(code, TablesFor(notation))) return *bytes;
  // A value of the other notation is carried over as the notation switch carries it.
  const Notation other = notation == Notation::Ru ? Notation::En : Notation::Ru;
  if (IsCardOrWildcard(code, TablesFor(other)))
    return TranslatePowerTransitValue(*bytes, MappingTo(notation));
  throw UsageError(what + " is not a card or a wildcard such as 6? or ?s");
}

}  // namespace velkor::cli
