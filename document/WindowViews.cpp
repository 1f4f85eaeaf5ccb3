#include "document/WindowViews.h"

#include <algorithm>

namespace document {

namespace {

using platform::PointerShape;
using platform::SystemButtonFace;

constexpr platform::Colour kWhite = platform::Rgb(255, 255, 255);

} // namespace

WindowViews::WindowViews(measure::MeasureModule& m, Viewport& viewport, platform::MainWindowControls& controls)
    : module(m), view(viewport), ui(controls)
{
}

void WindowViews::mnuMaximize_Click()
{
    // The state change runs the resize event first; the picture is centred last, even
    // after the first full-screen view, when the resize alone would keep the old place.
    ui.frmMain.SetState(platform::WindowState::Maximized);
    view.LayoutViewport();
    view.ShowScrollBars();
    view.CentrePicture();
}

void WindowViews::mnuFullScreen_Click()
{
    module.State.ToolMode = measure::Code::FullScreen;
    view.ViewMode = 10;
    view.SavedScroll.SavedV = ui.VScroll1.Value();
    view.SavedScroll.SavedH = ui.HScroll1.Value();
    // Laid out as in the normal view, so that the bars' maxima, and with them the saved
    // values, keep their meaning; then the viewport reaches past the window's edges.
    view.LayoutViewport();
    ui.Picture1.Move(ui.Picture1.Left(), ui.Picture1.Top(),
                     std::max(ui.Picture1.Width(), float(ui.Process.ScreenWidth())),
                     std::max(ui.Picture1.Height(), float(ui.Process.ScreenHeight())));
    ui.frmMain.SetBackColour(kWhite);
    ui.frmMain.SetAppearance(platform::Appearance::Flat);
    ui.Picture1.SetBackColour(kWhite);
    ui.Picture3.SetVisible(false);
    view.RestoreScrollPositions();
    SetMenusVisible(false);
    view.HideScrollBars();
    ui.frmMain.SetPointer(PointerShape::Arrow);
    ui.Picture2.SetPointer(PointerShape::Arrow);
    ui.MsgBox.Show("Click on the picture to restore the normal view", "Instruction", platform::MessageBox::Buttons::Ok);
}

void WindowViews::RestoreNormalView()
{
    ui.frmMain.SetBackColour(SystemButtonFace);
    ui.frmMain.SetAppearance(platform::Appearance::ThreeD);
    ui.frmMain.SetBorderStyle(platform::BorderStyle::Sizable);
    ui.frmMain.SetState(platform::WindowState::Maximized);
    ui.Picture1.SetBackColour(SystemButtonFace);
    ui.Picture3.SetVisible(true);
    SetMenusVisible(true);
    view.ShowScrollBars();
    view.RestoreScrollPositions();
    module.State.ToolMode = measure::Code::Idle;
    module.SetInstruction("Full screen view cancelled");
}

void WindowViews::SetMenusVisible(bool visible)
{
    for (platform::MenuItem* menu : {&ui.mnuFile, &ui.mnuEdit, &ui.mnuView, &ui.mnuHelp, &ui.mnuZoom, &ui.mnuMeasure})
        menu->SetVisible(visible);
}

} // namespace document
