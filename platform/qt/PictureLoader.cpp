#include "platform/qt/PictureLoader.h"

#include "platform/Failure.h"
#include "platform/formats/PackedDib.h"
#include "platform/qt/JpegDecoder.h"
#include "platform/qt/MetafilePicture.h"
#include "platform/qt/ModalWait.h"
#include "platform/qt/QtPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::qt {

namespace {

// Qt refuses any decode above 128 MB unless told otherwise. Our own pixel cap is checked
// first from the header; this covers the handlers that learn the size only while decoding.
// Deep (16 bits a channel) pictures get half the pixels, which no real scan comes near.
constexpr int DecodeLimitMb = 1100;

// Largest metafile we hand to the helper: metafiles of real drawings are a few MB.
constexpr qint64 MaxMetafileBytes = 256LL << 20;

// a × b for the non-negative numbers of a header, or nothing when it leaves 64 bits.
std::optional<qint64> CheckedProduct(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

// An icon or cursor file holds several images; the directory tells which is largest, so
// we decode only that one. Its own header must agree that it is an icon-sized image:
// Qt would otherwise trust a header that claims any size.
int LargestIconIndex(QIODevice& device)
{
    const QByteArray head = device.peek(6);
    if (head.size() < 6)
        throw Failure("damaged icon");
    const int count = formats::Le16(BytesOf(head), 4);
    const QByteArray directoryBytes = device.peek(6 + 16 * qint64(count));
    const formats::Bytes directory = BytesOf(directoryBytes);
    if (count == 0 || directory.size() < 6 + 16 * std::size_t(count))
        throw Failure("damaged icon");
    // Each image's 16-byte entry: width, height, ..., bits at 6, bytes at 8, offset at 12.
    auto entry = [&](int i, std::size_t field) { return 6 + 16 * std::size_t(i) + field; };
    int best = 0;
    qint64 bestArea = -1;
    int bestBits = -1;
    for (int i = 0; i < count; ++i) {
        // 0 in a size byte means 256.
        const int width = directory[entry(i, 0)] ? directory[entry(i, 0)] : 256;
        const int height = directory[entry(i, 1)] ? directory[entry(i, 1)] : 256;
        const int bits = formats::Le16(directory, entry(i, 6));
        const qint64 area = qint64(width) * height;
        if (area > bestArea || (area == bestArea && bits > bestBits)) {
            best = i;
            bestArea = area;
            bestBits = bits;
        }
    }

    // A file cut short loses the images at its end; Qt shows what it could read of them.
    for (int i = 0; i < count; ++i)
        if (qint64(formats::Le32(directory, entry(i, 12))) + formats::Le32(directory, entry(i, 8)) > device.size())
            throw Failure(kCutShort);

    if (!device.seek(formats::Le32(directory, entry(best, 12))))
        throw Failure("damaged icon");
    const QByteArray imageBytes = device.read(24);
    device.seek(0);
    const formats::Bytes image = BytesOf(imageBytes);
    if (image.size() < 24)
        throw Failure("damaged icon");
    qint64 width = 0, height = 0;
    if (imageBytes.startsWith("\x89PNG")) {
        width = formats::Be32(image, 16);
        height = formats::Be32(image, 20);
    } else {
        width = formats::LeS32(image, 4);
        height = formats::LeS32(image, 8) / 2; // colour rows and mask rows
    }
    if (width < 1 || height < 1 || width > 1024 || height > 1024)
        throw Failure("damaged icon");
    return best;
}

// libjpeg fills a file that stops early with grey and calls it a warning: a file is
// complete only when its end marker follows the first scan.
bool JpegIsComplete(const QByteArray& bytes)
{
    const auto* b = reinterpret_cast<const quint8*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    qsizetype at = 2;
    while (at + 4 <= size) {
        if (b[at] != 0xFF)
            return false;
        const quint8 marker = b[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9)
            return false; // ends before any scan
        const qsizetype length = formats::Be16(BytesOf(bytes), std::size_t(at) + 2);
        if (marker == 0xDA) // the first scan: the end marker must come after it
            return bytes.lastIndexOf("\xFF\xD9") > at + 2 + length;
        at += 2 + length;
    }
    return false;
}

// Qt shows whatever part of a GIF's first frame arrived; we want all of it.
bool GifFirstFrameIsComplete(const QByteArray& bytes)
{
    const auto* b = reinterpret_cast<const quint8*>(bytes.constData());
    const qsizetype size = bytes.size();
    auto tableBytes = [](quint8 flags) { return (flags & 0x80) ? qsizetype(3) << ((flags & 7) + 1) : 0; };
    auto skipBlocks = [&](qsizetype& at) {
        while (at < size) {
            const quint8 length = b[at++];
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    if (size < 13)
        return false;
    qsizetype at = 13 + tableBytes(b[10]);
    while (at < size) {
        if (b[at] == 0x21) { // extension: label, then data blocks
            at += 2;
            if (!skipBlocks(at))
                return false;
        } else if (b[at] == 0x2C) {
            if (at + 10 > size)
                return false;
            at += 10 + tableBytes(b[at + 9]) + 1; // descriptor, local table, LZW code size
            return skipBlocks(at);
        } else {
            return false;
        }
    }
    return false;
}

// Qt's run-length decoder takes a file that ends early as if its codes said to leave the
// rest of the picture black. The codes are complete when they reach the end of the
// bitmap, or the end of its last row, before the file ends.
bool RunLengthIsComplete(const QByteArray& codes, qint64 height, int bits)
{
    const auto* b = reinterpret_cast<const quint8*>(codes.constData());
    const qsizetype size = codes.size();
    qsizetype at = 0;
    qint64 row = 0;
    while (at + 2 <= size) {
        const quint8 count = b[at], code = b[at + 1];
        at += 2;
        if (count != 0)
            continue; // a run of one colour
        if (code == 1)
            return true; // end of the bitmap
        if (code == 0) {
            row += 1; // end of a row
        } else if (code == 2) {
            if (at + 2 > size)
                return false;
            row += b[at + 1]; // a move right and up
            at += 2;
        } else {
            // That many pixels as they are, padded to a 16-bit boundary.
            const qsizetype bytes = bits == 4 ? (qsizetype(code) + 1) / 2 : code;
            at += (bytes + 1) & ~qsizetype(1);
            if (at > size)
                return false;
        }
        if (row >= height)
            return true;
    }
    return false;
}

// Qt shows an uncompressed bitmap whose rows stop early with the missing rows blank.
// The headers say how many bytes the rows take; only the last row's padding may lack.
// A size we would refuse anyway is refused here, before the file is measured against it.
bool BitmapIsComplete(QIODevice& device)
{
    const QByteArray head = device.peek(30);
    if (head.size() < 30)
        return false;
    const formats::Bytes fields = BytesOf(head);
    const quint32 offset = formats::Le32(fields, 10), headerSize = formats::Le32(fields, 14);
    qint64 width = 0, height = 0, bits = 0, compression = 0;
    if (headerSize == 12) {
        width = formats::Le16(fields, 18);
        height = formats::Le16(fields, 20);
        bits = formats::Le16(fields, 24);
    } else {
        const QByteArray info = device.peek(34);
        if (info.size() < 34)
            return false;
        width = formats::LeS32(fields, 18);
        height = std::abs(qint64(formats::LeS32(fields, 22)));
        bits = formats::Le16(fields, 28);
        compression = formats::Le32(BytesOf(info), 30);
    }
    RefuseUnshowableSize(width, height);
    if (compression == 1 || compression == 2) {
        const qint64 start = device.pos();
        if (!device.seek(offset))
            return false;
        const QByteArray codes = device.readAll();
        device.seek(start);
        return RunLengthIsComplete(codes, height, compression == 2 ? 4 : 8);
    }
    if (compression != 0 && compression != 3 && compression != 6)
        return true; // embedded formats: their decoders notice the end
    if (width <= 0 || bits <= 0)
        return true; // the decoder refuses these headers with its own reason
    // The header's numbers are the file's to choose: a product that leaves 64 bits
    // claims more bytes than any file holds.
    const auto rowBits = CheckedProduct(width, bits);
    if (!rowBits)
        return false;
    const qint64 rowBytes = (*rowBits + 31) / 32 * 4;
    const qint64 lastRowPadding = rowBytes - (*rowBits + 7) / 8;
    const auto pixelBytes = CheckedProduct(rowBytes, height);
    qint64 needed = 0;
    if (!pixelBytes || __builtin_add_overflow(qint64(offset), *pixelBytes - lastRowPadding, &needed))
        return false;
    return device.size() >= needed;
}

bool IsAcceptedFormat(const QByteArray& format)
{
    static const QByteArray accepted[] = {"bmp", "gif", "jpeg", "jpg", "png", "tiff", "tif", "webp", "ico", "cur"};
    for (const auto& name : accepted)
        if (format == name)
            return true;
    return false;
}

// The reason of a failed system call, as a phrase for the status line.
std::string SystemReason(int error)
{
    std::string reason = std::strerror(error);
    if (!reason.empty())
        reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

// Opens the path's bytes as they are: QFile would take a QString, which cannot hold a
// name that is not UTF-8. Not blocking, so that opening a FIFO returns at once, and
// checked on the open descriptor, so that nothing can be swapped in between.
void OpenRegularFile(QFile& file, const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw Failure(SystemReason(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw Failure(SystemReason(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw Failure(S_ISDIR(status.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Failure(file.errorString().toStdString());
    }
}

QImage Decode(QIODevice& device);

QImage DecodeBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return Decode(buffer);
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
        if (reader.format().isEmpty() && formats::LooksLikePackedDib(BytesOf(head))) {
            const QByteArray dib = device.readAll();
            const auto fileHeader = formats::BitmapFileHeaderFor(BytesOf(dib));
            if (!fileHeader)
                throw Failure("damaged bitmap");
            return DecodeBytes(QByteArray(reinterpret_cast<const char*>(fileHeader->data()), 14) + dib);
        }
    }
    const QByteArray format = reader.format();
    if (format.isEmpty() || !IsAcceptedFormat(format))
        throw Failure("not a picture format this program reads");
    if (format == "bmp" && !BitmapIsComplete(device))
        throw Failure(kCutShort);

    // These two formats show a file cut short as a picture; the check needs every byte,
    // which the decoder then takes from memory.
    QByteArray whole;
    QBuffer wholeBuffer(&whole);
    if (format == "jpeg" || format == "jpg" || format == "gif") {
        whole = device.readAll();
        if (format == "gif" ? !GifFirstFrameIsComplete(whole) : !JpegIsComplete(whole))
            throw Failure(kCutShort);
        if (format != "gif")
            return DecodeJpeg(whole);
        // Qt's reader allocates the whole logical screen of the header before the first
        // frame, however small that frame is: a 40-byte file can ask for a gigabyte.
        RefuseUnshowableSize(formats::Le16(BytesOf(whole), 6), formats::Le16(BytesOf(whole), 8));
        wholeBuffer.open(QIODevice::ReadOnly);
        reader.setDevice(&wholeBuffer);
        reader.setFormat(format);
    }

    if (format == "ico" || format == "cur") {
        const int index = LargestIconIndex(device);
        if (index > 0 && !reader.jumpToImage(index))
            throw Failure("damaged icon directory");
    }

    // Refuse an absurd header before anything is allocated for it.
    const QSize claimed = reader.size();
    if (claimed.isValid())
        RefuseUnshowableSize(claimed.width(), claimed.height());

    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        // libpng says only that it could not read on; a PNG without its closing chunk
        // was cut short, and that is what the user can act on.
        if (format == "png" && device.seek(0) && !device.readAll().contains("IEND"))
            throw Failure(kCutShort);
        throw Failure(reader.errorString().toStdString());
    }
    RefuseUnshowableSize(image.width(), image.height());
    return image;
}

} // namespace

void RefuseUnshowableSize(qint64 width, qint64 height)
{
    if (width > MaxPictureSide || height > MaxPictureSide)
        throw Failure("the picture is larger than this program can show");
    if (width * height > MaxPicturePixels)
        throw Failure("the picture is larger than this program can hold");
}

QImage DecodeRasterPicture(const QByteArray& bytes) { return DecodeBytes(bytes); }

QtPictureLoader::QtPictureLoader(QString helperPath, int helperTimeoutMs)
    : helperPath_(helperPath.isEmpty() ? DefaultMetafileHelperPath() : std::move(helperPath)),
      helperTimeoutMs_(helperTimeoutMs)
{
}

PicturePtr QtPictureLoader::Load(const std::string& path)
{
    if (path.empty())
        return std::make_shared<BitmapPicture>(QImage());
    const BusyCursor busy;

    QFile file;
    OpenRegularFile(file, path);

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
    const BusyCursor busy;
    if (const auto format = SniffMetafile(bytes.left(64))) {
        if (bytes.size() > MaxMetafileBytes)
            throw Failure("the metafile is larger than this program reads");
        return MetafilePicture::Create(bytes, *format, MetafileRenderer(helperPath_, helperTimeoutMs_));
    }
    return std::make_shared<BitmapPicture>(DecodeRasterPicture(bytes));
}

} // namespace platform::qt
