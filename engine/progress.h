#pragma once
// What the build of the layouts shows while it works: the window's progress bar, or nothing.

namespace velkor {

class Progress {
 public:
  virtual ~Progress() = default;
  virtual void Show() = 0;
  virtual void SetRange(int minimum, int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual int Position() const = 0;
  virtual void Close() = 0;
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
