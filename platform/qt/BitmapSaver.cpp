#include "platform/qt/BitmapSaver.h"

#include "platform/Failure.h"
#include "platform/qt/FileReplacement.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/SurfacePicture.h"

#include <QPainter>
#include <QtEndian>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <cstring>
#include <string>
#include <vector>

namespace platform::qt {

namespace {

constexpr std::size_t FileHeaderSize = 14, InfoHeaderSize = 40;
// 96 pixels per inch in the file's unit, pixels per metre.
constexpr quint32 PixelsPerMetre = 3780;
// Rows are gathered into blocks of about this size before each write.
constexpr std::size_t BlockBytes = 1 << 20;

void Put16(char* at, quint16 value) { qToLittleEndian(value, at); }
void Put32(char* at, quint32 value) { qToLittleEndian(value, at); }

// The surface hands over RGB32 already; anything else is flattened onto white once.
QImage Opaque32(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

// One row of RGB32 pixels as the file's blue, green, red bytes. This loop is most of
// the cost of a save beyond writing the file, so where the processor has SSSE3 a byte
// shuffle packs sixteen pixels at a time.
void PackRowPortable(const QRgb* in, unsigned char* out, int width)
{
    int x = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Four pixels into three words.
    for (; x + 4 <= width; x += 4) {
        const quint32 p0 = in[x], p1 = in[x + 1], p2 = in[x + 2], p3 = in[x + 3];
        const quint32 words[3] = {(p0 & 0xFFFFFFu) | (p1 << 24), ((p1 >> 8) & 0xFFFFu) | (p2 << 16),
                                  ((p2 >> 16) & 0xFFu) | (p3 << 8)};
        std::memcpy(out, words, sizeof words);
        out += sizeof words;
    }
#endif
    for (; x < width; ++x) {
        const QRgb pixel = in[x];
        out[0] = static_cast<unsigned char>(pixel);
        out[1] = static_cast<unsigned char>(pixel >> 8);
        out[2] = static_cast<unsigned char>(pixel >> 16);
        out += 3;
    }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("ssse3"))) void PackRowSsse3(const QRgb* in, unsigned char* out, int width)
{
    // Each group of four pixels loses its alpha bytes into the low twelve bytes; four
    // groups are then laid end to end in three stores.
    const __m128i dropAlpha = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const auto* group = reinterpret_cast<const __m128i*>(in + x);
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(group), dropAlpha);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(group + 1), dropAlpha);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(group + 2), dropAlpha);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(group + 3), dropAlpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                         _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32),
                         _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
        out += 48;
    }
    PackRowPortable(in + x, out, width - x);
}
#endif

void PackRow(const QRgb* in, unsigned char* out, int width)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
        return PackRowSsse3(in, out, width);
#endif
    PackRowPortable(in, out, width);
}

// Rows of 32-bit pixels, asked for from the bottom up.
using RowSource = std::function<const QRgb*(int y)>;

bool Encode(int width, int height, const RowSource& rowAt, const std::function<bool(const char*, std::size_t)>& write)
{
    const std::size_t rowBytes = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    const std::size_t pixelBytes = rowBytes * std::size_t(height);
    if (FileHeaderSize + InfoHeaderSize + pixelBytes > 0xFFFFFFFFu)
        return false; // the format's sizes are 32-bit

    char header[FileHeaderSize + InfoHeaderSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, quint32(sizeof header + pixelBytes));
    Put32(header + 10, quint32(sizeof header));
    char* info = header + FileHeaderSize;
    Put32(info, InfoHeaderSize);
    Put32(info + 4, quint32(width));
    Put32(info + 8, quint32(height)); // positive: bottom-up rows, which every reader takes
    Put16(info + 12, 1);
    Put16(info + 14, 24);
    Put32(info + 20, quint32(pixelBytes));
    Put32(info + 24, PixelsPerMetre);
    Put32(info + 28, PixelsPerMetre);
    if (!write(header, sizeof header))
        return false;

    const int rowsPerBlock = int(std::max<std::size_t>(1, BlockBytes / std::max<std::size_t>(rowBytes, 1)));
    std::vector<char> block(rowBytes * std::size_t(std::min(rowsPerBlock, std::max(height, 1))), 0);
    for (int y = height - 1; y >= 0;) {
        std::size_t filled = 0;
        for (int n = 0; n < rowsPerBlock && y >= 0; ++n, --y) {
            auto* out = reinterpret_cast<unsigned char*>(block.data() + filled);
            PackRow(rowAt(y), out, width);
            // The padding bytes of the row stay zero from the block's first fill.
            filled += rowBytes;
        }
        if (!write(block.data(), filled))
            return false;
    }
    return true;
}

} // namespace

bool EncodeBitmap24(const QImage& source, const std::function<bool(const char*, std::size_t)>& write)
{
    const QImage image = Opaque32(source);
    return Encode(
        image.width(), image.height(),
        [&image](int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); }, write);
}

bool EncodeBitmap24(const QtPicture& picture, const std::function<bool(const char*, std::size_t)>& write)
{
    const auto* surface = dynamic_cast<const SurfacePicture*>(&picture);
    if (!surface)
        return EncodeBitmap24(picture.ToImage(), write);
    // Bands as tall as the surface's tiles, read bottom band first as the rows go out.
    QImage band = surface->MakeBand();
    int bandTop = surface->Height();
    return Encode(
        surface->Width(), surface->Height(),
        [&](int y) {
            if (y < bandTop) {
                bandTop = y / band.height() * band.height();
                surface->ReadRows(bandTop, band);
            }
            return reinterpret_cast<const QRgb*>(band.constScanLine(y - bandTop));
        },
        write);
}

void QtPictureSaver::SaveBitmap(const Picture& picture, const std::string& path)
{
    const QtPicture& source = AsQtPicture(picture);
    // Only a picture that does not read in bands is made whole here, once.
    const bool inBands = dynamic_cast<const SurfacePicture*>(&source) != nullptr;
    const QImage image = inBands ? QImage() : source.ToImage();
    if (inBands ? picture.Width() <= 0 || picture.Height() <= 0 : image.isNull())
        throw Failure("no picture to save");
    if (path.empty())
        throw Failure("no file name");

    FileReplacement file(path);
    bool refused = false;
    const auto write = [&file, &refused](const char* data, std::size_t size) {
        refused = !file.Write(data, size);
        return !refused;
    };
    if (!(inBands ? EncodeBitmap24(source, write) : EncodeBitmap24(image, write))) {
        if (!refused)
            throw Failure("the picture is too large for a bitmap file");
        file.Fail();
    }
    file.Commit();
}

} // namespace platform::qt
