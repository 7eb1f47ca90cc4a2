#pragma once
// The progress window of the build of the layouts: a bar in a small window above all others.
#include <QWidget>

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

  // Lays the window out at the design times `f` and tells whether the bar's text then fits.
  bool FitsAt(double f);
  double Scale() const { return scale_; }

  QFrame* Panel1;
  QProgressBar* ProgressBar1;

 private:
  Placement* form_;
  Placement* panel_;
  double scale_ = 1.0;
};

}  // namespace velkor
