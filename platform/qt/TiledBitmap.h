#pragma once
// The drawing surface's pixels, made only where they are drawn on. Underneath lies the
// painted picture, kept as it was decoded with the size it is stretched to; over it lie
// square tiles, each made from the stretched picture the first time a line touches
// it. A pixel is its tile's where the tile exists, otherwise the stretched picture's,
// otherwise the white background. So a zoom costs what is shown and drawn, never the
// picture's size times the zoom squared, and at its own size the picture is shared,
// not copied.
//
// Copies are cheap and independent: the picture and the tiles are implicitly shared,
// and a line drawn on one copy detaches only the tiles it touches.

#include "platform/qt/LineRaster.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

namespace platform::qt {

class TiledBitmap {
public:
    static constexpr int kTileSide = 256;

    QSize Size() const { return size_; }
    // Nothing on it: all background.
    bool IsBlank() const;

    // A new size keeps the top-left part and makes any new part background. It costs
    // the table of tiles, not the pixels.
    void Resize(QSize size);
    // Everything back to the background.
    void Clear();
    // An opaque 32-bit picture stretched to target, with its top-left corner at (0, 0),
    // replaces everything on the bitmap: the caller has made sure that it covers it.
    void SetPicture(QImage picture, QSize target);

    // The line's pixels, clipped to the bitmap; the bounding rectangle of those changed.
    QRect Line(QPoint from, QPoint to, int width, RasterOp op, QRgb colour);

    // An image with an alpha channel laid over the bitmap with its top-left corner at
    // `at` (clipped to the bitmap), opaque where it is opaque; the rectangle changed.
    QRect Overlay(const QImage& image, QPoint at);

    // Copies area (inside the bitmap) into destination at `at`, as Format_RGB32 pixels.
    void Read(QRect area, QImage& destination, QPoint at = {}) const;
    // An image that holds area's pixels at the same place, when one exists without a
    // copy (a picture at its own size with no tile over area); otherwise null.
    const QImage* Holding(QRect area) const;

    // The whole bitmap as one image that stays the bitmap's own: lines go into it and
    // its pixels may be written directly, until the next Resize, Clear or SetPicture.
    // It costs a whole bitmap; the tests and painting with a toolkit painter use it.
    QImage& Whole();

    // How many tiles have been made (what memory beyond the picture holds).
    int TileCount() const;

private:
    class Spans;
    // Ends Whole(): its image becomes the picture under the tiles, at its own size.
    void LeaveWhole();
    QImage& TileAt(int column, int row);
    int Columns() const { return (size_.width() + kTileSide - 1) / kTileSide; }
    int Rows() const { return (size_.height() + kTileSide - 1) / kTileSide; }
    // The part of the surface that shows the picture.
    QRect PictureArea() const;
    // area of the surface without tiles, from the picture and the background.
    void ReadUntiled(QRect area, QImage& destination, QPoint at) const;

    QSize size_;
    QImage picture_;            // null: background only
    QSize target_;              // the size the picture is stretched to
    QSize pictureShown_;        // the top-left part of the stretched picture still on the surface
    std::vector<QImage> tiles_; // row by row; null where nothing was drawn
    int columns_ = 0;
    bool whole_ = false; // picture_ is the whole bitmap, drawn into directly
};

} // namespace platform::qt
