#pragma once
// JPEG straight through libjpeg-turbo into the pixel format the surface paints from:
// no row conversion after the decoder's own, which is what keeps a 24-megapixel photo
// within a few percent of djpeg. Qt's reader decodes to RGB and converts each row.
// Grey pictures stay 8 bits a pixel; CMYK is converted as Adobe writes it; the EXIF
// orientation is applied, so the picture stands as viewers show it.

#include <QByteArray>
#include <QImage>

namespace platform::qt {

// Throws Failure for a damaged file or one too large to show (RefuseUnshowableSize),
// refused from its header before anything is decoded.
QImage DecodeJpeg(const QByteArray& bytes);

} // namespace platform::qt
