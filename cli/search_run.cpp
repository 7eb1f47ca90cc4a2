#include "cli/search_run.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/output.h"
#include "cli/run_record.h"
#include "cli/summary_line.h"
#include "engine/errors.h"
#include "engine/replace_file.h"
#include "search/full_size.h"
#include "search/search_session.h"
#include "search/statistics.h"
#include "search/wilson_interval.h"

namespace velkor::cli {
namespace {

// The signal that asked the run to stop, set by the handler, which can touch nothing else.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int signal) {
  interrupted = signal;
}

// While the run lives, SIGINT, SIGTERM and SIGHUP ask it to stop (the steps under way finish, the
// logs are closed, the summary is printed, and then the process dies by that signal), and a
// reader of standard output that goes away is reported as EPIPE, so that the logs are closed
// before the process dies by SIGPIPE.
class SignalCatcher {
 public:
  SignalCatcher() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;  // a second signal ends the process at once
    sigemptyset(&action.sa_mask);
    for (std::size_t k = 0; k < kStops.size(); ++k) sigaction(kStops[k], &action, &previous_[k]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previousPipe_);
  }
  ~SignalCatcher() {
    for (std::size_t k = 0; k < kStops.size(); ++k) sigaction(kStops[k], &previous_[k], nullptr);
    sigaction(SIGPIPE, &previousPipe_, nullptr);
  }
  SignalCatcher(const SignalCatcher&) = delete;
  SignalCatcher& operator=(const SignalCatcher&) = delete;

 private:
  static constexpr std::array<int, 3> kStops{SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, 3> previous_{};
  struct sigaction previousPipe_ {};
};

// The summary as one JSON object for scripts; a full run adds its chains.
std::string FiguresJson(const RunFigures& t) {
  const RateInterval share =
      WilsonInterval(static_cast<std::uint64_t>(t.results), static_cast<std::uint64_t>(t.deals));
  const std::int64_t dealt = t.full ? t.dealt : t.deals;
  const long long rate =
      t.seconds > 0 ? static_cast<long long>(static_cast<double>(dealt) / t.seconds + 0.5) : 0;
  char text[512];
  std::snprintf(text, sizeof text,
                "{\"deals\":%lld,\"results\":%lld,\"passed\":%lld,\"clearings\":%lld,"
                "\"result_rate\":%.9g,\"result_rate_low\":%.9g,\"result_rate_high\":%.9g,"
                "\"deals_per_second\":%lld,\"seconds\":%.3f",
                static_cast<long long>(t.deals), static_cast<long long>(t.results),
                static_cast<long long>(t.passed), static_cast<long long>(t.clearings), share.rate,
                share.low, share.high, rate, t.seconds);
  std::string json = text;
  if (t.full) {
    char approx[32];
    std::snprintf(approx, sizeof approx, "%.17g", t.chains.approx);
    const std::string chains =
        t.chains.exact ? std::to_string(*t.chains.exact) : std::string(approx);
    json += ",\"chains_dealt\":" + std::to_string(dealt) + ",\"chains\":" + chains +
            ",\"chains_bound\":" + (t.chains.bound ? "true" : "false") +
            ",\"complete\":" + (t.complete ? "true" : "false");
  }
  return json + "}";
}

// On a terminal a full run's figures also tell the time left at its pace so far.
std::string TimeLeft(const RunFigures& t) {
  const std::int64_t dealt = t.dealt;
  if (dealt <= 0 || t.seconds <= 0) return {};
  const double left = std::max(0.0, t.chains.approx - static_cast<double>(dealt));
  return ", " + AboutTime(left * t.seconds / static_cast<double>(dealt)) + " left";
}

std::string Figures(const RunFigures& t, bool withTimeLeft) {
  return SummaryLine(t) + (t.full && withTimeLeft ? TimeLeft(t) : "");
}

// The logs that the run appends to; the others are not created.
std::vector<Log> LogsWritten(const Controls& c) {
  if (c.all && c.filtered) return {Log::RsAll, Log::RfAll, Log::RsFiltered, Log::RfFiltered};
  if (c.all) return {Log::RsAll, Log::RfAll};
  if (c.filtered) return {Log::RsFiltered, Log::RfFiltered};
  return {};
}

void RemoveLogs(const std::string& folder) {
  for (const char* name : kLogNames) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
      throw IoErrorFromErrno(path, "cannot be removed");
  }
}

// The run's progress on standard error, on a terminal; a stop asked by a signal or by a reader
// of standard output that went away.
class TerminalSink : public RunSink {
 public:
  TerminalSink(const CliFrontEnd& frontEnd, bool showProgress)
      : frontEnd_(frontEnd), showProgress_(showProgress) {}
  bool StopAsked() const override { return interrupted != 0 || frontEnd_.OutputFailed(); }
  bool ShowsProgress() const override { return showProgress_; }
  void Progress(const RunFigures& figures) override {
    std::fprintf(stderr, "\r%s\x1b[K", Figures(figures, true).c_str());
  }

 private:
  const CliFrontEnd& frontEnd_;
  const bool showProgress_;
};

SessionPlan SessionOf(const RunPlan& plan) {
  SessionPlan s;
  s.task = plan.task;
  s.notation = plan.notation;
  s.threads = plan.threads;
  s.seed = plan.seed;
  s.shuffle = plan.shuffle;
  s.full = plan.full;
  s.part = plan.part;
  s.logs = LogsWritten(plan.controls);
  s.logDir = plan.logDir;
  return s;
}

