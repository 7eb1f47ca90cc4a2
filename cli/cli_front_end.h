#pragma once
// The window's controls as the command line's fixed settings; the result lists become counts and
// lines on standard output. Shared by every searcher of a run: the settings are only read, and
// the lists and captions are only changed with the tally's mutex held.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "cli/result_record.h"
#include "cli/text_codec.h"
#include "search/front_end.h"

namespace velkor::cli {

enum class PrintMode { Filtered, All, None };

struct Controls {
  std::array<std::string, 8> texts;  // indexed by Setting, Windows-1251
  bool all = false, filtered = true, clear = true;
  bool comboBox6Enabled = false;
};

class CliFrontEnd : public FrontEnd {
 public:
  // Lines go to standard output; a write that waits for its reader is abandoned once giveUp()
  // says so. With `sharedTerminal`, a progress display on standard error stands on the line
  // where result lines appear: it is wiped before each.
  CliFrontEnd(Controls controls, PrintMode print, std::function<bool()> giveUp,
              bool sharedTerminal = false);

  std::string Text(Setting s) const override { return controls_.texts[static_cast<int>(s)]; }
  bool Ticked(Check c) const override;
  bool SavedEnabledComboBox6() const override { return controls_.comboBox6Enabled; }
  void InsertLine(ResultList list, const std::string& line) override;
  int LineCount(ResultList list) const override;
  void SetCaption(Caption, const std::string&) override {}
  void ClearLists() override;
  Progress& BuildProgress() override { return progress_; }

  // How the results are printed; before the run starts.
  void SetFormat(OutputFormat format) { format_ = format; }

  // Totals of the run, not reset by the clearings.
  std::int64_t Results() const { return totals_[0].load(std::memory_order_relaxed); }
  std::int64_t Passed() const { return totals_[2].load(std::memory_order_relaxed); }
  // Whether a line could not be written to the output (its reader went away, a full disk).
  bool OutputFailed() const { return outputFailed_.load(std::memory_order_relaxed); }
  // The errno of that failure (EINTR for a write given up); read after the searchers have ended.
  int OutputErrno() const { return outputErrno_; }

 private:
  const Controls controls_;
  const PrintMode print_;
  const std::function<bool()> giveUp_;
  const bool sharedTerminal_;
  SilentProgress progress_;
  OutputFormat format_ = OutputFormat::Text;
  // Written under the tally's mutex; apart from the settings that every deal reads.
  alignas(64) Codec codec_;
  std::array<std::int64_t, 3> counts_{};  // lines since the last clearing
  std::array<std::atomic<std::int64_t>, 3> totals_{};
  std::atomic<bool> outputFailed_{false};
  int outputErrno_ = 0;
  std::string pendingChainLine_;  // a record's chain line, until its fold line comes

  // The result of the two lines as a record, folded again for its verdicts.
  ResultRecord RecordOf(const std::string& chainLine, const std::string& foldLine);
  void Write(const std::string& utf8);
};

}  // namespace velkor::cli
