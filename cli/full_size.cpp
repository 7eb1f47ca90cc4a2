/*
 * Times a short deal of the task's own chains and turns chain counts and durations into rounded
 * words. MeasureRate gives chains per second, while AboutChains and AboutTime pass figures too
 * large for plain numbers to PowerOfTen.
 */
#include "cli/full_size.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace velkor::cli {

double MeasureRate(const FitPattern& pattern, const std::vector<Subtree>& trees) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto until = start + std::chrono::milliseconds(200);
  ChainEnumerator e(pattern);
  std::int64_t chains = 0;
  for (const Subtree& t : trees) {
    e.Start(t.prefix);
    while (e.Next()) {
      // The clock is read once per 4096 chains.
      if ((++chains & 4095) == 0 && Clock::now() >= until) break;
    }
    // The break above leaves only the inner loop, so the deadline is tested again here. This also
    // stops a run of small subtrees that seldom reach a multiple of 4096 chains.
    if (Clock::now() >= until) break;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The rate is 0 when no chain was dealt or no time was measured, so a caller that divides by it
  // must expect that.
  return seconds > 0 ? static_cast<double>(chains) / seconds : 0;
}

namespace {

std::string PowerOfTen(double x, const char* unit) {
  int e = static_cast<int>(std::floor(std::log10(x)));
  long m = std::lround(x / std::pow(10.0, e));
  // Rounding can lift the leading digit to 10: 9.7e12 gives m = 10 and e = 12, which becomes
  // "about 10^13".
  if (m >= 10) {
    m = 1;
    ++e;
  }
  char text[64];
  if (m == 1)
    std::snprintf(text, sizeof text, "about 10^%d%s", e, unit);
  else
    std::snprintf(text, sizeof text,
                  "about %ld\xC2\xB7"
                  "10^%d%s",
                  m, e, unit);
  return text;
}

}  // namespace

std::string AboutChains(double chains) {
  if (chains < 1e6) return std::to_string(std::llround(chains));
  return PowerOfTen(chains, "");
}

std::string AboutTime(double seconds) {
  constexpr double kMinute = 60, kHour = 3600, kDay = 86400, kYear = 365.25 * kDay;
  auto about = [](double v, const char* unit) {
    return "about " + std::to_string(std::max(1LL, std::llround(v))) + unit;
  };
  if (!std::isfinite(seconds)) return "an unknown time";
  // Each unit serves until two of the next are reached: 119 s stays in seconds, while 130 s
  // becomes "about 2 min".
  if (seconds < 2 * kMinute) return about(seconds, " s");
  if (seconds < 2 * kHour) return about(seconds / kMinute, " min");
  if (seconds < 2 * kDay) return about(seconds / kHour, " h");
  if (seconds < 2 * kYear) return about(seconds / kDay, " days");
  if (seconds < 1000 * kYear) return about(seconds / kYear, " years");
  return PowerOfTen(seconds / kYear, " years");
}

}  // namespace velkor::cli
