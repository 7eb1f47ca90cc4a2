#include "cli/cli_front_end.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "cli/output.h"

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
  const bool print = print_ == PrintMode::All
                         ? list != ResultList::ListBox3
                         : print_ == PrintMode::Filtered && list == ResultList::ListBox3;
  if (!print || OutputFailed()) return;
  if (sharedTerminal_) std::fputs("\r\x1b[K", stderr);
  std::string text = codec_.ToUtf8(line);
  text += '\n';
  if (const int err = WriteOut(text, giveUp_); err != 0) {
    outputErrno_ = err;
    outputFailed_ = true;
  }
}

int CliFrontEnd::LineCount(ResultList list) const {
  return static_cast<int>(std::min<std::int64_t>(counts_[static_cast<std::size_t>(list)],
                                                 std::numeric_limits<int>::max()));
}

void CliFrontEnd::ClearLists() {
  counts_.fill(0);
}

}  // namespace velkor::cli
