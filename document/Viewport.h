#pragma once
// The viewport: places the drawing surface inside Picture1 under the toolbar, with the
// scroll bars on the main window. A bar's value is the surface's offset from its home
// position, so moving a scroll box moves the picture, not a window over it; the
// maximum is negative when the surface is larger than the viewport.

#include "measure/MeasureModule.h"
#include "platform/MainWindowControls.h"

namespace document {

class Viewport {
public:
    Viewport(measure::MeasureModule& module, platform::MainWindowControls& controls);

    void SetPixelUnits();
    void LayoutViewport();
    void CentrePicture();
    void ShowScrollBars();
    void HideScrollBars();
    void RestoreScrollPositions();

    // Change and scroll events of the bars.
    void HScroll1_Change();
    void VScroll1_Change();

    // The middle-button pan, in the three mouse events of Picture2: the press notes the
    // surface point under the pointer, a move with the middle button alone drags the
    // picture, the release gives the pointer back.
    void PanStart(float x, float y);
    void Pan(int buttons, float x, float y);
    void PanEnd(int button);
    void Form_Resize();

    // The wheel moves the view as viewers do: a notch towards the user (a negative
    // delta) shows what lies below, so the picture moves up; sideways likewise. Deltas
    // in eighths of a degree (120 a notch), or a touchpad's pixels when it gives them.
    void Wheel(int angleX, int angleY, int pixelX, int pixelY);
    // Moves the picture by whole pixels through the scroll bars, within their ranges.
    void ScrollBy(int dx, int dy);
    // Puts the surface point (sx, sy) at (viewX, viewY) of the viewport, as near as the
    // bars' ranges allow.
    void PlaceSurfacePoint(double sx, double sy, double viewX, double viewY);
    // The viewport's centre, in surface pixels.
    double CentreX() const;
    double CentreY() const;

    // The surface point of the last middle-button press.
    std::int16_t PanStartX = 0, PanStartY = 0;
    // The scroll values to come back to: saved by every resize and when the full-screen
    // view begins.
    struct {
        std::int16_t SavedV = 0, SavedH = 0;
    } SavedScroll;
    // 0 until the first full-screen view, 10 from then on: a resize then keeps the
    // scroll positions instead of centring the picture.
    std::int16_t ViewMode = 0;

private:
    // What a touchpad's fine steps left short of a whole pixel.
    double wheelRestX = 0, wheelRestY = 0;
    measure::MeasureModule& module;
    platform::MainWindowControls& ui;
};

} // namespace document
