#pragma once
// The main window's initialisation: every start value and start step of the window, run
// once by the window after its widgets are built and wired, and by the tests that drive
// the program logic over fakes, so that both start from the same state.

#include "document/PictureDocument.h"
#include "document/Viewport.h"
#include "measure/MeasureModule.h"
#include "platform/MainWindowControls.h"

namespace document {

// The start values of the measurement state, the view and the document; the Zoom and View
// menus and the tools that need a scale disabled; the viewport laid out before the window
// is ever shown; the line style and results reset; the picture centred.
void InitialiseMainWindow(measure::MeasureModule& module, Viewport& view, PictureDocument& doc,
                          platform::MainWindowControls& ui);

} // namespace document
