// The rubber band that follows the pointer between clicks, and the width and colour of
// the lines the tools draw.

#include "measure/MeasureModule.h"
#include "measure/NumberText.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cmath>

namespace measure {

namespace {

constexpr int kMinWidth = 1, kMaxWidth = 8;

// The whole text as a number of the user's locale, to the nearest integer, halves to
// even; nothing when the text is not a number.
std::optional<int> StrictWidth(const std::string& text, const platform::Locale& locale)
{
    const auto value = StrictNumber(text, locale);
    if (!value)
        return std::nullopt;
    return int(std::clamp(std::nearbyint(*value), double(kMinWidth), double(kMaxWidth)));
}

} // namespace

void MeasureModule::RubberBand(float x, float y)
{
    if (!Code::IsBandState(State.ToolMode))
        return;
    auto& r = State.Registers;
    // A pointer beyond the 16-bit range is held at its edge, never wrapped.
    r.BandX[1] = ToCoordinateClamped(x);
    r.BandY[1] = ToCoordinateClamped(y);
    ui.Picture2.SetDrawMode(platform::DrawMode::Invert);
    // The new band first, then the old one inverted away: where they overlap, the
    // pixels end inverted once, as they should.
    ui.Picture2.Line(r.AnchorX, r.AnchorY, r.BandX[1], r.BandY[1], State.LineColour);
    ui.Picture2.Line(r.AnchorX, r.AnchorY, r.BandX[0], r.BandY[0], State.LineColour);
    r.BandX[0] = r.BandX[1];
    r.BandY[0] = r.BandY[1];
}

void MeasureModule::cboLineWidth_Click()
{
    if (const auto width = StrictWidth(ui.cboLineWidth.Text(), ui.Locale))
        ui.Picture2.SetDrawWidth(*width);
    SetInstruction("Line width selected");
}

void MeasureModule::cboLineWidth_Change()
{
    const std::string text = ui.cboLineWidth.Text();
    const double leading = LeadingNumber(text);
    if (text.empty() || leading <= kMinWidth) {
        ui.Picture2.SetDrawWidth(kMinWidth);
    } else if (leading >= kMaxWidth) {
        ui.Picture2.SetDrawWidth(kMaxWidth);
    } else if (const auto width = StrictWidth(text, ui.Locale)) {
        ui.Picture2.SetDrawWidth(*width);
    }
    // Otherwise ("3x": a width in range, but not a number as a whole) the current
    // width stays.
    SetInstruction("Line width selected");
}

void MeasureModule::cboLineWidth_GotFocus()
{
    ui.cboLineWidth.SetToolTip("Select a line width");
    SetInstruction("Select the line width of your choice from the menu");
}

void MeasureModule::cmdColour_Click()
{
    SetInstruction("Select the line Color of choice from the menu");
    try {
        ui.CommonDialog1.ShowColor();
        State.LineColour = ui.CommonDialog1.GetColour();
        ui.lblCurrentColor.SetBackColour(State.LineColour);
        SetInstruction("Color selected");
    } catch (const platform::Failure&) {
        // Cancelled, or the dialog failed: everything keeps its value, silently.
    }
}

void MeasureModule::ResetLineStyleAndResults()
{
    // Setting the text raises the box's Change handling, which gives width 3; that is
    // the program's reset, not the user's choice, so the instruction stays as it was.
    const std::string instruction = State.InstructionText;
    ui.cboLineWidth.SetText("3");
    SetInstruction(instruction);
    ui.Picture2.SetDrawWidth(3);
    ClearResultsPanel();
    ui.lblCurrentColor.SetBackColour(0);
    ui.CommonDialog1.SetColour(0);
    State.LineColour = 0;
}

} // namespace measure
