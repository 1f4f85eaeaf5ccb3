/*
 * Checks a WMF or EMF byte image before anything is drawn. Sniff picks the format from the first
 * bytes, then ReadHeader walks the whole record chain with the matching reader and refuses a
 * record that overruns the data or a chain with no end record. The size comes from the placeable
 * bounds, else the first window extent scaled by the last map mode, else the EMF frame or bounds.
 * Sized then turns that size into whole pixels within the render limit.
 */
#include "platform/formats/MetafileFormat.h"

#include "platform/formats/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace metafile {

namespace {

constexpr std::uint32_t EmfSignature = 0x464D4520; // " EMF"

using formats::Le16;
using formats::Le32;
using formats::LeS16;
using formats::LeS32;

bool IsWmfHeader(std::span<const std::uint8_t> b, std::size_t at)
{
    // The whole 18-byte header must be present, not just the three fields read, so a file cut
    // inside it is refused.
    if (b.size() < at + WmfHeaderSize)
        return false;
    const auto type = Le16(b, at), words = Le16(b, at + 2), version = Le16(b, at + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

std::optional<Header> Sized(Format format, double width, double height)
{
    // Flipped axes count by their size: 100.4 by -50.6 becomes 100 by 51.
    const long w = std::lround(std::fabs(width)), h = std::lround(std::fabs(height));
    // The 64-bit product keeps the area test exact. 8192 by 8193 passes the 65535 limit but
    // exceeds 8192 * 8192, which is MaxRenderPixels.
    if (w < 1 || h < 1 || w > 65535 || h > 65535 || std::int64_t(w) * h > MaxRenderPixels)
        return std::nullopt;
    return Header{format, int(w), int(h), {}};
}

// Logical units of the fixed mapping modes, in pixels at 96 per inch. The text and the
// free (isotropic, anisotropic) modes have no physical size: a unit counts as a pixel.
double PixelsPerUnit(int mapMode)
{
    switch (mapMode) {
    case 2: return 96.0 / 254.0;  // 0.1 mm
    case 3: return 96.0 / 2540.0; // 0.01 mm
    case 4: return 96.0 / 100.0;  // 0.01 inch
    case 5: return 96.0 / 1000.0; // 0.001 inch
    case 6: return 96.0 / 1440.0; // twips
    // Mode 1, which ReadWmf starts from, and any unlisted mode end up here.
    default: return 1.0;
    }
}

std::optional<Header> ReadWmf(std::span<const std::uint8_t> b)
{
    std::size_t at = 0;
    std::optional<Header> placeable;
    WmfFrame frame;
    if (b.size() >= WmfPlaceableSize && Le32(b, 0) == WmfPlaceableKey) {
        const int inch = Le16(b, 14);
        // Zero units per inch would divide by zero below.
        if (inch == 0)
            return std::nullopt;
        frame.placeable = true;
        frame.unitsPerInch = inch;
        // The bounds may be stored either way round, and min and abs give the same frame for both.
        // Left 1000 and right 0 at 1440 per inch give a width of 1000, which is 66.67 pixels,
        // rounded to 67.
        frame.left = std::min(LeS16(b, 6), LeS16(b, 10));
        frame.top = std::min(LeS16(b, 8), LeS16(b, 12));
        frame.width = std::abs(LeS16(b, 10) - LeS16(b, 6));
        frame.height = std::abs(LeS16(b, 12) - LeS16(b, 8));
        placeable = Sized(Format::Wmf, frame.width * 96.0 / inch, frame.height * 96.0 / inch);
        if (!placeable)
            return std::nullopt;
        at = WmfPlaceableSize;
    }
    if (!IsWmfHeader(b, at))
        return std::nullopt;
    at += WmfHeaderSize;

    int mapMode = 1;
    std::optional<std::pair<int, int>> windowExtent, windowOrigin;
    bool ended = false;
    while (at + 6 <= b.size()) {
        // The size counts 16-bit words. It is doubled in 64 bits so a size near 2^32 cannot wrap
        // and slip past the end check.
        const std::uint64_t bytes = std::uint64_t(Le32(b, at)) * 2;
        const auto function = Le16(b, at + 4);
        // A size below the record's own 6 bytes would stall or step backwards.
        if (bytes < 6 || at + bytes > b.size())
            return std::nullopt;
        if (function == 0x0000) {
            ended = true;
            break;
        }
        // Later map-mode records overwrite earlier ones, while the window records keep only the
        // first.
        if (function == 0x0103 && bytes >= 8)
            mapMode = LeS16(b, at + 6);
        if (function == 0x020C && bytes >= 10 && !windowExtent) // SETWINDOWEXT: y, then x
            windowExtent = std::pair{int(LeS16(b, at + 8)), int(LeS16(b, at + 6))};
        if (function == 0x020B && bytes >= 10 && !windowOrigin) // SETWINDOWORG: y, then x
            windowOrigin = std::pair{int(LeS16(b, at + 8)), int(LeS16(b, at + 6))};
        at += bytes;
    }
    if (!ended)
        return std::nullopt;
    // Placeable bounds win over the window records, which are still walked to prove the chain.
    if (placeable) {
        placeable->wmf = frame;
        return placeable;
    }
    if (!windowExtent)
        return std::nullopt;
    if (windowOrigin) {
        frame.left = windowOrigin->first;
        frame.top = windowOrigin->second;
    }
    frame.width = std::abs(windowExtent->first);
    frame.height = std::abs(windowExtent->second);
    // An extent of 2540 by 1270 in 0.1 mm becomes 960 by 480 pixels.
    const double scale = PixelsPerUnit(mapMode);
    auto header = Sized(Format::Wmf, windowExtent->first * scale, windowExtent->second * scale);
    if (header)
        header->wmf = frame;
    return header;
}

std::optional<Header> ReadEmf(std::span<const std::uint8_t> b)
{
    if (b.size() < 88)
        return std::nullopt;
    const std::uint32_t headerBytes = Le32(b, 4);
    // The header's declared size, at offset 4, must fit in the data.
    if (headerBytes < 88 || headerBytes > b.size())
        return std::nullopt;

    // The walk starts at 0 because the header is itself the first record.
    std::size_t at = 0;
    bool ended = false;
    while (at + 8 <= b.size()) {
        const std::uint32_t type = Le32(b, at), bytes = Le32(b, at + 4);
        if (bytes < 8 || bytes % 4 != 0 || at + bytes > b.size())
            return std::nullopt;
        at += bytes;
        if (type == 14) { // EMR_EOF
            ended = true;
            break;
        }
    }
    if (!ended)
        return std::nullopt;

    // The picture frame, in 0.01 mm, is what the drawing program meant the size to be;
    // the bounds in device pixels are only a fallback for writers that leave it empty.
    const double frameWidth = double(LeS32(b, 32)) - LeS32(b, 24), frameHeight = double(LeS32(b, 36)) - LeS32(b, 28);
    // A frame of 2540 by 2540 (one inch square) gives 96 by 96.
    if (frameWidth > 0 && frameHeight > 0)
        return Sized(Format::Emf, frameWidth * 96.0 / 2540.0, frameHeight * 96.0 / 2540.0);
    // The bounds are inclusive, hence the +1: 0 to 99 is 100 pixels.
    return Sized(Format::Emf, double(LeS32(b, 16)) - LeS32(b, 8) + 1, double(LeS32(b, 20)) - LeS32(b, 12) + 1);
}

} // namespace

std::optional<Format> Sniff(std::span<const std::uint8_t> b)
{
    // The EMF test runs first and needs both the header record type and the signature.
    if (b.size() >= 44 && Le32(b, 0) == 1 && Le32(b, 40) == EmfSignature)
        return Format::Emf;
    // Only the key is checked here; ReadWmf checks the rest.
    if (b.size() >= 4 && Le32(b, 0) == WmfPlaceableKey)
        return Format::Wmf;
    if (IsWmfHeader(b, 0))
        return Format::Wmf;
    return std::nullopt;
}

std::optional<Header> ReadHeader(std::span<const std::uint8_t> bytes)
{
    const auto format = Sniff(bytes);
    if (!format)
        return std::nullopt;
    return *format == Format::Wmf ? ReadWmf(bytes) : ReadEmf(bytes);
}

} // namespace metafile
