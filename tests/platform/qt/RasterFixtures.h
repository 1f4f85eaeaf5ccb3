#pragma once
// Raster picture files for the loader tests, made in memory: Qt's writers where they
// exist, and hand-written headers for the variants Qt cannot write (paletted and
// run-length bitmaps, headerless DIBs, GIF, CMYK JPEG, icons and cursors).
//
// Every fixture shows four quadrants: top-left, top-right, bottom-left, bottom-right,
// so that size, orientation and colour show in four pixel checks.

#include <QByteArray>
#include <QImage>

#include <array>

namespace fixtures {

using Quadrants = std::array<QRgb, 4>; // TL, TR, BL, BR

inline constexpr Quadrants Colours{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

QImage QuadrantImage(int width, int height, const Quadrants& colours = Colours);

enum class BmpCompression { None, Rle8, Rle4 };
// A bitmap of the quadrants at 1, 4, 8, 16 (5-5-5), 24 or 32 bits. At 1 bit only the
// top-left quadrant is red and the rest white. Without the file header: a packed DIB.
QByteArray Bmp(int width, int height, int bits, BmpCompression compression = BmpCompression::None, bool topDown = false,
               bool fileHeader = true);
Quadrants BmpColours(int bits);

// Two frames: the quadrants, then a plain green frame that must not be shown.
QByteArray Gif(int width, int height);

enum class JpegKind { Baseline, Progressive, Grey };
QByteArray Jpeg(const QImage& image, JpegKind kind);
// The quadrants stored as Adobe CMYK, through libjpeg itself.
QByteArray CmykJpeg(int width, int height);
// The same JPEG with an EXIF orientation tag (1 to 8) in front.
QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation);

// Icons (type 1) or cursors (type 2) with images of these sizes in this order; the
// largest shows the quadrants, the others plain grey. Modern icons store their largest
// image as PNG: pngLargest does that.
QByteArray Icon(int type, std::initializer_list<int> sizes, int largest, bool pngLargest = false);

QByteArray Encoded(const QImage& image, const char* format);

// A black RGB picture as PNG, compressed row by row so that even a gigapixel costs
// little memory to make.
QByteArray BlackPng(int width, int height);

// Files whose header claims 60000 x 60000 pixels with almost nothing behind it.
QByteArray HugeBmp(bool fileHeader);
QByteArray HugeGif();
QByteArray HugeJpeg();
QByteArray HugePng();
QByteArray HugeTiff();
QByteArray HugeWebp();
QByteArray HugeIcon(int type);

} // namespace fixtures
