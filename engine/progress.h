#pragma once
// What the build of the layouts shows while it works: the window's progress bar, or nothing;
// and whether the user lets it start and go on.
#include <cstdint>

namespace velkor {

class Progress {
 public:
  virtual ~Progress() = default;
  virtual void Show() = 0;
  virtual void SetRange(int minimum, int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual int Position() const = 0;
  virtual void Close() = 0;

  // Asked before anything is written, with the file's size (at most) and its number of lines;
  // false declines the build.
  virtual bool MayWrite(std::uint64_t /*bytes*/, std::uint64_t /*lines*/) { return true; }
  // `written` of `total` lines are in the file, reported at least every 1/400 of the total and
  // every 8192 lines; CancelRequested is asked right after each report.
  virtual void LinesWritten(std::uint64_t /*written*/, std::uint64_t /*total*/) {}
  virtual bool CancelRequested() { return false; }
};

// A progress that only keeps its position, for front ends without a bar.
class SilentProgress : public Progress {
 public:
  void Show() override {}
  void SetRange(int, int) override {}
  void SetPosition(int position) override { position_ = position; }
  int Position() const override { return position_; }
  void Close() override {}

 private:
  int position_ = 0;
};

}  // namespace velkor
