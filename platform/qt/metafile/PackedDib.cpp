/*
 * Builds the 14-byte file header that makes a packed DIB a complete BMP file. It writes "BM", the
 * file size and the offset of the pixels, little-endian, with the reserved bytes left zero. The
 * offset is 14 plus the info header's size plus the colour masks and palette that the header
 * implies. Header sizes other than 12 or 40 to 124, and totals beyond 32 bits, give nullopt.
 */
#include "PackedDib.h"

namespace metafile {

namespace {
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
        | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
} // namespace

std::optional<std::array<std::uint8_t, 14>> BitmapFileHeaderFor(std::span<const std::uint8_t> dib)
{
    if (dib.size() < 16)
        return std::nullopt;
    const std::uint32_t headerSize = U32(dib, 0);
    std::uint64_t paletteBytes = 0;
    if (headerSize == 12) {
        const int bits = U16(dib, 10);
        // A 12-byte header has 3-byte palette entries, so 8 bits give 3 << 8 = 768 bytes.
        paletteBytes = bits <= 8 ? 3u << bits : 0;
    } else if (headerSize >= 40 && headerSize <= 124 && dib.size() >= 40) {
        const int bits = U16(dib, 14);
        const std::uint32_t compression = U32(dib, 16);
        std::uint64_t colours = U32(dib, 32);
        if (colours == 0 && bits <= 8)
            colours = 1u << bits;
        // The colour masks follow a 40-byte header; the larger headers hold them inside.
        const std::uint64_t masks = headerSize == 40 ? (compression == 3 ? 12 : compression == 6 ? 16 : 0) : 0;
        paletteBytes = masks + 4 * colours;
    } else {
        return std::nullopt;
    }
    const std::uint64_t offset = 14 + std::uint64_t(headerSize) + paletteBytes;
    const std::uint64_t fileSize = 14 + std::uint64_t(dib.size());
    // An offset past the end means the DIB is cut short.
    if (offset > fileSize || fileSize > 0xFFFFFFFFu)
        return std::nullopt;
    std::array<std::uint8_t, 14> header{'B', 'M'};
    for (int i = 0; i < 4; ++i) {
        header[std::size_t(2 + i)] = std::uint8_t(fileSize >> (8 * i));
        header[std::size_t(10 + i)] = std::uint8_t(offset >> (8 * i));
    }
    return header;
}

} // namespace metafile
