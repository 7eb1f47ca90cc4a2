#pragma once
// The windows are designed in pixels of a 96-dpi screen with a small font. They are laid out at
// that design times one factor, the smallest at which every text of the desktop's font is shown
// whole in its box.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <functional>

class QGroupBox;
class QWidget;

namespace velkor {

inline constexpr double kScaleStep = 1.0 / 16;
inline constexpr double kMaxScale = 6.0;

int Scaled(int designed, double f);
// Edges are scaled, not sizes, so that boxes that touch in the design still touch.
QRect Scaled(const QRect& designed, double f);
QSize Scaled(const QSize& designed, double f);

// The smallest f >= 1, in steps of kScaleStep, for which `fits` holds; kMaxScale when none does.
double SmallestScale(const std::function<bool(double)>& fits);

// The frame, caption or contents of a group box, in its own coordinates, as its style draws them.
QRect GroupBoxPart(const QGroupBox* group, QStyle::SubControl part);

// Whether the text of a label, check box, button or combo box (its value and every item) fits
// the box's contents rectangle; other widgets fit by definition.
bool TextFits(const QWidget* widget);
// The names of the widgets under `root` (itself included) whose text does not fit.
QStringList Misfits(const QWidget* root);

// The start size of a window designed at `scaled`: no larger than the screen's free area.
QSize CappedToScreen(const QWidget* window, QSize scaled);
// `designed` moved as little as needed for the window to lie inside the screen's free area.
QPoint OnScreen(const QWidget* window, QPoint designed);

// Where a secondary window opens: beside `owner` (right, else left) where the screen has the
// room, else centred on it; on the screen in every case.
QPoint BesideOf(const QWidget* window, const QWidget* owner);
QPoint CentredOn(const QWidget* window, const QWidget* owner);

}  // namespace velkor
