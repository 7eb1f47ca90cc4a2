#pragma once
// The progress window of the build of the layouts: a bar in a small window above all others that
// shows the share of the layouts written, and a Cancel button. A build whose file would be large
// is asked about first.
#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>

#include "engine/progress.h"

class QFrame;
class QProgressBar;
class QPushButton;

namespace velkor {

class Dialogs;
class Placement;

class TForm2 : public QWidget, public Progress {
  Q_OBJECT

 public:
  // A file larger than this is built only when the user agrees.
  static constexpr std::uint64_t kAskAbove = std::uint64_t{256} << 20;

  // `owner`: the main window, over which it is centred and which it keeps from input while shown.
  explicit TForm2(Dialogs& dialogs, QWidget* owner = nullptr);

  void Show() override;
  void SetRange(int minimum, int maximum) override;
  void SetPosition(int position) override;
  int Position() const override;
  void Close() override;
  bool MayWrite(std::uint64_t bytes, std::uint64_t lines) override;
  void LinesWritten(std::uint64_t written, std::uint64_t total) override;
  bool CancelRequested() override { return cancelled_; }

  // "Cancel": the build stops at its next report.
  void Button1Click();
  // For tests: the size above which the user is asked.
  void SetAskAbove(std::uint64_t bytes) { askAbove_ = bytes; }

  // Lays the window out at the design times `f` and tells whether the texts then fit.
  bool FitsAt(double f);
  double Scale() const { return scale_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Paint();

  Dialogs& dialogs_;
  QFrame* Panel1;
  QProgressBar* ProgressBar1;
  QPushButton* Button1;  // "Cancel"
  Placement* form_;
  Placement* panel_;
  double scale_ = 1.0;
  std::uint64_t askAbove_ = kAskAbove;
  bool cancelled_ = false;
  bool complete_ = false;     // every line was reported
  QElapsedTimer sincePaint_;  // input is handled and the bar painted at this pace at least
  int paintedValue_ = 0;
  // Bytes a second of the builds so far, for the time a large one may take.
  double bytesPerSecond_ = 0;
  std::uint64_t bytes_ = 0;
  QElapsedTimer building_;
};

}  // namespace velkor
