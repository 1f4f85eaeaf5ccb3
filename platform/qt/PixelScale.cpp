#include "platform/qt/PixelScale.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::qt {

bool CanScaleNearest(const QImage& source)
{
    return source.format() == QImage::Format_RGB32 && !source.isNull();
}

void ScaleNearest(QImage& destination, const QImage& source, QSize target)
{
    const int width = std::min(destination.width(), target.width());
    const int height = std::min(destination.height(), target.height());
    if (width <= 0 || height <= 0)
        return;
    const qint64 sw = source.width(), sh = source.height();
    const qint64 tw = target.width(), th = target.height();

    // The picture pixel under the centre of each surface pixel.
    std::vector<int> column(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        column[std::size_t(x)] = int(std::min(sw - 1, ((2 * x + 1) * sw) / (2 * tw)));

    const std::size_t rowBytes = std::size_t(width) * sizeof(QRgb);
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = int(std::min(sh - 1, ((2 * qint64(y) + 1) * sh) / (2 * th)));
        auto* out = reinterpret_cast<QRgb*>(destination.scanLine(y));
        if (sy == previous) {
            std::memcpy(out, destination.constScanLine(y - 1), rowBytes);
            continue;
        }
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        if (tw == sw) {
            std::memcpy(out, in, rowBytes);
        } else {
            for (int x = 0; x < width; ++x)
                out[x] = in[column[std::size_t(x)]];
        }
        previous = sy;
    }
}

} // namespace platform::qt
