#pragma once
// The Qt side of a contract picture: whatever its kind, it can draw itself into a
// target rectangle of a painter. A bitmap scales its pixels; a metafile re-renders.

#include "platform/Picture.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace platform::qt {

class QtPicture : public platform::Picture {
public:
    virtual void Draw(QPainter& painter, const QRect& target) const = 0;
    // The picture as pixels at the given size (its own size when the size is empty).
    virtual QImage ToImage(QSize size = {}) const = 0;
};

class BitmapPicture final : public QtPicture {
public:
    explicit BitmapPicture(QImage image) : image_(std::move(image)) {}
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    PictureKind Kind() const override { return PictureKind::Bitmap; }
    void Draw(QPainter& painter, const QRect& target) const override;
    QImage ToImage(QSize size = {}) const override;
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

// The picture behind a contract reference; Failure when it is not one of ours.
const QtPicture& AsQtPicture(const platform::Picture& picture);

} // namespace platform::qt
