/*
 * Draws measurement labels and scale bars onto the picture through the kept drawings, and holds
 * the two remembered options, Keep Drawings and Label Results. The constructor reads both options
 * from the settings, and each menu click flips one and stores it at once. MeasurementReported
 * works out where a label goes from the result's points and draws it with Kept.Draw. A scale bar
 * takes two steps: mnuScaleBar_Click asks for the length and stores it in pendingBar, then the
 * next left press through TakePress places the bar, while a right press cancels it.
 * DrawingsDiscarded and PictureZoomed keep the kept list in step with repaints of the picture.
 */
#include "document/Annotations.h"

#include "measure/NumberText.h"

#include <algorithm>
#include <cmath>

namespace document {

namespace {

using measure::Measurement;
using measure::MeasurementKind;

constexpr const char* kScaleBarTitle = "Scale Bar";

std::string WithUnit(const std::string& number, const std::string& unit)
{
    // With an empty unit only the number is returned, so no trailing space is added.
    return unit.empty() ? number : number + " " + unit;
}

// A unit vector, or nothing for a zero-length one.
std::optional<std::pair<double, double>> Unit(double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    // The negated test also rejects NaN, which a plain `length <= 0` would let through.
    if (!(length > 0))
        return std::nullopt;
    return std::make_pair(dx / length, dy / length);
}

} // namespace

std::string LabelText(const Measurement& m, const platform::Locale& locale)
{
    const auto rounded = [&locale](double value) { return measure::RoundedText(float(value), 3, locale); };
    switch (m.Kind) {
    case MeasurementKind::Scale: return {};
    case MeasurementKind::Angle: return measure::SingleText(float(m.Value), locale) + "°";
    case MeasurementKind::HydraulicRadius: return "R " + WithUnit(rounded(m.Value), m.Unit);
    case MeasurementKind::Area: return WithUnit(rounded(m.Value), measure::ValueUnit(m));
    default: return WithUnit(rounded(m.Value), m.Unit);
    }
}

platform::Colour HaloFor(platform::Colour colour)
{
    // Uses the Rec. 601 luma weights. Pure blue (0,0,255) gives about 29, so it gets a white halo;
    // yellow (255,255,0) gives about 226, so it gets a black one.
    const double luma =
        0.299 * platform::RedOf(colour) + 0.587 * platform::GreenOf(colour) + 0.114 * platform::BlueOf(colour);
    return luma < 128 ? platform::Rgb(255, 255, 255) : platform::Rgb(0, 0, 0);
}

double RoundLength(double length)
{
    // Non-positive, NaN and infinite lengths return 0 before log10 can see them.
    if (!(length > 0) || !std::isfinite(length))
        return 0;
    // Worked example: for 37 the decade is 10. The log ratios for 10, 20, 50 and 100 are -1.31,
    // -0.62, 0.30 and 0.99, so the result is 50. Because the test is a strict `<`, a tie keeps the
    // smaller candidate.
    const double decade = std::pow(10.0, std::floor(std::log10(length)));
    double best = decade;
    // The nearest of 1, 2, 5 and 10 times the decade, nearest as a ratio.
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (std::abs(std::log(step * decade / length)) < std::abs(std::log(best / length)))
            best = step * decade;
    }
    return best;
}

Annotations::Annotations(measure::MeasureModule& m, platform::MainWindowControls& controls,
                         platform::DrawingSurface& surface)
    : Kept(surface, m.State.ZoomFactor), module(m), ui(controls)
{
    // Any stored value other than exactly "true" reads as off.
    keepDrawings = ui.Settings.Value(kKeepDrawingsKey, "false") == "true";
    labelResults = ui.Settings.Value(kLabelResultsKey, "false") == "true";
}

void Annotations::mnuKeepDrawings_Click()
{
    keepDrawings = !keepDrawings;
    ui.Settings.SetValue(kKeepDrawingsKey, keepDrawings ? "true" : "false");
}

void Annotations::mnuLabelResults_Click()
{
    labelResults = !labelResults;
    ui.Settings.SetValue(kLabelResultsKey, labelResults ? "true" : "false");
}

