#pragma once
// Icons drawn from vectors at the size and device pixel ratio they are shown at, so they
// stay sharp at any scale, and only when first shown: nothing is drawn at start-up.

#include <QIcon>

#include <functional>

class QPainter;

namespace shell {

// draw paints the design in a square of designSize units; the icon scales it to fit.
QIcon VectorIcon(std::function<void(QPainter&)> draw, qreal designSize);

} // namespace shell