// The run's figures and how it ended, to --stats; false when "-" lost its reader.
bool WriteStatsFile(const RunPlan& plan, const RunEnd& end, const std::exception_ptr& error,
                    int stopSignal, const SearchSession& session, const CliFrontEnd& frontEnd) {
  const RunFigures& f = end.figures;
  RunRecord record = plan.record;
  record.chains = static_cast<std::uint64_t>(plan.full ? f.dealt : f.deals);
  record.clearings = static_cast<std::uint64_t>(f.clearings);
  if (plan.full) record.partChains = f.chains;
  record.threads = plan.threads;
  record.seconds = f.seconds;
  record.complete = plan.full ? f.complete : !error;
  record.stoppedBy = error                                         ? "error"
                     : stopSignal                                  ? "signal"
                     : plan.full && f.complete                     ? "end"
                     : plan.seconds && f.seconds >= *plan.seconds  ? "seconds"
                     : plan.results && f.results >= *plan.results  ? "results"
                     : plan.filtered && f.passed >= *plan.filtered ? "filtered"
                     : plan.steps                                  ? "steps"
                                                                   : "end";
  const std::string json =
      StatisticsJson(session.Statistics(), ThresholdsOf(frontEnd), RunRecordMembers(record));
  if (*plan.statsFile != "-") {
    ReplaceFile(*plan.statsFile, json, {.waitForReader = true});
    return true;
  }
  const int err = WriteOut(json);
  if (err != 0 && err != EPIPE) throw OutputError(err);
  return err == 0;
}

// A line that fails is only seen when its batch is written: the results recorded in between
// were printed and are counted, but no log holds them.
void ReportLostLines(const SearchSession& session) {
  const std::int64_t lostPassed = session.Dropped(Log::RsFiltered);
  if (const std::int64_t lost = session.Dropped(Log::RsAll); lost > 0)
    PrintErr("velkor-cli: the last " + std::to_string(lost) + " results (" +
             std::to_string(lostPassed) +
             " passed) counted below are in no log, from the one whose log line failed on\n");
  else if (lostPassed > 0)
    PrintErr("velkor-cli: the last " + std::to_string(lostPassed) +
             " passed results counted below are in no filtered log, from the one whose log line "
             "failed on\n");
}

}  // namespace

int Run(const RunPlan& plan) {
  const SignalCatcher catcher;

  const bool showProgress = ::isatty(STDERR_FILENO) == 1;
  const SearchSession* running = nullptr;
  CliFrontEnd frontEnd(
      plan.controls, plan.print,
      [&running] { return interrupted != 0 || (running && running->Stopping()); },
      showProgress && ::isatty(STDOUT_FILENO) == 1);
  frontEnd.SetFormat(plan.format);
  // A full run deals the same chains again: in a folder of its own (one per part of a job
  // array) it starts the logs anew, so that a part run again after a failure holds each result
  // once. The working directory's logs are only ever appended to.
  if (plan.full && !plan.logDir.empty()) RemoveLogs(plan.logDir);
  SearchSession session(frontEnd, SessionOf(plan));
  running = &session;
  TerminalSink sink(frontEnd, showProgress);
  const RunEnd end = session.Run({plan.steps, plan.results, plan.filtered, plan.seconds}, sink);
  int stopSignal = interrupted;

  std::exception_ptr error = end.error;
  const RunFigures& f = end.figures;
  // A part that stopped before its last chain is not done: a scheduler must not take it for
  // one that is (the summary says "partial", the figures "complete": false).
  const bool unfinishedPart = plan.part && !f.complete && !error && stopSignal == 0;
  bool statsPipeGone = false;
  if (plan.statsFile) {
    try {
      statsPipeGone = !WriteStatsFile(plan, end, error, stopSignal, session, frontEnd);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  // A reader that went away ends the run quietly, the same way as a reader killed by SIGPIPE.
  const int outErrno = frontEnd.OutputFailed() ? frontEnd.OutputErrno() : statsPipeGone ? EPIPE : 0;
  if (outErrno == EPIPE && !error) DieBySignal(SIGPIPE);
  if (outErrno != 0 && outErrno != EINTR && !error)
    error = std::make_exception_ptr(OutputError(outErrno));

  // Any message first: the summary is the last line.
  if (showProgress) std::fputs("\r\x1b[K", stderr);
  const int status = error ? ReportFailure(error) : unfinishedPart ? kExitIncomplete : kExitOk;
  ReportLostLines(session);
  // Only a task with fewer chains than parts leaves a part without any.
  if (plan.part && f.chains.approx == 0 && !error)
    PrintErr("velkor-cli: part " + std::to_string(plan.part->first) + "/" +
             std::to_string(plan.part->second) +
             " holds no chain: the task has fewer chains than parts\n");
  PrintErr((plan.summaryJson ? FiguresJson(end.figures) : Figures(end.figures, false)) + "\n");
  // A signal that came after the searchers ended (while the logs closed or the summary waited
  // for its reader) stops the process all the same.
  if (interrupted) stopSignal = interrupted;
  if (stopSignal != 0) DieBySignal(stopSignal);
  return status;
}

}  // namespace velkor::cli
