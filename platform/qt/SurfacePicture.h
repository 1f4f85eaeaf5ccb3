#pragma once
// A snapshot of the drawing surface as a picture: it shares the surface's pieces
// rather than copying its pixels, and gives them out a band of rows at a time, so that
// saving, copying or printing a zoomed surface never holds one more whole bitmap.

#include "platform/qt/QtPicture.h"
#include "platform/qt/TiledBitmap.h"

namespace platform::qt {

class SurfacePicture final : public QtPicture {
public:
    explicit SurfacePicture(TiledBitmap pixels) : pixels_(std::move(pixels)) {}

    int Width() const override { return pixels_.Size().width(); }
    int Height() const override { return pixels_.Size().height(); }
    PictureKind Kind() const override { return PictureKind::Bitmap; }
    // Band by band, each stretched to its part of target.
    void Draw(QPainter& painter, const QRect& target) const override;
    // The whole picture in one image: a full copy, for the readers that need one.
    QImage ToImage(QSize size = {}) const override;

    // Rows top to top + band.height() - 1 (those that exist) into band, which is
    // Format_RGB32 and at least the picture's width wide.
    void ReadRows(int top, QImage& band) const;
    // A band as tall as the pieces are, the cheapest to fill.
    QImage MakeBand() const;

private:
    TiledBitmap pixels_;
};

} // namespace platform::qt
