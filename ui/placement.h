#pragma once
// Places the children of a container the way the window was designed at 96 dpi, times a scale: a
// child either sticks to one side of the container (or fills what the others leave), or keeps its
// designed distances to the sides it is anchored to while the container changes size.
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace velkor {

enum class Align { Top, Bottom, Left, Right, Client };

enum Anchor : unsigned { kAnchorLeft = 1, kAnchorTop = 2, kAnchorRight = 4, kAnchorBottom = 8 };
// In a group box: moved down, as far as needed, to start inside the box's frame, and ended
// inside it. The design draws a caption across its frame line; Qt's styles draw
// it above the line, so a child placed just below the caption would meet the line.
inline constexpr unsigned kInsideFrame = 16;
inline constexpr unsigned kAnchorTopLeft = kAnchorLeft | kAnchorTop;

class Placement : public QObject {
 public:
  // `designed`: the container's size in the design; `clientInset`: the border that aligned
  // children leave free (a panel's bevel, a group box's caption and frame).
  Placement(QWidget* container, QSize designed, QMargins clientInset);

  // A child at its designed rectangle, anchored to some sides.
  void Place(QWidget* child, QRect designed, unsigned anchors = kAnchorTopLeft);
  // A child along one side (height for Top/Bottom, width for Left/Right) or filling the rest.
  void Stick(QWidget* child, Align align, int extent = 0);

  // Lays the children out at the design times `f`.
  void SetScale(double f) { scale_ = f; }
  void Apply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Anchored {
    QWidget* child;
    QRect designed;
    unsigned anchors;
  };
  struct Stuck {
    QWidget* child;
    Align align;
    int extent;
  };
  QRect InsideFrame(QRect r) const;

  QWidget* container_;
  QSize designed_;
  QMargins inset_;
  double scale_ = 1.0;
  std::vector<Anchored> anchored_;
  std::vector<Stuck> stuck_;
};

}  // namespace velkor
