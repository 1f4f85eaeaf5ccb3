#include "document/SurfaceGestures.h"

namespace document {

SurfaceGestures::SurfaceGestures(measure::MeasureModule& m, Viewport& viewport, WindowViews& views)
    : module(m), view(viewport)
{
    module.RestoreNormalView = [&views] { views.RestoreNormalView(); };
}

void SurfaceGestures::Picture2_MouseDown(int button, int shift, float x, float y)
{
    // The middle button pans whatever the tool code, the full-screen view's included.
    if (button == platform::MouseButton::Middle)
        view.PanStart(x, y);
    else if (!TakePress || !TakePress(button, x, y))
        module.Picture2_MouseDown(button, shift, x, y);
}

void SurfaceGestures::Picture2_MouseMove(int buttons, int /*shift*/, float x, float y)
{
    // The pan first: the band is then drawn where the surface has come to rest.
    view.Pan(buttons, x, y);
    module.RubberBand(x, y);
}

void SurfaceGestures::Picture2_MouseUp(int button, int /*shift*/, float /*x*/, float /*y*/) { view.PanEnd(button); }

} // namespace document
