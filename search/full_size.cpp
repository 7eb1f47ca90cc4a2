/*
 * Estimates how long a full search takes and words the estimate. Observed chains, seconds and
 * steps add up into a pace, which replaces the trial's rate once enough time has been measured.
 * The text functions round numbers and times to a short form, with the dot passed in by the
 * caller.
 */
#include "search/full_size.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace velkor {

void FullPace::Observe(std::int64_t chains, double seconds, std::int64_t steps) {
  chains_ += static_cast<double>(chains);
  seconds_ += seconds;
  steps_ += static_cast<double>(steps);
}

double FullPace::StepCost(double trialSecondsPerChain) const {
  if (steps_ == 0) return 0;
  // Ten seconds for 1000000 chains in 1000 steps, at 0.000005 s a chain in the trial, leave (10 -
  // 5) / 1000 = 0.005 s a step.
  return std::max(0.0, (seconds_ - chains_ * trialSecondsPerChain) / steps_);
}

double FullPace::Rate() const {
  return Calibrated() ? chains_ / seconds_ : trialRate_;
}

double FullPace::SecondsFor(double chains) const {
  const double rate = Rate();
  // Without a rate the time is infinite, which the time texts turn into "an unknown time".
  return rate > 0 ? chains / rate : std::numeric_limits<double>::infinity();
}

namespace {

// Needs x above 0, as its logarithm is taken.
std::string PowerOfTen(double x, const char* unit, const char* dot) {
  int e = static_cast<int>(std::floor(std::log10(x)));
  long m = std::lround(x / std::pow(10.0, e));
  // Rounding can reach ten: 9700000 gives e = 6 and m = 10, which becomes 10^7 instead of 10·10^6.
  if (m >= 10) {
    m = 1;
    ++e;
  }
  const std::string power = "10^" + std::to_string(e) + unit;
  return m == 1 ? power : std::to_string(m) + dot + power;
}

// "3 s", "2 min", "5 h", "12 days", "40 years", "10^6 years".
std::string TimeAmount(double seconds, const char* dot) {
  constexpr double kMinute = 60, kHour = 3600, kDay = 86400, kYear = 365.25 * kDay;
  auto whole = [](double v, const char* unit) {
    return std::to_string(std::max(1LL, std::llround(v))) + unit;
  };
  // Each unit starts at two of it, so 119 s stays in seconds and 120 s reads "2 min".
  if (seconds < 2 * kMinute) return whole(seconds, " s");
  if (seconds < 2 * kHour) return whole(seconds / kMinute, " min");
  if (seconds < 2 * kDay) return whole(seconds / kHour, " h");
  if (seconds < 2 * kYear) return whole(seconds / kDay, " days");
  if (seconds < 1000 * kYear) return whole(seconds / kYear, " years");
  return PowerOfTen(seconds / kYear, " years", dot);
}

}  // namespace

std::string AboutChains(double chains, const char* dot) {
  if (chains < 1e6) return std::to_string(std::llround(chains));
  return "about " + PowerOfTen(chains, "", dot);
}

std::string AboutTime(double seconds, const char* dot) {
  return std::isfinite(seconds) ? "about " + TimeAmount(seconds, dot) : "an unknown time";
}

std::string AtLeastTime(double seconds, const char* dot) {
  return std::isfinite(seconds) ? "at least " + TimeAmount(seconds, dot) : "an unknown time";
}

std::string ChainsText(const ChainCount& count, const char* dot) {
  const std::string number =
      count.exact ? std::to_string(*count.exact) : AboutChains(count.approx, dot);
  // An approximate bound carries both words: "at most about 4·10^19 chains".
  return (count.bound ? "at most " : "") + number + " chains";
}

std::string TooManyChains(double chains, double seconds, const char* dot) {
  return AboutChains(chains, dot) + " chains, " + AboutTime(seconds, dot) +
         " at this rate; fix more cards";
}

}  // namespace velkor
