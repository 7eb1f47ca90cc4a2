#pragma once
// The last line of a search, which merge also prints for the whole of its parts.
#include <string>

#include "search/search_session.h"

namespace velkor::cli {

// «deals D, results R, passed P, clearings C, results per deal X.XXXX % (95 %: L.LLLL–H.HHHH %),
// N deals/s, S s»: totals of the run, across the clearings. For a full run «chains D of N» («of
// ≤ N» for a bound) in place of the deals, and the rate marked «exact» or «partial» instead of an
// interval.
std::string SummaryLine(const RunFigures& figures);

}  // namespace velkor::cli
