#pragma once
// The drawing surface's pixels, made only where they are drawn on. Underneath lies the
// painted picture, kept as it was decoded with the size it is stretched to; over it lie
// square tiles, each made from the stretched picture the first time a line touches
// it. A pixel is its tile's where the tile exists, otherwise the stretched picture's,
// otherwise the white background. So a zoom costs what is shown and drawn, never the
// picture's size times the zoom squared, and at its own size the picture is shared,
// not copied.
//
// A picture that is drawn rather than stretched (a metafile) lies underneath in the
// same way: it is asked for the parts that are read, shown or drawn on, at the size it
// is stretched to, and keeps what it has drawn within a bounded cache of its own.
//
// Copies are cheap and independent: the picture and the tiles are implicitly shared,
// and a line drawn on one copy detaches only the tiles it touches.

#include "platform/qt/LineRaster.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

namespace platform::qt {

// A picture drawn afresh for the parts asked of it. It may be read from any thread.
class DrawnPicture {
public:
    virtual ~DrawnPicture() = default;
    // area of the picture drawn at size target, opaque on the white background, as
    // Format_RGB32 pixels into destination at `at`. With wait false, a part not drawn
    // yet is not waited for: a stand-in takes its place and the result is false. What is
    // drawn for a read that waits is not kept: Prepare keeps it.
    virtual bool Read(QSize target, QRect area, QImage& destination, QPoint at, bool wait) const = 0;
    // Draws what area lacks in one go, so that the reads of its parts that follow do not
    // ask for it piece by piece.
    virtual void Prepare(QSize target, QRect area) const = 0;
};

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
    // The same for a picture drawn at target for each part read of it.
    void SetPicture(std::shared_ptr<const DrawnPicture> picture, QSize target);

    // The line's pixels, clipped to the bitmap; the bounding rectangle of those changed.
    QRect Line(QPoint from, QPoint to, int width, RasterOp op, QRgb colour);

    // Copies area (inside the bitmap) into destination at `at`, as Format_RGB32 pixels.
    // A drawn picture's parts are waited for, and kept for the next read.
    void Read(QRect area, QImage& destination, QPoint at = {}) const;
    // The same, but a drawn picture keeps nothing of it: for reading the whole surface
    // a band at a time, which would only push out what the screen shows.
    void ReadThrough(QRect area, QImage& destination, QPoint at = {}) const;
    // The same without waiting for a drawn picture: false when a stand-in shows for a
    // part not drawn yet, which a Read of that part then draws.
    bool ReadShown(QRect area, QImage& destination, QPoint at = {}) const;
    // An image that holds area's pixels at the same place, when one exists without a
    // copy (a picture at its own size with no tile over area); otherwise null.
    const QImage* Holding(QRect area) const;

    // The whole bitmap as one image that stays the bitmap's own: lines go into it and
    // its pixels may be written directly, until the next Resize, Clear or SetPicture.
    // It costs a whole bitmap; the tests and painting with a toolkit painter use it.
    QImage& Whole();

    // Has a drawn picture draw and keep what area lacks, as a Read would.
    void Prepare(QRect area) const;

    // Ends Whole(): lines go into tiles again over that image, so that a copy of the
    // bitmap shares it instead of copying it at the next line.
    void Settle() { LeaveWhole(); }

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
    // area of the surface without tiles, from the picture and the background; false
    // when a stand-in was drawn for a part of a drawn picture.
    bool ReadUntiled(QRect area, QImage& destination, QPoint at, bool wait) const;
    enum class Drawn { StandIn, Keep, Through };
    bool ReadParts(QRect area, QImage& destination, QPoint at, Drawn drawn) const;

    QSize size_;
    QImage picture_;                            // null: background only, unless drawn_
    std::shared_ptr<const DrawnPicture> drawn_; // the picture when it is drawn, not stretched
    QSize target_;                              // the size the picture is stretched to
    QSize pictureShown_;                        // the top-left part of the stretched picture still on the surface
    std::vector<QImage> tiles_;                 // row by row; null where nothing was drawn
    int columns_ = 0;
    bool whole_ = false; // picture_ is the whole bitmap, drawn into directly
};

} // namespace platform::qt
