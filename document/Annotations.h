#pragma once
// The Measure menu's drawings on the picture: the drawings kept across a zoom, the
// results' labels and the scale bar. Each option is off until the user turns it on, and
// is remembered between runs. Labels and bars are drawn into the surface like lines, so
// Save As, Copy and Print carry them.

#include "document/KeptDrawings.h"
#include "document/PictureDocument.h"
#include "measure/MeasureModule.h"
#include "platform/MainWindowControls.h"

#include <optional>
#include <string>

namespace document {

// The keys under which the options are remembered.
inline constexpr const char* kKeepDrawingsKey = "Measure/KeepDrawings";
inline constexpr const char* kLabelResultsKey = "Measure/LabelResults";

// The label of a result: its value rounded as its message box rounds it, and its unit
// ("150.218 mm", "35.1371°", "R 1.249 m"); empty for a scale.
std::string LabelText(const measure::Measurement& m, const platform::Locale& locale);

// A colour that reads around letters of the given colour: white around dark ones, black
// around light ones.
platform::Colour HaloFor(platform::Colour colour);

// A round length (1, 2 or 5 times a power of ten) near the given length; 0 for a length
// that is not positive and finite.
double RoundLength(double length);

class Annotations final : public DrawingsListener {
public:
    // surface: the window's surface itself (what the kept drawings draw on again).
    Annotations(measure::MeasureModule& module, platform::MainWindowControls& controls,
                platform::DrawingSurface& surface);

    KeptDrawings Kept;

    bool KeepDrawings() const { return keepDrawings; }
    bool LabelResults() const { return labelResults; }
    // The two checkable items: each click turns its option over and remembers it.
    void mnuKeepDrawings_Click();
    void mnuLabelResults_Click();

    // Scale Bar is offered once a scale with a unit is set.
    bool ScaleBarAvailable() const;
    // Asks for the bar's length; the next press on the picture places it.
    void mnuScaleBar_Click();
    // A press on the surface that places a scale bar: true when it was taken (the
    // engine must not see it).
    bool TakePress(int button, float x, float y);

    // A result has been reported: labelled when the option is on.
    void MeasurementReported(const measure::Measurement& m);

    void DrawingsDiscarded() override;
    void PictureZoomed() override;

private:
    void PlaceScaleBar(float x, float y);
    int LabelHeight() const;

    measure::MeasureModule& module;
    platform::MainWindowControls& ui;
    bool keepDrawings = false;
    bool labelResults = false;
    // The length of the bar to be placed by the next press.
    std::optional<double> pendingBar;
};

} // namespace document
