#pragma once
// Pictures from files. Raster kinds go through Qt's image readers, chosen by what the
// bytes are rather than by the file's name; Windows metafiles go to the metafile helper
// process, so that a hostile file can cost a refused picture but never the session.

#include "platform/Services.h"
#include "platform/formats/ByteOrder.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform::qt {

// The largest picture we decode: every camera and scanner picture users bring (at least
// 250 megapixels), at four bytes a pixel within 1 GiB.
inline constexpr qint64 MaxPicturePixels = 268'435'456;
// The longest side the drawing surface can show: its points are 16-bit. A picture with a
// longer side is refused from its header, before any decoding.
inline constexpr qint64 MaxPictureSide = 32767;

// The reason for a picture whose data stop before its end.
inline constexpr const char* kCutShort = "the file is cut short";

class QtPictureLoader final : public platform::PictureLoader {
public:
    // helperPath: the metafile helper; empty means the one built beside this program.
    explicit QtPictureLoader(QString helperPath = {}, int helperTimeoutMs = 10'000);

    // An empty picture for an empty path; otherwise the picture, or Failure. The path is
    // the name's bytes as the file system holds them, whether or not they are UTF-8;
    // anything but a regular file is refused before a byte of it is read.
    PicturePtr Load(const std::string& path) override;
    // The same for bytes already in memory (the clipboard hands over files this way).
    PicturePtr FromBytes(const QByteArray& bytes) const;

private:
    QString helperPath_;
    int helperTimeoutMs_;
};

// Qt's bytes as the byte formats read them; a view, valid while the array lives unchanged.
inline formats::Bytes BytesOf(const QByteArray& bytes)
{
    return formats::AsBytes(bytes.constData(), std::size_t(bytes.size()));
}

// Failure when a picture of this size could not be held or shown: a side over
// MaxPictureSide, or more than MaxPicturePixels.
void RefuseUnshowableSize(qint64 width, qint64 height);

// Decodes raster bytes with the size limits in force; Failure with the reader's reason.
QImage DecodeRasterPicture(const QByteArray& bytes);

} // namespace platform::qt