void Annotations::DrawingsDiscarded()
{
    // The pending bar is dropped as well, so a bar asked for earlier is not placed on the next
    // picture.
    Kept.Forget();
    pendingBar.reset();
}

void Annotations::PictureZoomed()
{
    // With the option off, the zoom has painted over the drawings, so the list is emptied to match
    // the surface.
    if (keepDrawings)
        Kept.Redraw();
    else
        Kept.Forget();
}

int Annotations::LabelHeight() const
{
    // Readable on the screen whatever the zoom, and a little larger with a wide line.
    return 14 + 2 * std::clamp(ui.Picture2.DrawWidth(), 1, 8);
}

void Annotations::MeasurementReported(const Measurement& m)
{
    // A scale has an empty label, and with no points there is nowhere to put one.
    if (!labelResults || m.Kind == MeasurementKind::Scale || m.Points.empty())
        return;
    const std::string text = LabelText(m, ui.Locale);
    const int height = LabelHeight();
    // The label's box, roughly: what keeps it clear of its line.
    const double halfWidth = 0.3 * height * double(text.size()) + height / 4.0;
    const double halfHeight = 0.75 * height;
    const double clearance = ui.Picture2.DrawWidth() / 2.0 + 2;
    const auto& p = m.Points;
    // `at` is held in picture pixels, and the offset goes into dx/dy in surface pixels, so the gap
    // to the line looks the same at every zoom.
    KeptPoint at;
    // Straight up is the fallback when a segment has zero length or the angle's arms cannot give a
    // bisector.
    std::pair<double, double> away{0, -1};
    double distance = 0;
    const auto beside = [&](std::size_t a, std::size_t b) {
        at.x = (p[a].pictureX + p[b].pictureX) / 2;
        at.y = (p[a].pictureY + p[b].pictureY) / 2;
        if (const auto along = Unit(p[b].pictureX - p[a].pictureX, p[b].pictureY - p[a].pictureY)) {
            // The side above the line (to the right of a vertical one).
            away = {along->second, -along->first};
            if (away.second > 0 || (away.second == 0 && away.first < 0))
                away = {-away.first, -away.second};
        }
        // The box's half extents are projected on the away direction and the clearance is added.
        // Above a horizontal line with height 16, that is 12 + clearance.
        distance = std::abs(away.first) * halfWidth + std::abs(away.second) * halfHeight + clearance;
    };
    switch (m.Kind) {
    case MeasurementKind::Distance2D:
    case MeasurementKind::Distance3D:
        if (p.size() >= 2)
            beside(0, 1);
        break;
    case MeasurementKind::CurveLength:
        if (p.size() >= 2)
            beside(p.size() / 2 - 1, p.size() / 2);
        break;
    case MeasurementKind::Angle:
        // The vertex is the middle point. With a single point, that point is used.
        at = {p.size() >= 2 ? p[1].pictureX : p[0].pictureX, p.size() >= 2 ? p[1].pictureY : p[0].pictureY};
        if (p.size() >= 3) {
            // Outside the angle, along its bisector, where neither arm runs.
            const auto a = Unit(p[0].pictureX - at.x, p[0].pictureY - at.y);
            const auto b = Unit(p[2].pictureX - at.x, p[2].pictureY - at.y);
            if (a && b)
                if (const auto bisector = Unit(a->first + b->first, a->second + b->second))
                    away = {-bisector->first, -bisector->second};
        }
        distance = std::abs(away.first) * halfWidth + std::abs(away.second) * halfHeight + clearance;
        break;
    default: {
        // An outline: at the middle of its points, inside it.
        for (const auto& point : p) {
            // This is the mean of the vertices, not the area centroid. `at` starts at (0,0), so
            // the sums build up from zero.
            at.x += point.pictureX / double(p.size());
            at.y += point.pictureY / double(p.size());
        }
        // A zero distance makes `away` irrelevant: the label sits on the middle point itself.
        distance = 0;
        break;
    }
    }
    // The offset is rounded to whole surface pixels.
    at.dx = int(std::lround(away.first * distance));
    at.dy = int(std::lround(away.second * distance));
    Kept.Draw(KeptText{at, text, height, module.State.LineColour, HaloFor(module.State.LineColour)});
}

