#include "document/MainWindowInitialiser.h"

namespace document {

void InitialiseMainWindow(measure::MeasureModule& module, Viewport& view, PictureDocument& doc,
                          platform::MainWindowControls& ui)
{
    module.InitialiseMeasurementState();
    view.ViewMode = 0;
    doc.CurrentPicture.FileName.clear();
    ui.mnuZoom.SetEnabled(false);
    ui.mnuView.SetEnabled(false);
    view.SetPixelUnits();
    // Pictures load without a hidden loader box, and the viewport and the surface are
    // plain widgets with no border: there is no box to size, hide or strip of borders.
    view.LayoutViewport();
    module.ResetLineStyleAndResults();
    view.ShowScrollBars();
    view.CentrePicture();
}

} // namespace document
