/*
 * Builds in-memory image files for decoder tests: BMP, GIF, JPEG (including CMYK and EXIF-tagged),
 * ICO/CUR, PNG, and truncated files whose headers claim 60000 by 60000 pixels. Most pixel content
 * is the four-quadrant pattern from Quadrant and the shared Colours table, so a test can compare
 * decoded output with QuadrantImage. Little-endian Add helpers write the BMP, GIF, ICO and TIFF
 * fields, and big-endian ones write the PNG fields. The Huge fixtures either write bare headers or
 * take a small valid file and patch its size fields in place; HugePng also recomputes the IHDR
 * CRC.
 */
#include "RasterFixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <cstdio>
#include <jpeglib.h>
#include <zlib.h>

namespace fixtures {

namespace {

// Only the low byte is kept, so callers can pass wider values, e.g. Add8(out, 300) writes 44.
void Add8(QByteArray& out, int v) { out.append(char(v & 0xFF)); }
void Add16(QByteArray& out, int v)
{
    Add8(out, v);
    Add8(out, v >> 8);
}
// Writes the low 32 bits, low half first, so negative heights come out in two's complement, e.g.
// -4 gives FC FF FF FF. The qint64 parameter lets 3600000000 through unchanged.
void Add32(QByteArray& out, qint64 v)
{
    Add16(out, int(v & 0xFFFF));
    Add16(out, int((v >> 16) & 0xFFFF));
}
void Add16Be(QByteArray& out, int v)
{
    Add8(out, v >> 8);
    Add8(out, v);
}
void Add32Be(QByteArray& out, quint32 v)
{
    Add16Be(out, int(v >> 16));
    Add16Be(out, int(v & 0xFFFF));
}

// Quadrant 0 is top-left, 1 top-right, 2 bottom-left and 3 bottom-right. With width 5, width / 2
// is 2, so columns 0-1 are left and 2-4 are right.
int Quadrant(int x, int y, int width, int height) { return (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1); }

QByteArray BmpHeaders(int width, int height, int bits, int compression, int paletteSize, qint64 pixelBytes,
                      bool fileHeader)
{
    QByteArray out;
    // Counts the 14-byte file header, the 40-byte info header and 4 bytes per palette entry, e.g.
    // 14 + 40 + 1024 = 1078 at 8 bits.
    const qint64 offset = 14 + 40 + 4 * paletteSize;
    if (fileHeader) {
        out.append("BM");
        Add32(out, offset + pixelBytes);
        Add32(out, 0);
        Add32(out, offset);
    }
    Add32(out, 40);
    Add32(out, width);
    Add32(out, height);
    Add16(out, 1);
    Add16(out, bits);
    Add32(out, compression);
    Add32(out, pixelBytes);
    Add32(out, 2835);
    Add32(out, 2835);
    Add32(out, paletteSize);
    Add32(out, 0);
    return out;
}

// Each entry is blue, green, red, then a zero byte. Colours repeat every four entries, so in a 16-
// or 256-entry palette, index q still maps to colours[q].
QByteArray Palette(const Quadrants& colours, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const QRgb c = colours[std::size_t(i % 4)];
        Add8(out, qBlue(c));
        Add8(out, qGreen(c));
        Add8(out, qRed(c));
        Add8(out, 0);
    }
    return out;
}

} // namespace

QImage QuadrantImage(int width, int height, const Quadrants& colours)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[std::size_t(Quadrant(x, y, width, height))]);
    return image;
}

Quadrants BmpColours(int bits)
{
    // These are the colours a decoder should give back. At 1 bit only the top-left quadrant is
    // red, matching the oneBitPalette used by Bmp.
    if (bits == 1)
        return {qRgb(255, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)};
    return Colours;
}

