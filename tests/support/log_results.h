// The results that a log holds, read the way a user checks a log: every line whole (CR LF at its
// end), none empty, each one a chain line or a fold line. A result is named by its number, its
// segment lengths and its last card, which its chain line and its fold line share, so that two
// logs of one kind can be compared line by line. Read here on its own, not with the program's code.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace velkor::testing {

struct LogResults {
  std::vector<std::string> results;
  std::string fault;  // the first line that is not a whole result line; empty when none
};

inline LogResults ResultsOf(const std::string& text) {
  static const std::regex chain(R"(^(\d+)\. ((?:<[^<>]+>)+)$)");
  static const std::regex fold(
      R"(^(\d+)\. ..-(..)  //  EFL=\d+  \[[Yn]{3}\]  F\(\d+\): ([0-9:]+)  //  \([0-9,]+\)$)");
  LogResults r;
  std::size_t from = 0;
  while (from < text.size() && r.fault.empty()) {
    const std::size_t end = text.find("\r\n", from);
    const std::string line = text.substr(from, end == std::string::npos ? end : end - from);
    std::smatch m;
    if (end == std::string::npos) {
      r.fault = "no line end: " + line;
    } else if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) {
      r.fault = "a line end inside: " + line;
    } else if (std::regex_match(line, m, chain)) {
      const std::string groups = m[2];
      std::string lengths;
      for (std::size_t at = 0; at < groups.size();) {
        const std::size_t close = groups.find('>', at);
        if (!lengths.empty()) lengths += ':';
        lengths += std::to_string((close - at - 1) / 2);
        at = close + 1;
      }
      r.results.push_back(m[1].str() + " " + lengths + " " + groups.substr(groups.size() - 3, 2));
    } else if (std::regex_match(line, m, fold)) {
      r.results.push_back(m[1].str() + " " + m[3].str() + " " + m[2].str());
    } else {
      r.fault = line.empty() ? "an empty line" : "not a result line: " + line;
    }
    from = end == std::string::npos ? text.size() : end + 2;
  }
  return r;
}

}  // namespace velkor::testing
