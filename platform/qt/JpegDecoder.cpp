#include "platform/qt/JpegDecoder.h"

#include "platform/Failure.h"
#include "platform/formats/ByteOrder.h"
#include "platform/qt/PictureLoader.h"

#include <QTransform>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::qt {

namespace {

// libjpeg's working memory (a progressive file keeps every coefficient of the picture):
// enough for the largest picture we accept at 4:2:0.
constexpr long DecoderMemoryBytes = 1100L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Damaged but readable data is shown, as every viewer shows it; a file cut short is
// refused before we get here.
void Ignore(j_common_ptr) {}

int ExifOrientation(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1 || marker->data_length < 14
            || std::memcmp(marker->data, "Exif\0\0", 6) != 0)
            continue;
        const formats::Bytes tiff(marker->data + 6, marker->data_length - 6);
        const bool little = tiff[0] == 'I' && tiff[1] == 'I';
        if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
            return 1;
        auto u16 = [&](std::size_t at) -> quint32 {
            return little ? formats::Le16(tiff, at) : formats::Be16(tiff, at);
        };
        auto u32 = [&](std::size_t at) -> quint32 {
            return little ? formats::Le32(tiff, at) : formats::Be32(tiff, at);
        };
        const std::size_t directory = u32(4);
        const quint32 entries = u16(directory);
        for (quint32 i = 0; i < entries && i < 512; ++i) {
            const std::size_t entry = directory + 2 + 12 * std::size_t(i);
            if (u16(entry) == 0x0112) {
                const quint32 value = u16(entry + 8);
                return value >= 1 && value <= 8 ? int(value) : 1;
            }
        }
        return 1;
    }
    return 1;
}

// Anonymous memory starting on a huge-page boundary, advised to use huge pages: the
// slack before and after the aligned range is given back at once.
void* HugePageAlignedMapping(std::size_t bytes)
{
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    const std::size_t reserved = bytes + HugePage;
    void* reservation = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reservation == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(reservation);
    const std::uintptr_t aligned = (begin + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    if (aligned > begin)
        ::munmap(reservation, aligned - begin);
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = begin + reserved, used = (aligned + bytes + page - 1) & ~(page - 1);
    if (end > used)
        ::munmap(reinterpret_cast<void*>(used), end - used);
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE); // advice only: 4 KB pages still work
    return reinterpret_cast<void*>(aligned);
}

// A large picture's first touch of its pages costs some 24000 page faults for a
// 24-megapixel photo, about a tenth of the decoding time. Two things keep that off the
// open: the pixels sit on huge pages where the kernel has them (one fault for every
// 2 MB), and a second thread populates the pages ahead of the decoder, so that on a
// machine with a spare core even the zeroing runs beside the decoding.
QImage PicturePixels(int width, int height, QImage::Format format)
{
    const int depth = format == QImage::Format_Grayscale8 ? 1 : 4;
    const qsizetype bytesPerLine = (qsizetype(width) * depth + 3) / 4 * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(height);
#if defined(MADV_POPULATE_WRITE)
    if (bytes >= (std::size_t(16) << 20)) {
        void* pixels = HugePageAlignedMapping(bytes);
        if (!pixels)
            return {};
        // Unmapped by whichever lets go last: the picture, or the thread that populates it.
        struct Mapping {
            Mapping(void* p, std::size_t n) : pixels(p), bytes(n) {}
            Mapping(const Mapping&) = delete;
            Mapping& operator=(const Mapping&) = delete;
            ~Mapping() { ::munmap(pixels, bytes); }
            void* pixels;
            std::size_t bytes;
        };
        const auto mapping = std::make_shared<Mapping>(pixels, bytes);
        std::thread([mapping] {
            // In the order the decoder writes, a few megabytes at a time; a page the
            // decoder reaches first is simply faulted in by it.
            constexpr std::size_t Chunk = std::size_t(4) << 20;
            auto* start = static_cast<char*>(mapping->pixels);
            for (std::size_t at = 0; at < mapping->bytes; at += Chunk)
                if (::madvise(start + at, std::min(Chunk, mapping->bytes - at), MADV_POPULATE_WRITE) != 0)
                    break; // an older kernel: the decoder's own faults do it
        }).detach();
        return QImage(
            static_cast<uchar*>(pixels), width, height, bytesPerLine, format,
            [](void* info) { delete static_cast<std::shared_ptr<Mapping>*>(info); },
            new std::shared_ptr<Mapping>(mapping));
    }
#endif
    return QImage(width, height, format);
}

QImage Oriented(QImage image, int orientation)
{
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

} // namespace

QImage DecodeJpeg(const QByteArray& bytes)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = Ignore;
    // Everything the error path must clean up exists before the jump point.
    QImage image;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        throw Failure("damaged JPEG file");
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = DecoderMemoryBytes;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    try {
        RefuseUnshowableSize(info.image_width, info.image_height);
    } catch (const Failure&) {
        jpeg_destroy_decompress(&info);
        throw;
    }

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    if (cmyk)
        info.out_color_space = JCS_CMYK;
    else if (grey)
        info.out_color_space = JCS_GRAYSCALE;
    else
        info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB; // QImage's RGB32
    jpeg_start_decompress(&info);

    image = PicturePixels(int(info.output_width), int(info.output_height),
                          grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        throw Failure("not enough memory for the picture");
    }
    if (cmyk) {
        // Adobe's writers store the inks inverted: 255 means none.
        const bool inverted = info.saw_Adobe_marker;
        std::vector<JSAMPLE> row(std::size_t(info.output_width) * 4);
        while (info.output_scanline < info.output_height) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(info.output_scanline)));
            JSAMPROW rows[] = {row.data()};
            jpeg_read_scanlines(&info, rows, 1);
            for (std::size_t x = 0; x < info.output_width; ++x) {
                int c = row[4 * x], m = row[4 * x + 1], y = row[4 * x + 2], k = row[4 * x + 3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
            }
        }
    } else {
        // Several rows a call, so the decoder's upsampling runs at full width.
        JSAMPROW rows[16];
        while (info.output_scanline < info.output_height) {
            const int first = int(info.output_scanline);
            const int count = std::min<int>(16, int(info.output_height) - first);
            for (int i = 0; i < count; ++i)
                rows[i] = image.scanLine(first + i);
            jpeg_read_scanlines(&info, rows, JDIMENSION(count));
        }
    }
    const int orientation = ExifOrientation(info);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return Oriented(std::move(image), orientation);
}

} // namespace platform::qt
