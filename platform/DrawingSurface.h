#pragma once
// The drawing surface: a persistent bitmap that the tools draw into and that is
// repainted from itself. Positions and sizes are in surface pixels.
//
// Mouse events are not part of this interface: the window that owns the surface turns
// toolkit events into calls of one gesture owner with a MouseButton code and the
// position as two floats.

#include "platform/Colour.h"
#include "platform/Picture.h"
#include "platform/Placeable.h"

#include <memory>
#include <string>

namespace platform {

// The buttons of the surface's mouse events. A press or a release carries the one button
// concerned; a move carries the held buttons as a sum (Middle alone is 4).
namespace MouseButton {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
} // namespace MouseButton

enum class DrawMode {
    Copy,   // pixels take the line's colour
    Invert, // each pixel is inverted, so the same line drawn twice restores every pixel
};

enum class PointerShape { Default, Arrow, Hourglass, ArrowQuestion, SizeAll };

// Every pixel of the surface at one moment, to go back to exactly. Taking one shares the
// pixels with the surface; only what is drawn afterwards costs memory.
class SurfaceCheckpoint {
public:
    virtual ~SurfaceCheckpoint() = default;
};

class DrawingSurface : public Placeable {
public:
    // Erases every drawing back to the background colour (white).
    virtual void Clear() = 0;
    // Draws a picture with its top-left corner at (0, 0), at its own size.
    // Throws Failure when there is no picture to paint.
    virtual void PaintPicture(const Picture& picture) = 0;
    // The same, stretched to width x height; a metafile is rendered afresh at that size.
    // Throws Failure when there is no picture or the result is too large to hold.
    virtual void PaintPicture(const Picture& picture, int width, int height) = 0;
    // A snapshot of the persistent bitmap, with everything drawn on it.
    virtual PicturePtr Image() const = 0;

    // The draw mode and width stay in effect until set again.
    virtual void SetDrawMode(DrawMode mode) = 0;
    virtual DrawMode GetDrawMode() const = 0;
    virtual void SetDrawWidth(int pixels) = 0; // 1 to 8
    virtual int DrawWidth() const = 0;
    // A line in the current mode and width; the colour is ignored in invert mode.
    virtual void Line(int x1, int y1, int x2, int y2, Colour colour) = 0;
    // One line of UTF-8 text centred on (x, y), pixelHeight high, in colour on a halo of
    // the halo colour around each letter; whatever the draw mode, it covers what lies
    // under it. Moved inward where it would cross an edge of the surface.
    virtual void Text(int x, int y, const std::string& text, int pixelHeight, Colour colour, Colour halo) = 0;

    virtual std::shared_ptr<const SurfaceCheckpoint> Checkpoint() const = 0;
    // Puts back every pixel as the checkpoint holds it; the surface must have kept its
    // size and picture since.
    virtual void Restore(const SurfaceCheckpoint& checkpoint) = 0;
    // What was drawn since the checkpoint has gone from the pixels (a zoom painted the
    // picture afresh) and will be drawn again: whoever keeps drawings lets it go.
    virtual void DropDrawingsSince(const SurfaceCheckpoint& /*checkpoint*/) {}

    virtual void SetPointer(PointerShape shape) = 0;
    virtual PointerShape Pointer() const = 0;

    // Resizing (Move with a size) keeps the top-left part of the bitmap and fills any
    // new part with the background colour; Failure when the memory cannot be had.
};

} // namespace platform
