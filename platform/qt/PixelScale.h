#pragma once
// Nearest-neighbour scaling of an opaque 32-bit picture straight into the surface's
// bitmap: every surface pixel is one picture pixel, as a measuring tool must show it,
// and a row that repeats the previous one is copied whole, so enlarging costs little
// more than writing the bytes once.

#include <QImage>
#include <QSize>

namespace platform::qt {

// Whether ScaleNearest can take this picture.
bool CanScaleNearest(const QImage& source);

// Draws source stretched to target, with its top-left corner at (0, 0) of destination
// and clipped to it. Both images are 32 bits a pixel; source is opaque.
void ScaleNearest(QImage& destination, const QImage& source, QSize target);

} // namespace platform::qt
