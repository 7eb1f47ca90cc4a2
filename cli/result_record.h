#pragma once
// A result as one record for scripts: a JSON object on one line (jsonl) or a row of tab-separated
// fields (tsv). The field names are part of the command line's contract (see the manual).
#include <cstdint>
#include <string>
#include <vector>

#include "search/filters.h"

namespace velkor::cli {

enum class OutputFormat { Text, Jsonl, Tsv };

struct ResultRecord {
  std::int64_t number = 0;
  std::string chainLine, foldLine;  // UTF-8, as the text format prints them
  std::vector<std::string> chain;   // the 36 codes in UTF-8, position 1 first
  std::vector<int> segments;        // cards of each fold segment, in order
  int f = 0, efl = 0;
  std::string csi;  // the three flags, such as "YYn"
  FilterVerdicts verdicts;
};

// {"number":1,"chain_line":"...","fold_line":"...","chain":["Xd",...],"segments":[2,3,...],
// "f":9,"efl":12,"csi":"YYY","lf_passed":true,"efl_passed":true,"csi_passed":true,
// "pt_passed":true,"passed":true}
std::string JsonLine(const ResultRecord& record);

// The names of the columns, then one row per result, in the order of JsonLine's fields; the chain
// as its codes separated by blanks, the segments by ":", the verdicts as 1 or 0.
std::string TsvHeader();
std::string TsvRow(const ResultRecord& record);

// The text as a JSON string, quotes included.
std::string JsonString(const std::string& utf8);

}  // namespace velkor::cli
