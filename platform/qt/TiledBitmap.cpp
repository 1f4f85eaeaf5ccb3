#include "platform/qt/TiledBitmap.h"

#include "platform/Failure.h"
#include "platform/qt/PixelScale.h"

#include <algorithm>
#include <cstring>

namespace platform::qt {

namespace {

constexpr QRgb kBackground = 0xFFFFFFFFu;

// The area includes its right and bottom edges and must lie inside the 32-bit image. An empty area
// writes nothing, which Resize relies on when a tile is cut on one side only.
void Fill(QImage& image, QRect area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + area.left(), row + area.right() + 1, colour);
    }
}

// Rows of source's area into destination at `at`.
void Copy(const QImage& source, QRect area, QImage& destination, QPoint at)
{
    // Nothing is clipped here: both images must be 32 bits per pixel, and area and its place in
    // destination must lie within them.
    const std::size_t bytes = std::size_t(area.width()) * sizeof(QRgb);
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(destination.scanLine(at.y() + y)) + at.x(),
                    reinterpret_cast<const QRgb*>(source.constScanLine(area.top() + y)) + area.left(), bytes);
}

} // namespace

// A line's spans cut at the tile edges; a tile is made when a span first reaches it.
class TiledBitmap::Spans final : public SpanTarget {
public:
    Spans(TiledBitmap& bitmap, RasterOp op, QRgb colour) : bitmap_(bitmap), op_(op), colour_(colour) {}

    void Span(int y, int x0, int x1) override
    {
        // Only x is clamped; y is used as given. A span wholly outside the width is dropped.
        x0 = std::max(x0, 0);
        x1 = std::min(x1, bitmap_.size_.width() - 1);
        if (x0 > x1)
            return;
        const int row = y / kTileSide, tileY = y % kTileSide;
        for (int column = x0 / kTileSide; column <= x1 / kTileSide; ++column) {
            const int left = column * kTileSide;
            // Bits may make the tile, which first fills it from the picture, so the span lands
            // over the picture's pixels.
            WriteSpan(reinterpret_cast<QRgb*>(Bits(column, row) + qsizetype(tileY) * kTileSide),
                      std::max(x0, left) - left, std::min(x1, left + kTileSide - 1) - left, op_, colour_);
        }
        // changed_ starts as a null rectangle, so uniting makes the first span's rectangle the
        // whole of it.
        changed_ = changed_.united(QRect(QPoint(x0, y), QPoint(x1, y)));
    }
    int Rows() const override { return bitmap_.size_.height(); }

    QRect Changed() const { return changed_; }

private:
    // A line's spans mostly follow each other in one tile: its pixels are looked up
    // (and the tile made or detached) once for the run, not for every span.
    QRgb* Bits(int column, int row)
    {
        // column_ and row_ start at -1, so the first span always fetches its tile.
        if (column != column_ || row != row_) {
            bits_ = reinterpret_cast<QRgb*>(bitmap_.TileAt(column, row).bits());
            column_ = column;
            row_ = row;
        }
        return bits_;
    }

    TiledBitmap& bitmap_;
    QRgb* bits_ = nullptr;
    int column_ = -1, row_ = -1;
    RasterOp op_;
    QRgb colour_;
    QRect changed_;
};

// Blank means no Whole image, no picture of either kind and no tile made. A tile drawn only in
// white still counts.
bool TiledBitmap::IsBlank() const { return !whole_ && picture_.isNull() && !drawn_ && TileCount() == 0; }

int TiledBitmap::TileCount() const
{
    return int(std::count_if(tiles_.begin(), tiles_.end(), [](const QImage& tile) { return !tile.isNull(); }));
}

