/*
 * Rasterises a line as row spans. RasterLine wraps a 32-bit image in a SpanWriter, and RasterSpans
 * hands the same spans to any SpanTarget: a Bresenham walk for width 1, or one interval per row
 * for wider lines. That interval is the union of the two end discs with the body, whose x range
 * Constrain narrows by two linear inequalities. SpanWriter clips each span and grows the changed
 * rectangle.
 */
#include "platform/qt/LineRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform::qt {

namespace {

class SpanWriter final : public SpanTarget {
public:
    SpanWriter(QImage& image, RasterOp op, QRgb colour)
        : bits_(image.bits()), stride_(image.bytesPerLine()), width_(image.width()), height_(image.height()), op_(op),
          colour_(colour)
    {
    }

    void Span(int y, int x0, int x1) override
    {
        if (y < 0 || y >= height_)
            return;
        // Clipped to the image, e.g. x0 = -3, x1 = 5 on a width of 4 becomes 0..3; a span wholly
        // outside leaves x0 > x1 and is dropped.
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width_ - 1);
        if (x0 > x1)
            return;
        WriteSpan(reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * stride_), x0, x1, op_, colour_);
        changed_ = changed_.united(QRect(QPoint(x0, y), QPoint(x1, y)));
    }
    int Rows() const override { return height_; }

    QRect Changed() const { return changed_; }

private:
    uchar* bits_;
    qsizetype stride_;
    int width_, height_;
    RasterOp op_;
    QRgb colour_;
    QRect changed_;
};

void ThinLine(SpanTarget& out, QPoint from, QPoint to)
{
    int x = from.x(), y = from.y();
    // dy is kept negative, so error = dx + dy balances both axes and one test per axis picks the
    // step.
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        // A row outside the target is skipped, but the walk goes on so the pixels inside stay the
        // same.
        if (y >= 0 && y < out.Rows())
            out.Span(y, x, x);
        if (x == to.x() && y == to.y())
            return;
        const int twice = 2 * error;
        // Both tests can pass in one pass, giving a diagonal step; each pixel is emitted once,
        // which invert mode needs.
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// Narrows [lo, hi] to the x where lo' <= a*x + b <= hi'.
void Constrain(double a, double b, double low, double high, double& lo, double& hi)
{
    // With no slope the condition does not depend on x: it keeps the whole range or empties it.
    if (a == 0) {
        if (b < low || b > high)
            lo = 1, hi = 0; // empty
        return;
    }
    double x0 = (low - b) / a, x1 = (high - b) / a;
    // Dividing by a negative slope reverses the bounds.
    if (x0 > x1)
        std::swap(x0, x1);
    lo = std::max(lo, x0);
    hi = std::min(hi, x1);
}

void ThickLine(SpanTarget& out, QPoint from, QPoint to, int width)
{
    // For width 2 on a horizontal line at row 5, the centre is at 4.5 and r = 1, so only rows 4
    // and 5 qualify.
    const double offset = width % 2 == 0 ? -0.5 : 0.0;
    const double ax = from.x() + offset, ay = from.y() + offset;
    const double bx = to.x() + offset, by = to.y() + offset;
    const double r = width / 2.0, r2 = r * r;
    const double length = std::hypot(bx - ax, by - ay);
    const double ux = (bx - ax) / length, uy = (by - ay) / length; // unit direction

    const int top = std::max(0, int(std::floor(std::min(ay, by) - r)));
    const int bottom = std::min(out.Rows() - 1, int(std::ceil(std::max(ay, by) + r)));
    for (int y = top; y <= bottom; ++y) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        // The round ends.
        for (const auto& [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            const double d = y - cy;
            if (d * d <= r2) {
                const double half = std::sqrt(r2 - d * d);
                lo = std::min(lo, cx - half);
                hi = std::max(hi, cx + half);
            }
        }
        // The body: 0 <= along <= length and -r <= across <= r, both linear in x.
        double bodyLo = -std::numeric_limits<double>::infinity(), bodyHi = -bodyLo;
        const double ry = y - ay;
        // along = (x - ax)·ux + (y - ay)·uy; across below is -(x - ax)·uy + (y - ay)·ux.
        Constrain(ux, -ax * ux + ry * uy, 0, length, bodyLo, bodyHi);
        Constrain(-uy, ax * uy + ry * ux, -r, r, bodyLo, bodyHi);
        // The round-ended stroke is convex, so taking min and max of the pieces gives its single
        // interval in this row.
        if (bodyLo <= bodyHi) {
            lo = std::min(lo, bodyLo);
            hi = std::max(hi, bodyHi);
        }
        // Only pixels whose centres lie inside, e.g. lo = 2.3 and hi = 5.0 give 3..5.
        if (lo <= hi)
            out.Span(y, int(std::ceil(lo)), int(std::floor(hi)));
    }
}

} // namespace

QRect RasterLine(QImage& image, QPoint from, QPoint to, int width, RasterOp op, QRgb colour)
{
    if (from == to || image.isNull() || image.depth() != 32)
        return {};
    SpanWriter out(image, op, colour);
    RasterSpans(out, from, to, width);
    return out.Changed();
}

void RasterSpans(SpanTarget& target, QPoint from, QPoint to, int width)
{
    // This guard also keeps ThickLine from dividing by a zero length.
    if (from == to)
        return;
    if (width <= 1)
        ThinLine(target, from, to);
    else
        ThickLine(target, from, to, width);
}

} // namespace platform::qt
