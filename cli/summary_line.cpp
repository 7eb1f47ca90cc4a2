#include "cli/summary_line.h"

#include <cstdio>

#include "search/full_size.h"
#include "search/wilson_interval.h"

namespace velkor::cli {
namespace {

// «deals D, results R, passed P, clearings C, results per deal X.XXXX % (95 %: L.LLLL–H.HHHH %),
// N deals/s, S s»: totals of the run, across the clearings.
std::string RandomLine(const RunFigures& t) {
  const long long rate =
      t.seconds > 0 ? static_cast<long long>(static_cast<double>(t.deals) / t.seconds + 0.5) : 0;
  const RateInterval share =
      WilsonInterval(static_cast<std::uint64_t>(t.results), static_cast<std::uint64_t>(t.deals));
  char text[256];
  std::snprintf(text, sizeof text,
                "deals %lld, results %lld, passed %lld, clearings %lld, results per deal %.4f %% "
                "(95 %%: %.4f\xE2\x80\x93%.4f %%), %lld deals/s, %.1f s",
                static_cast<long long>(t.deals), static_cast<long long>(t.results),
                static_cast<long long>(t.passed), static_cast<long long>(t.clearings),
                100 * share.rate, 100 * share.low, 100 * share.high, rate, t.seconds);
  return text;
}

// The same line with «chains D of N» («of ≤ N» for a bound) in place of the deals, and the
// rate marked «exact» or «partial» instead of an interval.
std::string FullLine(const RunFigures& t) {
  const std::int64_t dealt = t.dealt;
  const long long rate =
      t.seconds > 0 ? static_cast<long long>(static_cast<double>(dealt) / t.seconds + 0.5) : 0;
  const double share =
      dealt > 0 ? 100.0 * static_cast<double>(t.results) / static_cast<double>(dealt) : 0;
  const std::string of = t.chains.bound ? "of \xE2\x89\xA4 " : "of ";
  const std::string n =
      t.chains.exact ? std::to_string(*t.chains.exact) : AboutChains(t.chains.approx);
  char text[256];
  std::snprintf(text, sizeof text,
                "chains %lld %s%s, results %lld, passed %lld, clearings %lld, results per deal "
                "%.4f %% %s, %lld deals/s, %.1f s",
                static_cast<long long>(dealt), of.c_str(), n.c_str(),
                static_cast<long long>(t.results), static_cast<long long>(t.passed),
                static_cast<long long>(t.clearings), share, t.complete ? "exact" : "partial", rate,
                t.seconds);
  return text;
}

}  // namespace

std::string SummaryLine(const RunFigures& t) {
  return t.full ? FullLine(t) : RandomLine(t);
}

}  // namespace velkor::cli