void TiledBitmap::Resize(QSize size)
{
    // Negative sizes become zero. An unchanged size returns before LeaveWhole, so a Whole image
    // stays in use.
    size = size.expandedTo(QSize(0, 0));
    if (size == size_)
        return;
    // Its image stays as the picture, and pictureShown_ below cuts it to the new size.
    LeaveWhole();
    // Counts round up: a width of 600 needs 3 columns, the last holding 88 pixels.
    const int columns = (size.width() + kTileSide - 1) / kTileSide;
    const int rows = (size.height() + kTileSide - 1) / kTileSide;
    std::vector<QImage> tiles(std::size_t(columns) * std::size_t(rows));
    // Rows() and columns_ still give the old table here, because size_ and columns_ change only at
    // the end. Tiles past the new size are dropped.
    for (int row = 0; row < std::min(rows, Rows()); ++row) {
        for (int column = 0; column < std::min(columns, columns_); ++column) {
            QImage tile = std::move(tiles_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)]);
            if (tile.isNull())
                continue;
            // Pixels beyond the edge are kept white, so that growing again shows background.
            const QRect inside = QRect(QPoint(0, 0), size).translated(-column * kTileSide, -row * kTileSide);
            if (!inside.contains(tile.rect())) {
                const QRect kept = inside & tile.rect();
                // For a new width of 600, the tile in column 2 keeps x 0 to 87 and has 168 columns
                // from x 88 whitened. A side the edge does not cut gets an empty fill.
                Fill(tile, QRect(kept.right() + 1, 0, kTileSide - kept.width(), kTileSide), kBackground);
                Fill(tile, QRect(0, kept.bottom() + 1, kTileSide, kTileSide - kept.height()), kBackground);
            }
            tiles[std::size_t(row) * std::size_t(columns) + std::size_t(column)] = std::move(tile);
        }
    }
    tiles_ = std::move(tiles);
    columns_ = columns;
    // Picture pixels cut off here stay hidden if the bitmap grows again, so the regrown part shows
    // background.
    pictureShown_ = pictureShown_.boundedTo(size);
    size_ = size;
}

// size_, target_ and pictureShown_ stay, and tiles are nulled in place, so the table keeps its
// shape for the current size.
void TiledBitmap::Clear()
{
    whole_ = false;
    picture_ = QImage();
    drawn_.reset();
    for (QImage& tile : tiles_)
        tile = QImage();
}

void TiledBitmap::SetPicture(QImage picture, QSize target)
{
    Clear();
    picture_ = std::move(picture);
    target_ = target;
    // Only the part of target inside the current size shows; the picture itself is not cropped.
    pictureShown_ = target.boundedTo(size_);
}

void TiledBitmap::SetPicture(std::shared_ptr<const DrawnPicture> picture, QSize target)
{
    Clear();
    drawn_ = std::move(picture);
    target_ = target;
    pictureShown_ = target.boundedTo(size_);
}

QRect TiledBitmap::Line(QPoint from, QPoint to, int width, RasterOp op, QRgb colour)
{
    if (whole_)
        return RasterLine(picture_, from, to, width, op, colour);
    Spans spans(*this, op, colour);
    RasterSpans(spans, from, to, width);
    return spans.Changed();
}

QImage& TiledBitmap::TileAt(int column, int row)
{
    // column and row must lie inside the table.
    QImage& tile = tiles_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
    if (tile.isNull()) {
        QImage made(kTileSide, kTileSide, QImage::Format_RGB32);
        if (made.isNull())
            throw Failure("not enough memory for the drawing surface");
        const QRect area = QRect(column * kTileSide, row * kTileSide, kTileSide, kTileSide);
        const QRect inside = area & QRect(QPoint(0, 0), size_);
        // A tile on the right or bottom edge starts white, since only its inside part is read
        // below.
        if (inside != area)
            made.fill(kBackground);
        // The tile's part is prepared first, so the waiting read that follows finds it drawn and
        // kept.
        if (drawn_)
            drawn_->Prepare(target_, inside & PictureArea());
        ReadUntiled(inside, made, inside.topLeft() - area.topLeft(), true);
        tile = std::move(made);
    }
    return tile;
}

QRect TiledBitmap::PictureArea() const
{
    // With neither picture the area is null, so every read falls to background.
    return picture_.isNull() && !drawn_ ? QRect() : QRect(QPoint(0, 0), pictureShown_);
}

bool TiledBitmap::ReadUntiled(QRect area, QImage& destination, QPoint at, bool wait) const
{
    const QRect shown = PictureArea() & area;
    if (shown.isEmpty()) {
        Fill(destination, area.translated(at - area.topLeft()), kBackground);
        return true;
    }
    // The picture's part starts at area's top-left corner: background is right of it and below.
    const QPoint offset = at - area.topLeft();
    if (shown.right() < area.right())
        Fill(destination,
             QRect(QPoint(shown.right() + 1, area.top()), QPoint(area.right(), shown.bottom())).translated(offset),
             kBackground);
    if (shown.bottom() < area.bottom())
        Fill(destination, QRect(QPoint(area.left(), shown.bottom() + 1), area.bottomRight()).translated(offset),
             kBackground);
    // A drawn picture may return false when not waiting. A decoded picture goes through
    // ScaleNearest, and that read counts as complete.
    if (drawn_)
        return drawn_->Read(target_, shown, destination, at, wait);
    ScaleNearest(destination, at, picture_, target_, shown);
    return true;
}

