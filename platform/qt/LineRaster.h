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

// Where a line's pixels go, one run of a row at a time. A bitmap in pieces takes the
// runs of the same rasterisation as a whole bitmap does, so both get the same pixels.
class SpanTarget {
public:
    // Pixels x0..x1 of row y, both included; y is within the rows, x may lie anywhere.
    virtual void Span(int y, int x0, int x1) = 0;
    // The number of rows: spans are made only for rows 0 to Rows() - 1.
    virtual int Rows() const = 0;

protected:
    ~SpanTarget() = default;
};

// Draws into a Format_RGB32 or Format_ARGB32 image, clipped to it; returns the bounding
// rectangle of the pixels changed (empty when none).
QRect RasterLine(QImage& image, QPoint from, QPoint to, int width, RasterOp op, QRgb colour);

// The spans of the same line, handed to target.
void RasterSpans(SpanTarget& target, QPoint from, QPoint to, int width);

// One span written into one row of 32-bit pixels; x0 and x1 are already clipped.
inline void WriteSpan(QRgb* row, int x0, int x1, RasterOp op, QRgb colour)
{
    if (op == RasterOp::Invert) {
        for (int x = x0; x <= x1; ++x)
            row[x] ^= 0x00FFFFFFu;
    } else {
        for (int x = x0; x <= x1; ++x)
            row[x] = colour | 0xFF000000u;
    }
}

} // namespace platform::qt
