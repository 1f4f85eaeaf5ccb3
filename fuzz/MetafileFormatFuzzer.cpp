// What the program and the helper read from a metafile before drawing it: the kind,
// the natural size after the record walk, and a packed DIB's file header.

#include "platform/formats/MetafileFormat.h"
#include "platform/formats/PackedDib.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const auto kind = metafile::Sniff(bytes);
    if (const auto header = metafile::ReadHeader(bytes)) {
        if (!kind || *kind != header->format)
            std::abort(); // a header read from bytes of another kind
        if (header->width < 1 || header->height < 1
            || std::int64_t(header->width) * header->height > metafile::MaxRenderPixels)
            std::abort(); // a size the helper was promised it never gets
    }
    if (const auto fileHeader = formats::BitmapFileHeaderFor(bytes)) {
        const auto& h = *fileHeader;
        const std::uint32_t fileSize = h[2] | h[3] << 8 | h[4] << 16 | std::uint32_t(h[5]) << 24;
        const std::uint32_t pixelsAt = h[10] | h[11] << 8 | h[12] << 16 | std::uint32_t(h[13]) << 24;
        if (h[0] != 'B' || h[1] != 'M' || fileSize != size + 14 || pixelsAt > fileSize)
            std::abort(); // a header that sends the bitmap reader past the data
    }
    return 0;
}