void TiledBitmap::Read(QRect area, QImage& destination, QPoint at) const
{
    ReadParts(area, destination, at, Drawn::Keep);
}

void TiledBitmap::ReadThrough(QRect area, QImage& destination, QPoint at) const
{
    ReadParts(area, destination, at, Drawn::Through);
}

void TiledBitmap::Prepare(QRect area) const
{
    if (drawn_ && !whole_)
        drawn_->Prepare(target_, area & PictureArea());
}

bool TiledBitmap::ReadShown(QRect area, QImage& destination, QPoint at) const
{
    return ReadParts(area, destination, at, Drawn::StandIn);
}

bool TiledBitmap::ReadParts(QRect area, QImage& destination, QPoint at, Drawn drawn) const
{
    // Only StandIn skips waiting. Keep also prepares the drawn picture for the whole area up
    // front; Through neither prepares nor keeps.
    const bool wait = drawn != Drawn::StandIn;
    area &= QRect(QPoint(0, 0), size_);
    // An area outside the bitmap reads nothing and counts as complete.
    if (area.isEmpty())
        return true;
    // In Whole mode the one image holds every pixel, so a plain copy suffices.
    if (whole_) {
        Copy(picture_, area, destination, at);
        return true;
    }
    if (drawn_ && drawn == Drawn::Keep)
        drawn_->Prepare(target_, area & PictureArea());
    bool complete = true;
    const QPoint offset = at - area.topLeft();
    for (int row = area.top() / kTileSide; row <= area.bottom() / kTileSide; ++row) {
        // Each tile row is cut to the area: area rows 200 to 600 give 200–255, 256–511 and
        // 512–600.
        const int top = std::max(area.top(), row * kTileSide);
        const int bottom = std::min(area.bottom(), row * kTileSide + kTileSide - 1);
        const int last = area.right() / kTileSide;
        for (int column = area.left() / kTileSide; column <= last;) {
            const QImage& tile = tiles_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
            const int left = std::max(area.left(), column * kTileSide);
            if (!tile.isNull()) {
                const int right = std::min(area.right(), column * kTileSide + kTileSide - 1);
                const QRect part(QPoint(left, top), QPoint(right, bottom));
                Copy(tile, part.translated(-column * kTileSide, -row * kTileSide), destination,
                     part.topLeft() + offset);
                ++column;
                continue;
            }
            // A run of tiles never drawn on is read from the picture in one go.
            int end = column + 1;
            // With tiles only in columns 0 and 3, area columns 0 to 4 copy tile 0, read columns
            // 1–2 in one call, copy tile 3, then read column 4.
            while (end <= last && tiles_[std::size_t(row) * std::size_t(columns_) + std::size_t(end)].isNull())
                ++end;
            const int right = std::min(area.right(), end * kTileSide - 1);
            const QRect part(QPoint(left, top), QPoint(right, bottom));
            // The call comes before &&, so a false from an earlier run never skips this run's
            // read.
            complete = ReadUntiled(part, destination, part.topLeft() + offset, wait) && complete;
            column = end;
        }
    }
    return complete;
}

const QImage* TiledBitmap::Holding(QRect area) const
{
    if (whole_)
        return &picture_;
    // Only a decoded picture at its own size can stand for the surface. A stretched or drawn
    // picture, an area beyond the shown part, or any tile over the area rules it out.
    if (picture_.isNull() || picture_.size() != target_ || !PictureArea().contains(area))
        return nullptr;
    for (int row = area.top() / kTileSide; row <= area.bottom() / kTileSide; ++row)
        for (int column = area.left() / kTileSide; column <= area.right() / kTileSide; ++column)
            if (!tiles_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)].isNull())
                return nullptr;
    return &picture_;
}

QImage& TiledBitmap::Whole()
{
    if (!whole_) {
        // An empty size gives a null image, which is allowed.
        QImage whole(size_, QImage::Format_RGB32);
        if (whole.isNull() && !size_.isEmpty())
            throw Failure("not enough memory for the drawing surface");
        // Every pixel is read before Clear, because Clear drops the tiles and pictures that Read
        // draws from.
        Read(whole.rect(), whole);
        Clear();
        picture_ = std::move(whole);
        // The image becomes the picture at its own size over the whole surface. LeaveWhole relies
        // on this, since no tile is made while whole_ holds.
        target_ = pictureShown_ = size_;
        whole_ = true;
    }
    return picture_;
}

void TiledBitmap::LeaveWhole()
{
    whole_ = false; // the image stays as the picture, at its own size
}

} // namespace platform::qt
