/*
 * Stands in for a window in a search: settings are answered from the fixed controls, and result
 * lines are counted, then printed or dropped. InsertLine counts a line before it decides on
 * printing, so the figures don't depend on the print mode. In text format a line is printed as it
 * comes; in the record formats a chain line waits for its fold line, and RecordOf joins the two
 * into one record. After a failed write, counting goes on and printing stops.
 */
#include "cli/cli_front_end.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "cli/output.h"
#include "search/filters.h"

namespace velkor::cli {

CliFrontEnd::CliFrontEnd(Controls controls, PrintMode print, std::function<bool()> giveUp,
                         bool sharedTerminal)
    : controls_(std::move(controls)),
      print_(print),
      giveUp_(std::move(giveUp)),
      sharedTerminal_(sharedTerminal) {}

bool CliFrontEnd::Ticked(Check c) const {
  switch (c) {
    case Check::CheckBox1:
      return controls_.all;
    case Check::CheckBox2:
      return controls_.filtered;
    case Check::CheckBox3:
      return controls_.clear;
  }
  return false;
}

void CliFrontEnd::InsertLine(ResultList list, const std::string& line) {
  const auto k = static_cast<std::size_t>(list);
  ++counts_[k];
  totals_[k].fetch_add(1, std::memory_order_relaxed);
  if (format_ != OutputFormat::Text) {
    // One record per result, printed at its fold line: its chain line came just before.
    if (list == ResultList::ListBox1) pendingChainLine_ = line;
    if (list != ResultList::ListBox2 || print_ == PrintMode::None || OutputFailed()) return;
    const ResultRecord record = RecordOf(pendingChainLine_, line);
    // ListBox3 is not consulted for records: the verdicts that RecordOf works out again decide.
    if (print_ == PrintMode::Filtered && !record.verdicts.All()) return;
    Write(format_ == OutputFormat::Jsonl ? JsonLine(record) : TsvRow(record));
    return;
  }
  // PrintMode::All leaves out ListBox3 and prints the other two lists; Filtered prints ListBox3
  // alone.
  const bool print = print_ == PrintMode::All
                         ? list != ResultList::ListBox3
                         : print_ == PrintMode::Filtered && list == ResultList::ListBox3;
  if (!print || OutputFailed()) return;
  Write(codec_.ToUtf8(line) + '\n');
}

void CliFrontEnd::Write(const std::string& utf8) {
  // Back to the first column, then erase to the end of the line, so that the result doesn't run
  // into leftover progress text.
  if (sharedTerminal_) std::fputs("\r\x1b[K", stderr);
  if (const int err = WriteOut(utf8, giveUp_); err != 0) {
    outputErrno_ = err;
    outputFailed_ = true;
  }
}

ResultRecord CliFrontEnd::RecordOf(const std::string& chainLine, const std::string& foldLine) {
  ResultRecord r;
  r.chainLine = codec_.ToUtf8(chainLine);
  r.foldLine = codec_.ToUtf8(foldLine);
  // «N. <c1c2><c3...>»: the number, then two-byte codes in brackets.
  std::size_t i = 0;
  for (; i < chainLine.size() && chainLine[i] >= '0' && chainLine[i] <= '9'; ++i)
    r.number = r.number * 10 + (chainLine[i] - '0');
  std::array<Card, kDeckSize> dealt{};
  const NotationTables* tables = nullptr;
  int position = 0;
  for (; i < chainLine.size(); ++i) {
    const char ch = chainLine[i];
    if (ch == '<') {
      r.segments.push_back(0);
    } else if (ch != '>' && ch != '.' && ch != ' ' && i + 1 < chainLine.size() &&
               position < kDeckSize) {
      const CardCode code{ch, chainLine[i + 1]};
      // The first code found in a deck fixes the tables for the rest of the line.
      for (Notation n : {Notation::Ru, Notation::En})
        if (!tables && TablesFor(n).DeckIndex(code) != kNoCard) tables = &TablesFor(n);
      dealt[static_cast<std::size_t>(position++)] = tables ? tables->DeckIndex(code) : kNoCard;
      r.chain.push_back(codec_.ToUtf8(chainLine.substr(i, 2)));
      if (!r.segments.empty()) ++r.segments.back();
      ++i;
    }
  }
  if (!tables || position != kDeckSize) return r;  // not a line of a result: no verdicts
  const FoldedResult folded = FoldResult(*this, dealt, *tables);
  r.f = folded.f;
  r.efl = folded.efl;
  r.csi.assign(folded.csi.begin(), folded.csi.end());
  r.verdicts = folded.verdicts;
  return r;
}

int CliFrontEnd::LineCount(ResultList list) const {
  // The count is 64 bits wide; 3000000000 lines are given as 2147483647 instead of a wrapped
  // number.
  return static_cast<int>(std::min<std::int64_t>(counts_[static_cast<std::size_t>(list)],
                                                 std::numeric_limits<int>::max()));
}

void CliFrontEnd::ClearLists() {
  counts_.fill(0);
}

}  // namespace velkor::cli
