#pragma once
// Nearest-neighbour scaling of an opaque 32-bit picture straight into the surface's
// pixels: every surface pixel is one picture pixel, as a measuring tool must show it,
// and a row that repeats the previous one is copied whole, so enlarging costs little
// more than writing the bytes once.

#include <QImage>
#include <QRect>
#include <QSize>

namespace platform::qt {

// Whether ScaleNearest can take this picture.
bool CanScaleNearest(const QImage& source);

// Draws source stretched to target, with its top-left corner at (0, 0) of destination
// and clipped to it. Both images are 32 bits a pixel; source is opaque.
void ScaleNearest(QImage& destination, const QImage& source, QSize target);

// Only the part area (in the stretched picture's pixels, inside target) of the same
// stretched picture, written with area's top-left corner at `at` of destination, which
// must hold it. The pixels are those the whole stretched picture has there.
void ScaleNearest(QImage& destination, QPoint at, const QImage& source, QSize target, QRect area);

} // namespace platform::qt
