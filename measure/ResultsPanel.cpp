// The results panel on the toolbar: a short view of the last results, refreshed only
// when a tool reports or the zoom changes. The panel keeps no values of its own.

#include "measure/MeasureModule.h"
#include "measure/NumberText.h"

namespace measure {

void MeasureModule::UpdateResultsPanel()
{
    const auto& locale = ui.Locale;
    ui.lblLastAngle.SetCaption(RoundedText(State.LastAngle, 1, locale) + "°");
    ui.lblLastDistance.SetCaption(RoundedText(State.LastDistance, 1, locale));
    ui.lblLastSurface.SetCaption(RoundedText(State.Sums.Area, 1, locale));
    ui.lblLastHR.SetCaption(RoundedText(State.LastHydraulicRadius, 1, locale));
    ui.lblCurrentZoom.SetCaption(RoundedText(State.ZoomFactor, 2, locale));
    ui.lblCurrentColor.SetBackColour(ui.CommonDialog1.GetColour());

    // A label is blank exactly when its value, at the label's decimals, is zero: read
    // each caption back as a number in the same locale it was written in.
    if (ui.lblLastAngle.Caption() == SingleText(0, locale) + "°")
        ui.lblLastAngle.SetCaption("");
    for (platform::Label* label : {&ui.lblLastDistance, &ui.lblLastSurface, &ui.lblLastHR, &ui.lblCurrentZoom}) {
        const auto value = StrictNumber(label->Caption(), locale);
        if (value && *value == 0)
            label->SetCaption("");
    }
}

void MeasureModule::ClearResultsPanel()
{
    ui.lblLastAngle.SetCaption("");
    ui.lblLastDistance.SetCaption("");
    ui.lblLastSurface.SetCaption("");
    ui.lblLastHR.SetCaption("");
    ui.lblCurrentZoom.SetCaption("");
}

} // namespace measure
