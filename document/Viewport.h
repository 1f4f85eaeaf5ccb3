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

    // The move event of Picture2: the middle-button pan first, then the rubber band.
    void Picture2_MouseMove(int buttons, int shift, float x, float y);
    void Picture2_MouseUp(int button, int shift, float x, float y);
    void Form_Resize();

private:
    void Pan(int buttons, float x, float y);

    measure::MeasureModule& module;
    platform::MainWindowControls& ui;
};

} // namespace document
