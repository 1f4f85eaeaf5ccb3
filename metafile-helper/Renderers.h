#pragma once
// The two metafile renderers of the helper. Each draws the picture stretched to width x
// height, or only a rectangle of that drawing, and writes the rectangle to out as
// premultiplied ARGB rows, top row first. A rectangle drawn alone has the pixels that the
// whole drawing has there: the same renderer at the same scale, only shifted by whole
// pixels, so the surface can ask for what it shows and the pieces meet without a seam.
// They are kept in separate files because libwmf and libuemf (under libemf2svg) both
// define wmf_free: libwmf must come first in the link, see CMakeLists.txt.

#include <cstdint>
#include <cstdio>
#include <span>

namespace metafile {

// A rectangle of the stretched drawing, in its pixels; inside 0, 0, width, height.
struct Area {
    int left = 0, top = 0, width = 0, height = 0;
};

bool RenderWmf(std::span<const std::uint8_t> bytes, int width, int height, Area area, std::FILE* out);
bool RenderEmf(std::span<const std::uint8_t> bytes, int width, int height, Area area, std::FILE* out);

inline bool RenderWmf(std::span<const std::uint8_t> bytes, int width, int height, std::FILE* out)
{
    return RenderWmf(bytes, width, height, {0, 0, width, height}, out);
}
inline bool RenderEmf(std::span<const std::uint8_t> bytes, int width, int height, std::FILE* out)
{
    return RenderEmf(bytes, width, height, {0, 0, width, height}, out);
}

} // namespace metafile