QByteArray Bmp(int width, int height, int bits, BmpCompression compression, bool topDown, bool fileHeader)
{
    // Palette index of each quadrant; at 1 bit: index 1 (red) top-left, 0 (white) elsewhere.
    const Quadrants oneBitPalette{qRgb(255, 255, 255), qRgb(255, 0, 0), 0, 0};
    // Gives the palette index of a pixel. At 1 bit this is 1 only for quadrant 0; otherwise it is
    // the quadrant number, which Palette maps to the same colour.
    auto index = [&](int x, int y) {
        const int q = Quadrant(x, y, width, height);
        return bits == 1 ? (q == 0 ? 1 : 0) : q;
    };
    // Rows as stored: bottom-up unless topDown.
    auto storedRow = [&](int i) { return topDown ? i : height - 1 - i; };

    QByteArray pixels;
    // A palette of 2, 16 or 256 entries at 1, 4 or 8 bits, and none at 16, 24 or 32.
    int paletteSize = bits <= 8 ? (1 << bits) : 0;
    if (compression == BmpCompression::None) {
        // Rows are padded to a multiple of 4 bytes, e.g. width 5 at 24 bits gives (120 + 31) / 32
        // * 4 = 16 bytes.
        const int rowBytes = ((width * bits + 31) / 32) * 4;
        for (int i = 0; i < height; ++i) {
            const int y = storedRow(i);
            QByteArray row(rowBytes, '\0');
            for (int x = 0; x < width; ++x) {
                const int q = Quadrant(x, y, width, height);
                const QRgb c = Colours[std::size_t(q)];
                switch (bits) {
                // Packs the most significant bit first, so x = 9 sets bit 6 of byte 1.
                case 1: row[x / 8] = char(row[x / 8] | (index(x, y) << (7 - x % 8))); break;
                // An even x goes in the high nibble and an odd x in the low one.
                case 4: row[x / 2] = char(row[x / 2] | (index(x, y) << (x % 2 ? 0 : 4))); break;
                case 8: row[x] = char(index(x, y)); break;
                case 16: {
                    // Five bits each for red, green and blue, with the low 3 bits dropped and red
                    // highest, e.g. red 255 gives 31 << 10 = 0x7C00, stored low byte first.
                    const int v = ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
                    const qsizetype at = 2 * qsizetype(x);
                    row[at] = char(v & 0xFF);
                    row[at + 1] = char(v >> 8);
                    break;
                }
                // Used for 24 and 32 bits: bits / 8 bytes per pixel in blue, green, red order. At
                // 32 bits the fourth byte stays zero.
                default: {
                    const qsizetype at = qsizetype(bits / 8) * x;
                    row[at] = char(qBlue(c));
                    row[at + 1] = char(qGreen(c));
                    row[at + 2] = char(qRed(c));
                    break;
                }
                }
            }
            pixels.append(row);
        }
    } else {
        // Each row is two runs, one per half, then end of line; end of bitmap at the end.
        for (int i = 0; i < height; ++i) {
            // Encoded rows are always written bottom-up here.
            const int y = height - 1 - i;
            for (int half = 0; half < 2; ++half) {
                // Each half is one run whose colour is sampled at the half's first column. The run
                // length is a single byte of width / 2.
                const int value = index(half * (width / 2), y);
                Add8(pixels, width / 2);
                // RLE4 repeats the index in both nibbles, so the whole run has one colour.
                Add8(pixels, compression == BmpCompression::Rle8 ? value : (value << 4) | value);
            }
            // Writes 00 00, the end-of-line escape; 00 01 after the loop ends the bitmap.
            Add16(pixels, 0);
        }
        Add8(pixels, 0);
        Add8(pixels, 1);
    }
    // BMP compression codes: 1 for RLE8, 2 for RLE4, 0 for uncompressed.
    const int compressionCode = compression == BmpCompression::Rle8 ? 1 : compression == BmpCompression::Rle4 ? 2 : 0;
    QByteArray out =
        BmpHeaders(width, topDown ? -height : height, bits, compressionCode, paletteSize, pixels.size(), fileHeader);
    out.append(Palette(bits == 1 ? oneBitPalette : Colours, paletteSize));
    out.append(pixels);
    return out;
}

