#pragma once
// Our own line rasteriser for the drawing surface. Owning it gives three guarantees a
// general painter does not: a line in invert mode touches each of its pixels exactly
// once, so drawing it twice restores the surface; a line in copy mode covers exactly
// the pixels of the inverted line with the same ends and width, so a fixed segment
// hides the rubber band under it; and the cost grows with the line, never with the
// picture, with no allocation.
//
// Width 1 is a Bresenham line with both ends. Wider lines are the pixels whose centres
// lie within width/2 of the segment (round ends); an even width is centred half a pixel
// up and left, so that it covers exactly that many rows or columns. A line of zero
// length draws nothing, as a rubber band of zero length has nothing to show.

#include <QImage>
#include <QRect>

namespace platform::qt {

enum class RasterOp { Copy, Invert };

// Draws into a Format_RGB32 or Format_ARGB32 image, clipped to it; returns the bounding
// rectangle of the pixels changed (empty when none).
QRect RasterLine(QImage& image, QPoint from, QPoint to, int width, RasterOp op, QRgb colour);

} // namespace platform::qt
