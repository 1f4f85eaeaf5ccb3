#pragma once
// The frame Frame1 that the About window and the splash share: the contact lines, the
// product's name, platform and version.

class QFrame;
class QWidget;

namespace shell {

// Creates Frame1 on window, filled, at its place.
QFrame* MakeAboutFrame(QWidget* window);

// The window size both are designed for, 4620 x 3105 twips.
constexpr int AboutWidth = 308;
constexpr int AboutHeight = 207;

} // namespace shell
