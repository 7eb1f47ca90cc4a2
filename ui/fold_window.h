#pragma once
// How a result folds: the 36 dealt cards as cards, then the fold take-out by take-out, with the
// segments, F, EFL and the CSI mark of its result line.
#include <QDialog>
#include <QString>
#include <QWidget>
#include <functional>

#include "engine/fold_steps.h"
#include "engine/notation.h"

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace velkor {

class Dialogs;

// One result to show: its number, the chain as dealt and its fold line as listed.
struct FoldShown {
  long long number = 0;
  Notation notation = Notation::Ru;
  CardChain dealt;
  QString foldLine;
};

// The picture: the dealt chain in two rows of cards with the segments under them, the chain
// after the take-outs so far, and what the last take-out did.
class FoldPicture : public QWidget {
  Q_OBJECT

 public:
  explicit FoldPicture(QWidget* parent = nullptr);
  void SetResult(const FoldShown& shown, const FoldSteps& steps);
  void SetStep(int step, const QString& text);
  void SetScale(double f);
  // The picture as it is shown, for saving.
  QImage Render() const;
  QSize sizeHint() const override;
  static QSize DesignSize();  // at scale 1

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Paint(QPainter& p) const;
  void PaintFoldLine(QPainter& p, const QFont& font) const;
  void PaintSegments(QPainter& p, const QFont& font) const;
  void PaintDealt(QPainter& p, const QFont& font) const;
  void PaintNow(QPainter& p, const QFont& font) const;
  const TakeOut* LastTakeOut() const;  // of the step shown, or null before the first
  void PaintCard(QPainter& p, QPointF at, Card c, bool faded) const;
  QPointF DealtPlace(int position) const;  // top left of dealt card `position` (1-based)

  FoldShown shown_;
  FoldSteps steps_;
  CardChain now_;  // the chain after step_ take-outs
  int step_ = 0;
  QString text_;
  double scale_ = 1.0;
};

class FoldWindow : public QDialog {
  Q_OBJECT

 public:
  // `scale`: the main window's design factor.
  FoldWindow(Dialogs& dialogs, double scale, QWidget* parent = nullptr);

  // Shows the result from its dealt chain, at the chain as dealt.
  void Show(const FoldShown& shown);

  int StepCount() const { return static_cast<int>(steps_.takeOuts.size()); }
  int Step() const;
  void SetStep(int step);
  // The chain after the take-outs shown so far, and the last of them (step 1 or later).
  const CardChain& ShownChain() const { return now_; }
  const TakeOut& ShownTakeOut() const {
    return steps_.takeOuts[static_cast<std::size_t>(Step() - 1)];
  }
  const QString& StepText() const { return text_; }
  long long Number() const { return shown_.number; }

 private:
  void Refresh();
  void FitToScreen();
  void Play();
  void SavePicture();
  QString Describe(int step) const;
  QString Code(Card c) const;

  Dialogs& dialogs_;
  double scale_;
  FoldPicture* picture_;
  QSlider* slider_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* play_;
  QPushButton* save_;
  QPushButton* close_;
  QTimer* player_;
  FoldShown shown_;
  FoldSteps steps_;
  CardChain now_;
  QString text_;
};

}  // namespace velkor
