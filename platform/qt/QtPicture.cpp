/*
 * Draws and converts a bitmap picture, and turns a contract picture into its Qt side, throwing
 * Failure when it is not one.
 */
#include "platform/qt/QtPicture.h"

#include "platform/Failure.h"

#include <QPainter>

namespace platform::qt {

void BitmapPicture::Draw(QPainter& painter, const QRect& target) const
{
    // At the image's own size the pixels are drawn unscaled at the corner; any other size
    // stretches them into the rectangle.
    if (target.size() == image_.size())
        painter.drawImage(target.topLeft(), image_);
    else
        painter.drawImage(target, image_);
}

QImage BitmapPicture::ToImage(QSize size) const
{
    // An empty or equal size returns the image itself; any other is scaled to exactly that size,
    // aspect ratio ignored, without smoothing.
    if (size.isEmpty() || size == image_.size())
        return image_;
    return image_.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

const QtPicture& AsQtPicture(const platform::Picture& picture)
{
    const auto* qtPicture = dynamic_cast<const QtPicture*>(&picture);
    if (!qtPicture)
        throw Failure("not a picture of this platform");
    return *qtPicture;
}

} // namespace platform::qt
