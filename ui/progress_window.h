#pragma once
// The progress window of the build of the layouts: a bar in a small window above all others that
// shows the share of the layouts written, and its percentage.
#include <QWidget>
#include <cstdint>
#include <string_view>

#include "engine/progress.h"

class QFrame;
class QProgressBar;

namespace velkor {

class Placement;

class TForm2 : public QWidget, public Progress {
  Q_OBJECT

 public:
  // `owner`: the main window, over which it is centred.
  explicit TForm2(QWidget* owner = nullptr);

  void Show() override;
  void SetRange(int minimum, int maximum) override;
  void SetPosition(int position) override;
  int Position() const override;
  void Close() override;

  // The task about to be built: the bar then counts its layouts. Without it the bar shows the
  // build's own positions.
  void Expect(std::string_view task);
  // Layouts written so far, of `Total()`, as far as the bar knows.
  std::uint64_t Written() const;
  std::uint64_t Total() const { return total_; }

  // Lays the window out at the design times `f` and tells whether the bar's text then fits.
  bool FitsAt(double f);
  double Scale() const { return scale_; }

 private:
  QFrame* Panel1;
  QProgressBar* ProgressBar1;
  Placement* form_;
  Placement* panel_;
  double scale_ = 1.0;
  // The build reports each move of its first movable block; layouts come out in the order of
  // that block's start, so the moves tell how many layouts are written.
  std::uint64_t total_ = 0;
  int movable_ = 0;  // blocks holding cards between two gaps
  int free_ = 0;     // places not taken by task cards
  int moves_ = 0;
};

}  // namespace velkor
