/*
 * Stretches an opaque RGB32 picture by nearest neighbour, either whole or one area at a time. The
 * whole-picture form clips the target to the destination and then calls the area form. The area
 * form maps each column and row of the stretched picture to the source pixel under its centre,
 * working out the column map once. A row that maps to the same source row as the row before it is
 * copied from that row.
 */
#include "platform/qt/PixelScale.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::qt {

bool CanScaleNearest(const QImage& source) { return source.format() == QImage::Format_RGB32 && !source.isNull(); }

void ScaleNearest(QImage& destination, const QImage& source, QSize target)
{
    const QRect area = QRect(QPoint(0, 0), target) & destination.rect();
    if (!area.isEmpty())
        ScaleNearest(destination, {0, 0}, source, target, area);
}

void ScaleNearest(QImage& destination, QPoint at, const QImage& source, QSize target, QRect area)
{
    const int width = area.width(), height = area.height();
    if (width <= 0 || height <= 0)
        return;
    const qint64 sw = source.width(), sh = source.height();
    const qint64 tw = target.width(), th = target.height();
    // The picture pixel under the centre of a stretched pixel.
    const auto sourceColumn = [&](qint64 x) { return int(std::min(sw - 1, ((2 * x + 1) * sw) / (2 * tw))); };
    const auto sourceRow = [&](qint64 y) { return int(std::min(sh - 1, ((2 * y + 1) * sh) / (2 * th))); };

    const int firstColumn = sourceColumn(area.left());
    // At equal widths, sourceColumn(x) is x, so each row is one copy starting at firstColumn.
    const bool sameScale = tw == sw;
    std::vector<int> column;
    if (!sameScale) {
        column.resize(std::size_t(width));
        for (int x = 0; x < width; ++x)
            column[std::size_t(x)] = sourceColumn(qint64(area.left()) + x);
    }

    const std::size_t rowBytes = std::size_t(width) * sizeof(QRgb);
    // Starting at -1 means the first row is never copied from the destination row above it, which
    // this call did not write.
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = sourceRow(qint64(area.top()) + y);
        auto* out = reinterpret_cast<QRgb*>(destination.scanLine(at.y() + y)) + at.x();
        if (sy == previous) {
            std::memcpy(out, reinterpret_cast<const QRgb*>(destination.constScanLine(at.y() + y - 1)) + at.x(),
                        rowBytes);
            continue;
        }
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        if (sameScale) {
            std::memcpy(out, in + firstColumn, rowBytes);
        } else {
            for (int x = 0; x < width; ++x)
                out[x] = in[column[std::size_t(x)]];
        }
        previous = sy;
    }
}

} // namespace platform::qt
