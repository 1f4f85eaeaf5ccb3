#pragma once
// The commands that work on the picture as a whole. Save As, Copy and Print take the
// drawing surface as it stands, with every line drawn on it; Clear construction lines
// paints the stored picture afresh at the current zoom; Close empties the surface.

#include "document/PictureDocument.h"
#include "document/Viewport.h"
#include "measure/MeasureModule.h"
#include "platform/MainWindowControls.h"

namespace document {

inline constexpr const char* kSaveFilter = "Bitmap files (*.bmp)|*.bmp";

class PictureOutput {
public:
    PictureOutput(measure::MeasureModule& module, Viewport& view, PictureDocument& document,
                  platform::MainWindowControls& controls);

    void mnuFileSaveAs_Click();
    void mnuEditCopy_Click();
    void mnuFilePrint_Click();
    void mnuClear_Click();
    void mnuFileClose_Click();

private:
    measure::MeasureModule& module;
    Viewport& view;
    PictureDocument& document;
    platform::MainWindowControls& ui;
};

} // namespace document
