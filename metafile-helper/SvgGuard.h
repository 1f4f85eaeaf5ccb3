#pragma once
// The SVG that libemf2svg makes of a hostile EMF can hold numbers that librsvg and cairo
// cannot live with: a font a million pixels tall makes librsvg abort, a world transform
// of 1e22 makes cairo spin for minutes, a fine dash along an arc a billion pixels long
// takes gigabytes. This pass reads the SVG as libemf2svg writes it and hands on only what
// can be drawn in bounded time and memory. Standard C++ only.

#include <optional>
#include <string>
#include <string_view>

namespace metafile {

// Limits in pixels of the drawn image.
struct SvgLimits {
    // No coordinate, radius or size of a drawn element beyond this: cairo's fixed-point
    // coordinates end near 8 million, and nothing so far off shows in a picture.
    double coordinate = 4.0 * 1024 * 1024;
    // No text taller than this: librsvg lays text out in 32-bit Pango units and aborts
    // when a size overflows them.
    double fontSize = 65536;
    // Beyond this many dashes a dashed line is drawn solid: each dash costs cairo memory.
    double dashes = 1.0e6;
};

// The SVG, drawn at width x height, with what is out of bounds left out: an element whose
// numbers are not finite or reach past the limits, a group whose transform is not finite,
// flat or beyond them (with everything inside it), a dash pattern with too many dashes.
// nullopt when the whole picture is unusable (no root element, a size that is not finite).
std::optional<std::string> GuardedSvg(std::string_view svg, int width, int height,
                                      const SvgLimits& limits = SvgLimits{});

} // namespace metafile
