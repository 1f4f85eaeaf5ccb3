#pragma once
// The two metafile renderers of the helper. Each draws the whole picture stretched to
// width x height and writes it to out as premultiplied ARGB rows, top row first.
// They are kept in separate files because libwmf and libuemf (under libemf2svg) both
// define wmf_free: libwmf must come first in the link, see CMakeLists.txt.

#include <cstdint>
#include <cstdio>
#include <span>

namespace metafile {

bool RenderWmf(std::span<const std::uint8_t> bytes, int width, int height, std::FILE* out);
bool RenderEmf(std::span<const std::uint8_t> bytes, int width, int height, std::FILE* out);

} // namespace metafile