QByteArray Gif(int width, int height)
{
    QByteArray out("GIF89a");
    Add16(out, width);
    Add16(out, height);
    // Bit 7 turns on the global table and the low three bits give its size as 2^(1+1); 0x70 sets
    // the colour-resolution field.
    Add8(out, 0xF1); // global table of 4 entries
    Add8(out, 0);
    Add8(out, 0);
    for (const QRgb c : Colours) {
        Add8(out, qRed(c));
        Add8(out, qGreen(c));
        Add8(out, qBlue(c));
    }
    // Writes one image descriptor at (0, 0) covering the full screen, with no local table, then
    // LZW data split into sub-blocks. It is called twice to make a two-frame GIF.
    auto frame = [&](auto indexOf) {
        Add8(out, 0x2C);
        Add16(out, 0);
        Add16(out, 0);
        Add16(out, width);
        Add16(out, height);
        Add8(out, 0);
        Add8(out, 2); // LZW minimum code size
        // Three-bit codes throughout: a clear code after every second literal keeps the
        // decoder's table from growing past eight entries.
        QByteArray data;
        // Codes are packed least significant bit first, and whole bytes are flushed as soon as
        // they fill.
        quint32 bitBuffer = 0;
        int bitCount = 0;
        auto put = [&](int code) {
            bitBuffer |= quint32(code) << bitCount;
            bitCount += 3;
            while (bitCount >= 8) {
                Add8(data, int(bitBuffer & 0xFF));
                bitBuffer >>= 8;
                bitCount -= 8;
            }
        };
        int sinceClear = 0;
        // With minimum code size 2, code 4 is the clear code and 5 is end of information.
        put(4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (sinceClear == 2) {
                    put(4);
                    sinceClear = 0;
                }
                put(indexOf(x, y));
                ++sinceClear;
            }
        put(5);
        // The last partial byte is written with its unused high bits set to zero.
        if (bitCount > 0)
            Add8(data, int(bitBuffer & 0xFF));
        // Sub-blocks hold at most 255 bytes, each preceded by its length; the zero byte after the
        // loop ends the frame's data.
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            Add8(out, int(block.size()));
            out.append(block);
        }
        Add8(out, 0);
    };
    frame([&](int x, int y) { return Quadrant(x, y, width, height); });
    // The second frame paints every pixel with palette index 1.
    frame([](int, int) { return 1; });
    // 0x3B is the GIF trailer.
    Add8(out, 0x3B);
    return out;
}

// Writes through a QBuffer into bytes. The return value of write is not checked, so the caller
// gets whatever the writer produced.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (QByteArray(format) == "webp")
        writer.setQuality(100); // lossless
    writer.write(image);
    return bytes;
}

QByteArray Jpeg(const QImage& image, JpegKind kind)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.setProgressiveScanWrite(kind == JpegKind::Progressive);
    // The Grey kind converts to Grayscale8 first, so the writer emits a one-component JPEG.
    writer.write(kind == JpegKind::Grey ? image.convertToFormat(QImage::Format_Grayscale8) : image);
    return bytes;
}

QByteArray CmykJpeg(int width, int height)
{
    // Uses libjpeg directly. in_color_space must be set before jpeg_set_defaults, which reads it
    // to choose the defaults.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_CMYK); // writes the Adobe marker
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One scanline of four bytes per pixel, reused and written one row at a time.
    std::vector<unsigned char> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb c = Colours[std::size_t(Quadrant(x, y, width, height))];
            // Adobe stores CMYK inverted: 255 means no ink. With K at none, the stored
            // C, M and Y are the red, green and blue levels.
            row[std::size_t(x) * 4 + 0] = static_cast<unsigned char>(qRed(c));
            row[std::size_t(x) * 4 + 1] = static_cast<unsigned char>(qGreen(c));
            row[std::size_t(x) * 4 + 2] = static_cast<unsigned char>(qBlue(c));
            // 255 here is the inverted form of no black ink.
            row[std::size_t(x) * 4 + 3] = 255;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocated the output buffer, so the bytes are copied into a QByteArray before
    // it is released with std::free.
    QByteArray out(reinterpret_cast<const char*>(memory), qsizetype(size));
    std::free(memory);
    return out;
}

QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation)
{
    // Builds a little-endian TIFF block with a single IFD at offset 8 holding only the
    // orientation.
    QByteArray tiff("II*\0", 4);
    Add32(tiff, 8);
    Add16(tiff, 1);      // one entry
    Add16(tiff, 0x0112); // Orientation
    Add16(tiff, 3);      // SHORT
    Add32(tiff, 1);
    // A SHORT value sits in the first two bytes of the 4-byte value field, padded with zeros.
    Add16(tiff, orientation);
    Add16(tiff, 0);
    Add32(tiff, 0); // no next IFD
    QByteArray segment("\xFF\xE1", 2);
    // The segment length counts its own 2 bytes, the 6-byte Exif header and the 26-byte TIFF
    // block, giving 34.
    Add16Be(segment, int(2 + 6 + tiff.size()));
    segment.append(QByteArray("Exif\0\0", 6));
    segment.append(tiff);
    // The APP1 segment goes straight after the 2-byte start-of-image marker.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Writes a 6-byte header and a 16-byte directory entry per size, then the images in the same
// order, with offsets counted from the start of the file. Only the size equal to largest gets the
// quadrant pattern; the others are flat grey. Entries are 32-bit bitmaps, or PNG for the largest
// size when pngLargest is set.
QByteArray Icon(int type, std::initializer_list<int> sizes, int largest, bool pngLargest)
{
    QByteArray directory, images;
    Add16(directory, 0);
    Add16(directory, type);
    Add16(directory, int(sizes.size()));
    qint64 offset = 6 + 16 * qint64(sizes.size());
    for (const int size : sizes) {
        const QImage picture = size == largest ? QuadrantImage(size, size) : QImage(size, size, QImage::Format_RGB32);
        QImage image = picture;
        if (size != largest)
            image.fill(qRgb(128, 128, 128));
        // The mask uses one bit per pixel with rows padded to 4 bytes, e.g. 4 bytes for size 16.
        const int maskRow = ((size + 31) / 32) * 4;
        QByteArray data;
        if (size == largest && pngLargest) {
            data = Encoded(image, "png");
        } else {
            Add32(data, 40);
            Add32(data, size);
            Add32(data, 2 * qint64(size)); // colour rows and mask rows
            Add16(data, 1);
            Add16(data, 32);
            Add32(data, 0);
            // Colour bytes plus mask bytes, e.g. 1024 + 64 = 1088 at size 16.
            Add32(data, size * size * 4 + maskRow * size);
            Add32(data, 0);
            Add32(data, 0);
            Add32(data, 0);
            Add32(data, 0);
            for (int y = size - 1; y >= 0; --y)
                for (int x = 0; x < size; ++x) {
                    const QRgb c = image.pixel(x, y);
                    Add8(data, qBlue(c));
                    Add8(data, qGreen(c));
                    Add8(data, qRed(c));
                    Add8(data, 255);
                }
            // An all-zero mask leaves every pixel visible.
            data.append(QByteArray(qsizetype(maskRow) * size, '\0'));
        }

        // The width and height bytes cannot hold 256 or more, so those sizes are stored as 0.
        Add8(directory, size >= 256 ? 0 : size);
        Add8(directory, size >= 256 ? 0 : size);
        Add8(directory, 0);
        Add8(directory, 0);
        Add16(directory, type == 1 ? 1 : size / 2); // planes, or the cursor's hot spot
        Add16(directory, type == 1 ? 32 : size / 2);
        Add32(directory, data.size());
        Add32(directory, offset);
        offset += data.size();
        images.append(data);
    }
    return directory + images;
}

// Deflates rows of zeros one at a time, so a large image never has to exist uncompressed in
// memory.
QByteArray BlackPng(int width, int height)
{
    auto chunk = [](QByteArray& out, const char* type, const QByteArray& data) {
        Add32Be(out, quint32(data.size()));
        const QByteArray typed = QByteArray(type) + data;
        out.append(typed);
        // The CRC covers the chunk type and data but not the length.
        Add32Be(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
    };
    QByteArray header;
    Add32Be(header, quint32(width));
    Add32Be(header, quint32(height));
    header.append(char(8)); // bits a channel
    header.append(char(2)); // RGB
    // Compression, filter and interlace methods are all zero.
    header.append(3, '\0');

    QByteArray compressed;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    std::vector<unsigned char> row(std::size_t(width) * 3 + 1, 0); // filter byte, then black
    std::vector<unsigned char> buffer(1 << 16);
    // Runs height + 1 passes; the last one has no input and uses Z_FINISH to close the stream. The
    // inner loop repeats while deflate fills the whole 64 KiB buffer.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(buffer.data()),
                              qsizetype(buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", compressed);
    chunk(out, "IEND", {});
    return out;
}

QByteArray HugeBmp(bool fileHeader)
{
    // Claims 60000 by 60000 at 24 bits, i.e. rows of 180000 bytes, but only 1024 bytes of pixels
    // follow.
    QByteArray out = BmpHeaders(60000, 60000, 24, 0, 0, 0, fileHeader);
    out.append(QByteArray(1024, '\x7F'));
    return out;
}

QByteArray HugeGif()
{
    QByteArray gif = Gif(4, 4);
    // Logical screen and the first image both claim 60000 x 60000.
    for (const int at : {6, 8, 13 + 12 + 5, 13 + 12 + 7})
        qToLittleEndian(quint16(60000), gif.data() + at);
    return gif;
}

QByteArray HugeJpeg()
{
    QByteArray jpeg = Jpeg(QuadrantImage(16, 16), JpegKind::Baseline);
    // In an SOF0 segment the marker, 2-byte length and 1-byte precision come first, so the height
    // is at +5 and the width at +7.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    qToBigEndian(quint16(60000), jpeg.data() + sof + 5);
    qToBigEndian(quint16(60000), jpeg.data() + sof + 7);
    return jpeg;
}

QByteArray HugePng()
{
    QByteArray png = Encoded(QuadrantImage(16, 16), "png");
    // IHDR data starts after the signature (8), length (4) and type (4).
    qToBigEndian(quint32(60000), png.data() + 16);
    qToBigEndian(quint32(60000), png.data() + 20);
    // Recomputes the CRC over the type and the 13 data bytes (17 bytes from offset 12) and stores
    // it right after the data, at 29.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17));
    qToBigEndian(crc, png.data() + 29);
    return png;
}

QByteArray HugeTiff()
{
    QByteArray out("II*\0", 4);
    Add32(out, 8);
    // One strip of 60000 × 60000 8-bit grey pixels, declared as 3600000000 bytes, with only 1024
    // bytes present.
    const int entries = 9;
    Add16(out, entries);
    // The header, entry count, 9 entries of 12 bytes and the next-IFD link give 122, so the strip
    // starts right after the IFD.
    const qint64 stripOffset = 8 + 2 + entries * 12 + 4;
    auto entry = [&](int tag, int type, qint64 value) {
        Add16(out, tag);
        Add16(out, type);
        Add32(out, 1);
        // SHORT values take the first two bytes of the value field; LONG values fill all four.
        if (type == 3) {
            Add16(out, int(value));
            Add16(out, 0);
        } else {
            Add32(out, value);
        }
    };
    entry(256, 4, 60000);        // width
    entry(257, 4, 60000);        // length
    entry(258, 3, 8);            // bits per sample
    entry(259, 3, 1);            // no compression
    entry(262, 3, 1);            // black is zero
    entry(273, 4, stripOffset);  // strip offset
    entry(277, 3, 1);            // samples per pixel
    entry(278, 4, 60000);        // rows per strip
    entry(279, 4, 3600000000LL); // strip bytes
    Add32(out, 0);
    out.append(QByteArray(1024, '\x40'));
    return out;
}

QByteArray HugeWebp()
{
    QByteArray chunk("VP8X");
    Add32(chunk, 10);
    Add32(chunk, 0);
    // VP8X stores the width and height minus one, as 24-bit little-endian fields after 4 flag
    // bytes.
    const int side = 60000 - 1;
    for (int i = 0; i < 2; ++i) {
        Add8(chunk, side);
        Add8(chunk, side >> 8);
        Add8(chunk, side >> 16);
    }
    QByteArray out("RIFF");
    // The RIFF size counts the "WEBP" tag and the chunk.
    Add32(out, 4 + chunk.size());
    out.append("WEBP");
    out.append(chunk);
    return out;
}

QByteArray HugeIcon(int type)
{
    QByteArray icon = Icon(type, {16}, 16);
    // The image's own header, after the directory, claims the size; the directory's
    // byte-sized fields cannot.
    qToLittleEndian(quint32(60000), icon.data() + 22 + 4);
    qToLittleEndian(quint32(120000), icon.data() + 22 + 8);
    return icon;
}

} // namespace fixtures
