#pragma once
#include <cstdint>

namespace platform {

// A 24-bit RGB value as the colour dialog returns it, laid out 0xRRGGBB; black is 0.
using Colour = std::uint32_t;

// Not an RGB value: the system's button-face colour, which follows the desktop's theme.
// Only background colours take it.
constexpr Colour SystemButtonFace = 0x8000000Fu;

constexpr Colour Rgb(int red, int green, int blue)
{
    return (Colour(red & 0xFF) << 16) | (Colour(green & 0xFF) << 8) | Colour(blue & 0xFF);
}
constexpr int RedOf(Colour c) { return int((c >> 16) & 0xFF); }
constexpr int GreenOf(Colour c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return int(c & 0xFF); }

} // namespace platform
