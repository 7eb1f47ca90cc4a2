#include "cli/cli_front_end.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

namespace velkor::cli {

CliFrontEnd::CliFrontEnd(Controls controls, PrintMode print, std::FILE* out, bool sharedTerminal)
    : controls_(std::move(controls)), print_(print), out_(out), sharedTerminal_(sharedTerminal) {}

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
  if (!print) return;
  if (sharedTerminal_) std::fputs("\r\x1b[K", stderr);
  std::string text = codec_.ToUtf8(line);
  text += '\n';
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() && !OutputFailed()) {
    outputError_ = std::strerror(errno);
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
