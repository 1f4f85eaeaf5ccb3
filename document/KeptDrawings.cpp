#include "document/KeptDrawings.h"

#include <algorithm>
#include <cmath>

namespace document {

namespace {

// How far back a line just drawn is looked for among the kept ones: a measurement under
// way that is drawn again after a zoom repeats its last few segments, which are kept
// already and must not pile up with every zoom.
constexpr std::size_t kRepeatWindow = 256;

bool SameLine(const KeptLine& a, const KeptLine& b, double tolerance)
{
    const auto near = [tolerance](const KeptPoint& p, const KeptPoint& q) {
        return p.dx == q.dx && p.dy == q.dy && std::abs(p.x - q.x) <= tolerance && std::abs(p.y - q.y) <= tolerance;
    };
    return a.colour == b.colour && a.width == b.width && near(a.from, b.from) && near(a.to, b.to);
}

} // namespace

KeptDrawings::KeptDrawings(platform::DrawingSurface& s, const float& z) : surface(s), zoom(z) {}

double KeptDrawings::Zoom() const { return zoom > 0 ? double(zoom) : 1.0; }

int KeptDrawings::SurfaceX(const KeptPoint& p) const { return int(std::lround(p.x * Zoom())) + p.dx; }

int KeptDrawings::SurfaceY(const KeptPoint& p) const { return int(std::lround(p.y * Zoom())) + p.dy; }

void KeptDrawings::LineDrawn(int x1, int y1, int x2, int y2, platform::Colour colour, int width)
{
    const double z = Zoom();
    const KeptLine line{{x1 / z, y1 / z}, {x2 / z, y2 / z}, colour, width};
    // Half a surface pixel: the rounding of a point carried from another zoom.
    const double tolerance = 0.5 / z;
    const std::size_t first = drawings.size() > kRepeatWindow ? drawings.size() - kRepeatWindow : 0;
    for (std::size_t i = drawings.size(); i-- > first;) {
        if (const auto* kept = std::get_if<KeptLine>(&drawings[i]); kept && SameLine(*kept, line, tolerance))
            return;
    }
    drawings.emplace_back(line);
}

void KeptDrawings::Draw(const KeptDrawing& drawing)
{
    const platform::DrawMode mode = surface.GetDrawMode();
    const int width = surface.DrawWidth();
    Paint(drawing);
    surface.SetDrawMode(mode);
    surface.SetDrawWidth(width);
    drawings.push_back(drawing);
}

void KeptDrawings::Forget() { drawings.clear(); }

void KeptDrawings::Redraw()
{
    const platform::DrawMode mode = surface.GetDrawMode();
    const int width = surface.DrawWidth();
    for (const KeptDrawing& drawing : drawings)
        Paint(drawing);
    surface.SetDrawMode(mode);
    surface.SetDrawWidth(width);
}

void KeptDrawings::Paint(const KeptDrawing& drawing)
{
    if (const auto* line = std::get_if<KeptLine>(&drawing)) {
        surface.SetDrawMode(platform::DrawMode::Copy);
        surface.SetDrawWidth(line->width);
        surface.Line(SurfaceX(line->from), SurfaceY(line->from), SurfaceX(line->to), SurfaceY(line->to), line->colour);
    } else if (const auto* text = std::get_if<KeptText>(&drawing)) {
        surface.Text(SurfaceX(text->at), SurfaceY(text->at), text->text, text->pixelHeight, text->colour, text->halo);
    }
}

} // namespace document
