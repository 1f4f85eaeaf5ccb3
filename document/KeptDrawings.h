#pragma once
// What has been drawn on the surface since the last open, paste, close or clear, kept
// so that it can be drawn again after a zoom paints the picture afresh: the lines of the
// tools in copy mode (a rubber band, inverted, is never kept), and the labels and scale
// bars. Each point is held in picture pixels, plus an offset in surface pixels for what
// keeps its size on the screen at every zoom (a tick, a label beside its line).

#include "platform/DrawingSurface.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace document {

struct KeptPoint {
    double x = 0, y = 0; // picture pixels
    int dx = 0, dy = 0;  // surface pixels added at every zoom
};

struct KeptLine {
    KeptPoint from, to;
    platform::Colour colour = 0;
    int width = 1;
};

struct KeptText {
    KeptPoint at;
    std::string text;
    int pixelHeight = 0;
    platform::Colour colour = 0, halo = 0;
};

using KeptDrawing = std::variant<KeptLine, KeptText>;

class KeptDrawings {
public:
    // surface: the surface itself, not one that reports its lines back here. zoom: the
    // engine's current zoom factor.
    KeptDrawings(platform::DrawingSurface& surface, const float& zoom);

    // A line a tool has just drawn in copy mode at the current width, in surface pixels.
    void LineDrawn(int x1, int y1, int x2, int y2, platform::Colour colour, int width);
    // Draws a line or a text now, in copy mode, and keeps it.
    void Draw(const KeptDrawing& drawing);
    // Everything drawn is gone from the surface for good.
    void Forget();
    // Draws everything again, in the order it was first drawn, at the current zoom; the
    // surface's draw mode and width are left as they were.
    void Redraw();

    const std::vector<KeptDrawing>& Drawings() const { return drawings; }
    // Lets go of everything kept after the first `count`: a point taken back.
    void CutTo(std::size_t count)
    {
        if (count < drawings.size())
            drawings.resize(count);
    }

private:
    void Paint(const KeptDrawing& drawing);
    // Where a kept point lies on the surface at the current zoom.
    int SurfaceX(const KeptPoint& p) const;
    int SurfaceY(const KeptPoint& p) const;
    double Zoom() const;

    platform::DrawingSurface& surface;
    const float& zoom;
    std::vector<KeptDrawing> drawings;
};

} // namespace document
