#pragma once
// A Windows metafile as a picture: the file's bytes and its natural size, rendered
// afresh by the metafile helper process at every size asked of it, so a zoomed metafile
// stays sharp. At a zoom only the parts that are shown, drawn on or saved are rendered,
// each by a helper of its own, so a zoom costs what the screen shows, not the picture's
// size times the zoom squared. Each helper runs with a time and memory limit; whatever
// goes wrong in it comes back as Failure with its reason, or as a blank part.

#include "platform/formats/MetafileFormat.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/TiledBitmap.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace platform::qt {

// The helper built with this program: beside the running executable, else where the
// build put it.
QString DefaultMetafileHelperPath();

std::optional<metafile::Format> SniffMetafile(const QByteArray& head);

class MetafileRenderer {
public:
    MetafileRenderer(QString helperPath, int timeoutMs) : helperPath_(std::move(helperPath)), timeoutMs_(timeoutMs) {}
    // The metafile drawn to exactly this size, premultiplied ARGB; Failure when the
    // helper cannot be run, fails, crashes or runs out of time.
    QImage Render(const QByteArray& bytes, QSize size) const { return Render(bytes, size, QRect(QPoint(), size)); }
    // Only area (inside size) of that drawing, with the pixels the whole drawing has
    // there. On the window's thread the windows keep painting while the helper works;
    // on any other thread the call simply blocks.
    QImage Render(const QByteArray& bytes, QSize size, QRect area) const;

private:
    QString helperPath_;
    int timeoutMs_;
};

class MetafilePicture final : public QtPicture {
public:
    // Checks the header and renders once at the natural size, so that a file the helper
    // cannot draw is refused at load rather than at the first paint.
    static std::shared_ptr<MetafilePicture> Create(QByteArray bytes, metafile::Format format,
                                                   MetafileRenderer renderer);

    int Width() const override { return natural_.width(); }
    int Height() const override { return natural_.height(); }
    PictureKind Kind() const override { return PictureKind::Metafile; }
    void Draw(QPainter& painter, const QRect& target) const override;
    QImage ToImage(QSize size = {}) const override;

    const QByteArray& Bytes() const { return bytes_; }
    metafile::Format Format() const { return format_; }

    // The natural-size drawing composed on white, as the surface holds it.
    QImage OnWhite() const;
    // The picture drawn at target a part at a time, for the surface. first is drawn at
    // once, so that a size the helper cannot draw fails here, with its reason, and not
    // at the next paint.
    std::shared_ptr<const DrawnPicture> DrawnAt(QSize target, QRect first) const;

private:
    MetafilePicture(QByteArray bytes, metafile::Format format, QImage natural, MetafileRenderer renderer);

    QByteArray bytes_;
    metafile::Format format_;
    QImage natural_;
    MetafileRenderer renderer_;
    mutable QImage lastRendered_; // the zoomed size is asked for again at every repaint
};

} // namespace platform::qt
