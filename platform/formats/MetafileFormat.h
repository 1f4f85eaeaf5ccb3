#pragma once
// What a Windows metafile says about itself before anything is drawn: its kind, its
// natural size at 96 pixels per inch, and whether its record chain holds together.
// Used by the program, to refuse damaged files before a helper is started, and by the
// helper, which never trusts its input. Standard C++ only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace metafile {

enum class Format { Wmf, Emf };

// A WMF's frame in its own logical units: the placeable header's bounds (with their
// units per inch), else the window's origin and extent that the records set first.
struct WmfFrame {
    bool placeable = false;
    int left = 0, top = 0, width = 0, height = 0;
    int unitsPerInch = 0; // placeable only
};

struct Header {
    Format format;
    int width; // pixels at 96 per inch
    int height;
    WmfFrame wmf; // WMF only
};

// A WMF may begin with the placeable header (its key, then bounds and units per inch)
// before the standard header.
inline constexpr std::uint32_t WmfPlaceableKey = 0x9AC6CDD7;
inline constexpr std::size_t WmfPlaceableSize = 22;
inline constexpr std::size_t WmfHeaderSize = 18;

// The largest picture the helper renders (and so the largest natural size we accept):
// 64 megapixels, 256 MB of pixels.
inline constexpr std::int64_t MaxRenderPixels = 64LL << 20;

// The kind, from the first bytes alone.
std::optional<Format> Sniff(std::span<const std::uint8_t> bytes);

// The natural size, after walking every record: a record that runs past the end, a
// size of zero or a missing header gives nullopt, as does a size beyond MaxRenderPixels.
std::optional<Header> ReadHeader(std::span<const std::uint8_t> bytes);

} // namespace metafile
