#pragma once
// A packed DIB (bitmap information header, colour table, pixels: what .dib files without
// a file header, the clipboard and metafile bitmap records carry) becomes a bitmap file
// once the 14-byte file header is put in front, which a bitmap reader then takes.
// Standard C++ only.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace formats {

// Whether the first bytes are a bitmap information header with no file header before
// it: nothing else in a packed DIB tells it from other data, so the header's own sizes,
// planes and depth must be ones a bitmap has.
bool LooksLikePackedDib(std::span<const std::uint8_t> head);

// The file header for this DIB, or nullopt when its header is not a bitmap header or
// points past the end of the data.
std::optional<std::array<std::uint8_t, 14>> BitmapFileHeaderFor(std::span<const std::uint8_t> dib);

} // namespace formats
