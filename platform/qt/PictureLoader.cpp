#include "platform/qt/PictureLoader.h"

#include "platform/Failure.h"
#include "platform/qt/MetafilePicture.h"
#include "platform/qt/QtPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

namespace platform::qt {

namespace {

// Qt refuses any decode above 128 MB unless told otherwise. Our own pixel cap is checked
// first from the header; this covers the handlers that learn the size only while decoding.
// Deep (16 bits a channel) pictures get half the pixels, which no real scan comes near.
constexpr int DecodeLimitMb = 1100;

// Largest metafile we hand to the helper: metafiles of real drawings are a few MB.
constexpr qint64 MaxMetafileBytes = 256LL << 20;

quint32 Le32(const char* p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}
quint16 Le16(const char* p)
{
    quint16 v;
    std::memcpy(&v, p, 2);
    return qFromLittleEndian(v);
}

// A packed DIB: a bitmap information header with no file header before it. Qt cannot
// tell one from its content, so we recognise the header ourselves.
bool LooksLikePackedDib(const QByteArray& head)
{
    if (head.size() < 16)
        return false;
    const quint32 headerSize = Le32(head.constData());
    if (headerSize == 12) { // the old core header: 16-bit sizes
        const quint16 planes = Le16(head.constData() + 8), bits = Le16(head.constData() + 10);
        return planes == 1 && (bits == 1 || bits == 4 || bits == 8 || bits == 24);
    }
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return false;
    if (head.size() < 16)
        return false;
    const auto width = qint32(Le32(head.constData() + 4)), height = qint32(Le32(head.constData() + 8));
    const quint16 planes = Le16(head.constData() + 12), bits = Le16(head.constData() + 14);
    return width > 0 && height != 0 && planes == 1
        && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

// An icon or cursor file holds several images; the directory tells which is largest, so
// we decode only that one.
int LargestIconIndex(QIODevice& device)
{
    const QByteArray head = device.peek(6);
    if (head.size() < 6)
        return 0;
    const int count = Le16(head.constData() + 4);
    const QByteArray directory = device.peek(6 + 16 * qint64(count));
    if (directory.size() < 6 + 16 * count)
        return 0; // let the reader report the damage
    int best = 0;
    qint64 bestArea = -1;
    int bestBits = -1;
    for (int i = 0; i < count; ++i) {
        const char* entry = directory.constData() + 6 + 16 * i;
        // 0 in a size byte means 256.
        const int width = quint8(entry[0]) ? quint8(entry[0]) : 256;
        const int height = quint8(entry[1]) ? quint8(entry[1]) : 256;
        const int bits = Le16(entry + 6);
        const qint64 area = qint64(width) * height;
        if (area > bestArea || (area == bestArea && bits > bestBits)) {
            best = i;
            bestArea = area;
            bestBits = bits;
        }
    }
    return best;
}

bool IsAcceptedFormat(const QByteArray& format)
{
    static const QByteArray accepted[] = {"bmp", "dib", "gif", "jpeg", "jpg", "png",
                                          "tiff", "tif", "webp", "ico", "cur"};
    for (const auto& name : accepted)
        if (format == name)
            return true;
    return false;
}

QImage Decode(QIODevice& device)
{
    QImageReader::setAllocationLimit(DecodeLimitMb);
    const QByteArray head = device.peek(64);
    if (head.isEmpty())
        throw Failure("the file is empty");

    QImageReader reader;
    reader.setDevice(&device);
    reader.setAutoTransform(true); // EXIF orientation: the picture stands as viewers show it
    if (head.startsWith("BM")) {
        // Decide by content: a .dib file usually carries the file header too.
        reader.setFormat("bmp");
    } else {
        reader.setDecideFormatFromContent(true);
        const QByteArray detected = reader.format();
        if (detected.isEmpty() && LooksLikePackedDib(head))
            reader.setFormat("dib");
    }
    const QByteArray format = reader.format();
    if (format.isEmpty() || !IsAcceptedFormat(format))
        throw Failure("not a picture format this program reads");

    if (format == "ico" || format == "cur") {
        const int index = LargestIconIndex(device);
        if (index > 0 && !reader.jumpToImage(index))
            throw Failure("damaged icon directory");
    }

    // Refuse an absurd header before anything is allocated for it.
    const QSize claimed = reader.size();
    if (claimed.isValid() && qint64(claimed.width()) * claimed.height() > MaxPicturePixels)
        throw Failure("the picture is larger than this program can hold");

    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw Failure(reader.errorString().toStdString());
    if (qint64(image.width()) * image.height() > MaxPicturePixels)
        throw Failure("the picture is larger than this program can hold");
    return image;
}

} // namespace

QImage DecodeRasterPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return Decode(buffer);
}

QtPictureLoader::QtPictureLoader(QString helperPath, int helperTimeoutMs)
    : helperPath_(helperPath.isEmpty() ? DefaultMetafileHelperPath() : std::move(helperPath)),
      helperTimeoutMs_(helperTimeoutMs)
{
}

PicturePtr QtPictureLoader::Load(const std::string& path)
{
    if (path.empty())
        return std::make_shared<BitmapPicture>(QImage());

    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(file.errorString().toStdString());

    if (SniffMetafile(file.peek(64))) {
        if (file.size() > MaxMetafileBytes)
            throw Failure("the metafile is larger than this program reads");
        return FromBytes(file.readAll());
    }
    // Raster pictures are read straight from the file: no second copy of a large scan.
    return std::make_shared<BitmapPicture>(Decode(file));
}

PicturePtr QtPictureLoader::FromBytes(const QByteArray& bytes) const
{
    if (const auto format = SniffMetafile(bytes.left(64)))
        return MetafilePicture::Create(bytes, *format, MetafileRenderer(helperPath_, helperTimeoutMs_));
    return std::make_shared<BitmapPicture>(DecodeRasterPicture(bytes));
}

} // namespace platform::qt
