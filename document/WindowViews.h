#pragma once
// The View menu's two commands. Maximize maximizes the main window and lays the view out
// for it. Full Screen is a view inside the maximized window: no menu bar, toolbar or
// scroll bars, everything white around the picture, until a left or right press on the
// picture brings the normal view back.

#include "document/Viewport.h"
#include "measure/MeasureModule.h"
#include "platform/MainWindowControls.h"

namespace document {

class WindowViews {
public:
    WindowViews(measure::MeasureModule& module, Viewport& view, platform::MainWindowControls& controls);

    void mnuMaximize_Click();
    void mnuFullScreen_Click();
    // A left or right press on Picture2 in the full-screen view.
    void RestoreNormalView();

private:
    // The top-level menus, in the order in which they are hidden and shown.
    void SetMenusVisible(bool visible);

    measure::MeasureModule& module;
    Viewport& view;
    platform::MainWindowControls& ui;
};

} // namespace document
