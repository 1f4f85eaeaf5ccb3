#pragma once
// Geometry and visibility of a child control, in its container's units (pixels once
// the window is in pixel units).

namespace platform {

class Placeable {
public:
    virtual ~Placeable() = default;
    virtual float Left() const = 0;
    virtual float Top() const = 0;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    virtual void Move(float left, float top) = 0;
    // A negative size is taken as 0.
    virtual void Move(float left, float top, float width, float height) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
};

} // namespace platform
