#pragma once
// The size of a full search before its first chain and the time it takes: the number of chains,
// a trial of real full steps on the task, the pace that the run's own steps then show, and the
// words that tell them.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/chain_count.h"

namespace velkor {

// Above so many chains a full search is refused (the command line may allow more).
inline constexpr double kMostChains = 1e12;

// What a trial dealt, and how long it took.
struct TrialRun {
  std::int64_t chains = 0, results = 0, steps = 0;
  double seconds = 0;
  double Rate() const { return seconds > 0 ? static_cast<double>(chains) / seconds : 0; }
  double SecondsPerChain() const { return chains > 0 ? seconds / static_cast<double>(chains) : 0; }
  // The rate of a front end that spends `perStep` seconds more on every step (a window waits
  // for its timer between two steps of Run mode): a step ends at each result, so a task rich in
  // results is slower there than its chains alone tell.
  double RateWithStepCost(double perStep, double perResult = 0) const {
    const double spent =
        seconds + static_cast<double>(steps) * perStep + static_cast<double>(results) * perResult;
    return spent > 0 ? static_cast<double>(chains) / spent : 0;
  }
};

inline constexpr std::chrono::milliseconds kTrialTime{200};

// The rate at which a full search deals: the trial's, until the run's own steps have taken long
// enough to tell theirs; then theirs, with whatever the front end spends between them.
class FullPace {
 public:
  static constexpr double kCalibrationSeconds = 0.5;

  explicit FullPace(double trialRate) : trialRate_(trialRate) {}
  // `chains` dealt in `seconds` of the run's own steps, `steps` of them.
  void Observe(std::int64_t chains, double seconds, std::int64_t steps = 1);
  bool Calibrated() const { return seconds_ >= kCalibrationSeconds; }
  // What the front end spent on each step beyond the chains' own cost in the trial (its lists,
  // its timer, its painting), at least 0; so that its next full search starts nearer the truth.
  double StepCost(double trialSecondsPerChain) const;
  // Chains per second.
  double Rate() const;
  // Seconds to deal so many chains more.
  double SecondsFor(double chains) const;

 private:
  double trialRate_;
  double chains_ = 0, seconds_ = 0, steps_ = 0;
};

// The middle dot of "4·10^19": UTF-8 by default; the engine's messages take Windows-1251's.
inline constexpr const char* kUtf8Dot = "\xC2\xB7";
inline constexpr const char* kCp1251Dot = "\xB7";

// "3628800" below a million, else "about 4·10^19".
std::string AboutChains(double chains, const char* dot = kUtf8Dot);
// "about 3 s", "about 2 min", "about 5 h", "about 12 days", "about 40 years", "about 10^6 years".
std::string AboutTime(double seconds, const char* dot = kUtf8Dot);
// "at least 3 s", and so on: for a rate that can only be too high.
std::string AtLeastTime(double seconds, const char* dot = kUtf8Dot);
// The refusal of a full search past its most chains, which would take `seconds`: "about 4·10^19
// chains, about 3 years at this rate; fix more cards".
std::string TooManyChains(double chains, double seconds, const char* dot = kUtf8Dot);
// "3628800 chains", "at most 3628800 chains" for a bound, "about 4·10^41 chains" past 64 bits.
std::string ChainsText(const ChainCount& count, const char* dot = kUtf8Dot);

}  // namespace velkor
