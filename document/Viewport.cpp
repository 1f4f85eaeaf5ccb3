#include "document/Viewport.h"

#include "measure/NumberText.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cmath>

namespace document {

namespace {

constexpr float kViewportLeft = 10, kViewportTop = 82;
// Where a scroll value puts the surface: its left (top) edge lies this far past it.
constexpr int kSurfaceOffset = 20;
// One notch of the wheel: three lines of text, as the bars' small change is one line.
constexpr double kPixelsPerNotch = 3 * 20;
constexpr double kEighthsPerNotch = 120;

bool InRange(int value, int maximum) { return value >= std::min(0, maximum) && value <= std::max(0, maximum); }

} // namespace

Viewport::Viewport(measure::MeasureModule& m, platform::MainWindowControls& controls) : module(m), ui(controls)
{
    for (platform::ScrollBar* bar : {&ui.VScroll1, &ui.HScroll1}) {
        bar->SetSmallChange(20);
        bar->SetLargeChange(100);
    }
}

void Viewport::SetPixelUnits()
{
    // The Qt layer measures every window and surface in pixels from the top-left corner
    // already; there is no other unit to leave.
}

void Viewport::LayoutViewport()
{
    using platform::PointerShape;
    ui.frmMain.SetPointer(PointerShape::Hourglass);
    ui.Picture2.SetPointer(PointerShape::Hourglass);

    // A client area too small for the margins and the bars (a minimized or tiny window)
    // stops every size at 0 rather than failing.
    const float clientWidth = ui.frmMain.ClientWidth(), clientHeight = ui.frmMain.ClientHeight();
    const float bw = ui.VScroll1.Width(), bh = ui.HScroll1.Height();
    ui.Picture1.Move(kViewportLeft, kViewportTop, std::max(0.0f, clientWidth - bw), std::max(0.0f, clientHeight - bh));
    ui.Picture2.Move(1, 1);
    const float width = ui.Picture1.Width(), height = ui.Picture1.Height();
    ui.VScroll1.Move(width, kViewportTop, bw, std::max(0.0f, height - kViewportTop));
    ui.HScroll1.Move(0, height, width, bh);
    ui.txtCover.Move(width - kViewportLeft, height - kViewportTop);

    // Maxima beyond 16 bits are held at the edge of the range, never wrapped.
    ui.VScroll1.SetMax(measure::ToCoordinateClamped(double(height) - ui.Picture2.Height() - 112));
    ui.HScroll1.SetMax(measure::ToCoordinateClamped(double(width) - ui.Picture2.Width() - 40));

    ui.frmMain.SetPointer(PointerShape::Default);
    ui.Picture2.SetPointer(PointerShape::Default);
}

void Viewport::CentrePicture()
{
    ui.VScroll1.SetValue(0);
    ui.HScroll1.SetValue(0);
    ui.VScroll1.SetValue(measure::ToCoordinateClamped(ui.VScroll1.Max() / 2.25));
    ui.HScroll1.SetValue(measure::ToCoordinateClamped(ui.HScroll1.Max() / 2.15));
}

void Viewport::ShowScrollBars()
{
    ui.VScroll1.SetVisible(true);
    ui.HScroll1.SetVisible(true);
    ui.txtCover.SetVisible(true);
}

void Viewport::HideScrollBars()
{
    ui.VScroll1.SetVisible(false);
    ui.HScroll1.SetVisible(false);
    ui.txtCover.SetVisible(false);
}

void Viewport::RestoreScrollPositions()
{
    auto& saved = SavedScroll;
    try {
        ui.VScroll1.SetValue(0);
        ui.HScroll1.SetValue(0);
        ui.VScroll1.SetValue(saved.SavedV);
        ui.HScroll1.SetValue(saved.SavedH);
    } catch (const platform::Failure&) {
        // A saved value no longer fits its bar: both bars go to their maxima.
        saved.SavedV = ui.VScroll1.Max();
        saved.SavedH = ui.HScroll1.Max();
        ui.VScroll1.SetValue(saved.SavedV);
        ui.HScroll1.SetValue(saved.SavedH);
    }
}

void Viewport::HScroll1_Change() { ui.Picture2.Move(float(ui.HScroll1.Value()) + kSurfaceOffset, ui.Picture2.Top()); }

void Viewport::VScroll1_Change() { ui.Picture2.Move(ui.Picture2.Left(), float(ui.VScroll1.Value()) + kSurfaceOffset); }

namespace {

// A value for the bar, held within its range (whose ends may be either way round).
std::int16_t Clamped(double value, int maximum)
{
    return measure::ToCoordinateClamped(std::clamp(value, double(std::min(0, maximum)), double(std::max(0, maximum))));
}

void SetIfChanged(platform::ScrollBar& bar, std::int16_t value)
{
    if (bar.Value() != value)
        bar.SetValue(value);
}

} // namespace

void Viewport::ScrollBy(int dx, int dy)
{
    SetIfChanged(ui.HScroll1, Clamped(double(ui.HScroll1.Value()) + dx, ui.HScroll1.Max()));
    SetIfChanged(ui.VScroll1, Clamped(double(ui.VScroll1.Value()) + dy, ui.VScroll1.Max()));
}

void Viewport::Wheel(int angleX, int angleY, int pixelX, int pixelY)
{
    const bool pixels = pixelX != 0 || pixelY != 0;
    wheelRestX += pixels ? pixelX : angleX * kPixelsPerNotch / kEighthsPerNotch;
    wheelRestY += pixels ? pixelY : angleY * kPixelsPerNotch / kEighthsPerNotch;
    const int dx = int(std::trunc(wheelRestX)), dy = int(std::trunc(wheelRestY));
    wheelRestX -= dx;
    wheelRestY -= dy;
    if (dx != 0 || dy != 0)
        ScrollBy(dx, dy);
}

void Viewport::PlaceSurfacePoint(double sx, double sy, double viewX, double viewY)
{
    SetIfChanged(ui.HScroll1, Clamped(std::round(viewX - sx - kSurfaceOffset), ui.HScroll1.Max()));
    SetIfChanged(ui.VScroll1, Clamped(std::round(viewY - sy - kSurfaceOffset), ui.VScroll1.Max()));
}

double Viewport::CentreX() const { return ui.Picture1.Width() / 2.0 - ui.Picture2.Left(); }

double Viewport::CentreY() const { return ui.Picture1.Height() / 2.0 - ui.Picture2.Top(); }

void Viewport::PanStart(float x, float y)
{
    ui.Picture2.SetPointer(platform::PointerShape::SizeAll);
    // A press lands on the surface, whose sides fit 16 bits.
    PanStartX = measure::ToCoordinateClamped(x);
    PanStartY = measure::ToCoordinateClamped(y);
}

void Viewport::Pan(int buttons, float x, float y)
{
    if (buttons != platform::MouseButton::Middle)
        return;
    const int dx = measure::ToCoordinateClamped(double(x) - PanStartX);
    const int dy = measure::ToCoordinateClamped(double(y) - PanStartY);
    // The surface moves under the pointer, so the start point is kept: the next move
    // measures from the same surface point, like a sheet being dragged.
    const int h = ui.HScroll1.Value() + dx, v = ui.VScroll1.Value() + dy;
    const bool hValid = InRange(h, ui.HScroll1.Max()), vValid = InRange(v, ui.VScroll1.Max());
    if (hValid)
        ui.HScroll1.SetValue(std::int16_t(h));
    if (vValid)
        ui.VScroll1.SetValue(std::int16_t(v));
}

void Viewport::PanEnd(int button)
{
    if (button != platform::MouseButton::Middle)
        return;
    ui.Picture2.SetPointer(module.State.ToolMode > 0 ? platform::PointerShape::ArrowQuestion
                                                     : platform::PointerShape::Arrow);
}

void Viewport::Form_Resize()
{
    SavedScroll.SavedV = ui.VScroll1.Value();
    SavedScroll.SavedH = ui.HScroll1.Value();
    switch (ui.frmMain.State()) {
    case platform::WindowState::Maximized:
        ui.mnuMaximize.SetEnabled(false);
        ui.mnuFullScreen.SetEnabled(true);
        break;
    case platform::WindowState::Normal:
        ui.mnuMaximize.SetEnabled(true);
        ui.mnuFullScreen.SetEnabled(false);
        break;
    case platform::WindowState::Minimized: break;
    }
    if (ViewMode == 0) {
        LayoutViewport();
        ShowScrollBars();
        CentrePicture();
    } else if (ViewMode == 10) {
        LayoutViewport();
        RestoreScrollPositions();
    }
}

} // namespace document
