/*
 * Tells a packed DIB from other data by its information header and builds the 14-byte file header
 * that turns it into a bitmap file. The pixel offset is the header size plus the colour table and,
 * for a 40-byte header, the colour masks.
 */
#include "platform/formats/PackedDib.h"

#include "platform/formats/ByteOrder.h"

namespace formats {

bool LooksLikePackedDib(std::span<const std::uint8_t> head)
{
    // 16 bytes cover every field read in either header form.
    if (head.size() < 16)
        return false;
    const std::uint32_t headerSize = Le32(head, 0);
    if (headerSize == 12) { // the old core header: 16-bit sizes
        const std::uint16_t planes = Le16(head, 8), bits = Le16(head, 10);
        return planes == 1 && (bits == 1 || bits == 4 || bits == 8 || bits == 24);
    }
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return false;
    const auto width = LeS32(head, 4), height = LeS32(head, 8);
    const std::uint16_t planes = Le16(head, 12), bits = Le16(head, 14);
    // A negative height is allowed, since it marks top-down rows.
    return width > 0 && height != 0 && planes == 1
           && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

std::optional<std::array<std::uint8_t, 14>> BitmapFileHeaderFor(std::span<const std::uint8_t> dib)
{
    if (dib.size() < 16)
        return std::nullopt;
    const std::uint32_t headerSize = Le32(dib, 0);
    std::uint64_t paletteBytes = 0;
    if (headerSize == 12) {
        const int bits = Le16(dib, 10);
        // Core colour entries are 3 bytes each, so 8 bits gives 3 << 8 = 768 bytes. Deeper
        // pictures have no table.
        paletteBytes = bits <= 8 ? 3u << bits : 0;
    } else if (headerSize >= 40 && headerSize <= 124 && dib.size() >= 40) {
        const int bits = Le16(dib, 14);
        const std::uint32_t compression = Le32(dib, 16);
        // A count of zero with 8 bits or fewer means the full table, for example 256 entries for 8
        // bits.
        std::uint64_t colours = Le32(dib, 32);
        if (colours == 0 && bits <= 8)
            colours = 1u << bits;
        // The colour masks follow a 40-byte header; the larger headers hold them inside.
        const std::uint64_t masks = headerSize == 40 ? (compression == 3 ? 12 : compression == 6 ? 16 : 0) : 0;
        // For a 40-byte header with compression 3, 16 bits and no colours, this gives 12 bytes of
        // masks, so the pixels start at 14 + 40 + 12 = 66.
        paletteBytes = masks + 4 * colours;
    } else {
        return std::nullopt;
    }
    const std::uint64_t offset = 14 + std::uint64_t(headerSize) + paletteBytes;
    const std::uint64_t fileSize = 14 + std::uint64_t(dib.size());
    // The offset cannot lie past the file, and the file size must fit the 32-bit field.
    if (offset > fileSize || fileSize > 0xFFFFFFFFu)
        return std::nullopt;
    // The reserved bytes 6 to 9 stay zero.
    std::array<std::uint8_t, 14> header{'B', 'M'};
    PutLe32(header.data() + 2, std::uint32_t(fileSize));
    PutLe32(header.data() + 10, std::uint32_t(offset));
    return header;
}

} // namespace formats