bool Annotations::ScaleBarAvailable() const
{
    // All three are required: a positive scale, a non-empty unit, and Command6 enabled.
    return module.State.UnitsPerPixel > 0 && !module.State.ScaleUnit.empty() && ui.Command6.IsEnabled();
}

void Annotations::mnuScaleBar_Click()
{
    if (!ScaleBarAvailable())
        return;
    const std::string& unit = module.State.ScaleUnit;
    // The proposal is a fifth of the narrower width, rounded. For example, width 800 at 0.1 units
    // per pixel gives 16, which RoundLength turns into 20.
    const double visible = std::min(ui.Picture1.Width(), ui.Picture2.Width());
    const double proposed = RoundLength(visible * double(module.State.UnitsPerPixel) / 5);
    const std::string answer =
        ui.InputBox.AskProposing("How long is the scale bar (in " + unit + ")?", kScaleBarTitle,
                                 proposed > 0 ? WithUnit(measure::SingleText(float(proposed), ui.Locale), unit) : "");
    // An empty answer returns with no bar pending.
    if (answer.empty())
        return;
    const double length = measure::LeadingNumber(answer);
    const double pixels = length / double(module.State.UnitsPerPixel);
    // The negated comparisons also reject NaN. The 32767 limit is the same one that caps a surface
    // side.
    if (!(length > 0) || !(pixels >= 1) || pixels > 32767) {
        ui.MsgBox.Show("The scale bar must be longer than a pixel and shorter than the picture can hold",
                       kScaleBarTitle, platform::MessageBox::Buttons::Ok);
        return;
    }
    // A new length replaces any bar still waiting to be placed.
    pendingBar = length;
    module.SetInstruction("Click where the scale bar starts (a right click cancels it)");
}

bool Annotations::TakePress(int button, float x, float y)
{
    // In the full-screen view a press only brings the normal view back; the bar waits.
    if (!pendingBar || module.State.ToolMode == measure::Code::FullScreen)
        return false;
    if (button == platform::MouseButton::Right) {
        pendingBar.reset();
        module.SetInstruction("No scale bar placed");
        return true;
    }
    // Middle and other buttons pass through, and the bar stays pending.
    if (button != platform::MouseButton::Left)
        return false;
    PlaceScaleBar(x, y);
    return true;
}

void Annotations::PlaceScaleBar(float x, float y)
{
    const double length = *pendingBar;
    // The length is cleared before drawing, so each request places exactly one bar.
    pendingBar.reset();
    const double zoom = module.State.ZoomFactor > 0 ? double(module.State.ZoomFactor) : 1.0;
    const double pixels = length / double(module.State.UnitsPerPixel); // surface pixels now
    // The ends are kept in picture pixels so the bar scales with the picture on a redraw. At zoom
    // 2, x = 100.7 with 200 surface pixels gives left 50 and right 150.
    const double left = std::floor(x) / zoom, top = std::floor(y) / zoom, right = (std::floor(x) + pixels) / zoom;
    const platform::Colour colour = module.State.LineColour;
    const int width = ui.Picture2.DrawWidth();
    // The tick's half length lives in dx/dy, so it keeps its screen size at every zoom. Width 1
    // gives 6 pixels.
    const int tick = 4 + 2 * width;
    Kept.Draw(KeptLine{{left, top}, {right, top}, colour, width});
    Kept.Draw(KeptLine{{left, top, 0, -tick}, {left, top, 0, tick}, colour, width});
    Kept.Draw(KeptLine{{right, top, 0, -tick}, {right, top, 0, tick}, colour, width});
    const int height = LabelHeight();
    const std::string text = WithUnit(measure::SingleText(float(length), ui.Locale), module.State.ScaleUnit);
    // The label is centred on the bar and pushed below the tick by three quarters of its height.
    // The division is integer.
    Kept.Draw(KeptText{{(left + right) / 2, top, 0, tick + height * 3 / 4}, text, height, colour, HaloFor(colour)});
    module.SetInstruction("Scale bar of " + text + " placed");
}

} // namespace document
