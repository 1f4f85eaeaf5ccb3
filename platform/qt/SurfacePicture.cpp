/*
 * Shows a tiled surface as a picture, handing out one reusable band of rows at a time. MakeBand
 * sizes the band. ReadRows fills it from the tiles with ReadThrough, so a drawn picture keeps none
 * of it. Draw stretches each band to its share of the target. ToImage alone builds a full copy.
 */
#include "platform/qt/SurfacePicture.h"

#include "platform/Failure.h"

#include <QPainter>

#include <algorithm>

namespace platform::qt {

void SurfacePicture::ReadRows(int top, QImage& band) const
{
    // The last band may run past the bottom. With a height of 600 and 256-row bands, the read at
    // top 512 takes only 88 rows and leaves the rest of band as it was.
    const int rows = std::min(band.height(), Height() - top);
    if (rows > 0)
        pixels_.ReadThrough(QRect(0, top, Width(), rows), band);
}

QImage SurfacePicture::MakeBand() const
{
    QImage band(Width(), std::min(Height(), TiledBitmap::kTileSide), QImage::Format_RGB32);
    if (band.isNull() && Width() > 0 && Height() > 0)
        throw Failure("not enough memory for the picture");
    return band;
}

void SurfacePicture::Draw(QPainter& painter, const QRect& target) const
{
    if (Width() <= 0 || Height() <= 0 || target.isEmpty())
        return;
    QImage band = MakeBand();
    // Rows map to fractional target heights, so bands meet without gaps at any zoom.
    const double rowHeight = double(target.height()) / Height();
    for (int top = 0; top < Height(); top += band.height()) {
        const int rows = std::min(band.height(), Height() - top);
        ReadRows(top, band);
        const QRectF part(target.x(), target.y() + top * rowHeight, target.width(), rows * rowHeight);
        painter.drawImage(part, band, QRectF(0, 0, Width(), rows));
    }
}

QImage SurfacePicture::ToImage(QSize size) const
{
    QImage whole(pixels_.Size(), QImage::Format_RGB32);
    if (whole.isNull())
        return whole;
    pixels_.ReadThrough(whole.rect(), whole);
    if (size.isEmpty() || size == whole.size())
        return whole;
    return whole.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace platform::qt
