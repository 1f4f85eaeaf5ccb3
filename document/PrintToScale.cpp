/*
 * Prints the surface's current image on one page, either fitted to the printable area or at 1:N,
 * using the engine's scale turned into real millimetres per surface pixel. The handler first
 * checks that a picture exists and lets the user choose a printer. It proposes a ratio from the
 * remembered setting, or else the smallest round ratio that fits, then asks the user for one and
 * stores it. From the chosen ratio it works out millimetres of paper per pixel and sends the page
 * with a footer. The status line ends on the start, a failure, or whether the picture was cut.
 */
#include "document/PrintToScale.h"

#include "document/Annotations.h"
#include "platform/Failure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace document {

namespace {

constexpr const char* kTitle = "Print to Scale";
// Room kept under the picture for the footer's line.
constexpr double kFooterMillimetres = 8;

// The smallest round N (1, 2 or 5 times a power of ten) at which a picture of this many
// millimetres at 1:1 fits the room.
int RoundRatioToFit(double picture, double room)
{
    // Steps run 1, 2, 5, 10, 20, 50 and so on up to 5e8, and the first that fits wins: 3000 mm
    // into 190 mm gives 3000, 1500, 600, 300, then 150 at 20.
    for (double decade = 1; decade <= 1e8; decade *= 10)
        for (const double step : {1.0, 2.0, 5.0})
            if (picture / (step * decade) <= room)
                return int(step * decade);
    // Reached only when even 1:5e8 leaves the picture wider than the room.
    return 100000000;
}

} // namespace

// An exact, case-sensitive match against the table, searched in order, so "CM" or " mm" finds
// nothing.
std::optional<double> MillimetresPerUnit(const std::string& unit)
{
    // clang-format off
    static const std::array<std::pair<const char*, double>, 22> kUnits{{
        {"mm", 1}, {"cm", 10}, {"dm", 100}, {"m", 1000}, {"km", 1e6},
        {"µm", 1e-3}, {"um", 1e-3},
        {"in", 25.4}, {"inch", 25.4}, {"inches", 25.4}, {"\"", 25.4},
        {"ft", 304.8}, {"foot", 304.8}, {"feet", 304.8}, {"'", 304.8},
        {"yd", 914.4}, {"yard", 914.4}, {"yards", 914.4},
        {"mi", 1609344}, {"mile", 1609344}, {"miles", 1609344},
        {"metre", 1000},
    }};
    // clang-format on
    for (const auto& [name, millimetres] : kUnits)
        if (unit == name)
            return millimetres;
    return std::nullopt;
}

PrintToScale::PrintToScale(measure::MeasureModule& m, PictureDocument& doc, platform::MainWindowControls& controls,
                           std::function<std::string()> name)
    : module(m), document(doc), ui(controls), pictureName(std::move(name))
{
}

void PrintToScale::mnuPrintToScale_Click()
{
    // A surface narrower or lower than one pixel counts as no picture, which also keeps the fit
    // division below from dividing by zero.
    if (!document.CurrentPicture.Picture || ui.Picture2.Width() < 1 || ui.Picture2.Height() < 1) {
        ui.MsgBox.Show("No picture is loaded, first load a picture", kTitle, platform::MessageBox::Buttons::Ok);
        return;
    }
    // A cancelled printer choice ends the command with no message.
    if (!ui.ScaledPrinter.ChoosePrinter())
        return;
    const auto& state = module.State;
    // Real millimetres per surface pixel, when the picture has a scale in a known length.
    std::optional<double> realPerPixel;
    // 1:N is offered only with a known length unit, a positive UnitsPerPixel and Command6 enabled;
    // for example 0.5 units per pixel in "cm" gives 5 mm per pixel.
    if (const auto mm = MillimetresPerUnit(state.ScaleUnit); mm && state.UnitsPerPixel > 0 && ui.Command6.IsEnabled())
        realPerPixel = double(state.UnitsPerPixel) * *mm;

    const platform::ScaledPrinter::Area page = ui.ScaledPrinter.PrintableArea();
    // Only the height gives up room, for the footer under the picture.
    const double roomWidth = page.width, roomHeight = page.height - kFooterMillimetres;
    const double pixelsWide = ui.Picture2.Width(), pixelsHigh = ui.Picture2.Height();
    int proposed = 0;
    if (realPerPixel) {
        const std::string remembered = ui.Settings.Value(kPrintScaleKey, "");
        // A remembered "fit" or any text that is not a positive number gives 0 here, so a fresh
        // proposal is worked out.
        proposed = std::atoi(remembered.c_str());
        // The larger of the two ratios makes both sides fit: 1000 by 500 pixels at 5 mm each into
        // 190 by 262 mm needs 1:50 across and 1:10 down, so 1:50.
        if (proposed <= 0)
            proposed = std::max(RoundRatioToFit(pixelsWide * *realPerPixel, roomWidth),
                                RoundRatioToFit(pixelsHigh * *realPerPixel, roomHeight));
    }
    const std::optional<int> ratio = ui.ScaledPrinter.ChoosePrintScale(realPerPixel.has_value(), proposed);
    // 0 means fit to page and a positive N means 1:N; no answer, a negative one, or an N without a
    // real scale ends the command.
    if (!ratio || *ratio < 0 || (*ratio > 0 && !realPerPixel))
        return;
    // Stored before printing, so the choice is remembered even when the print then fails.
    ui.Settings.SetValue(kPrintScaleKey, *ratio == 0 ? "fit" : std::to_string(*ratio));

    double paperPerPixel = 0; // millimetres of paper per surface pixel
    std::string scaleText;
    if (*ratio == 0) {
        // The smaller of the two ratios keeps the aspect: 190/1000 and 262/500 give 0.19 mm per
        // pixel, and with 5 mm per pixel the footer reads about 1:26.
        paperPerPixel = std::min(roomWidth / pixelsWide, roomHeight / pixelsHigh);
        scaleText = "Fit to page";
        if (realPerPixel)
            scaleText += " (about 1:" + std::to_string(std::lround(*realPerPixel / paperPerPixel)) + ")";
    } else {
        // 5 mm per pixel at 1:50 prints 0.1 mm per pixel.
        paperPerPixel = *realPerPixel / *ratio;
        scaleText = "Scale 1:" + std::to_string(*ratio);
    }
    const platform::ScaledPrinter::Area placed{page.left, page.top, pixelsWide * paperPerPixel,
                                               pixelsHigh * paperPerPixel};
    // The 0.01 mm margin absorbs rounding, so in practice only a 1:N print is marked as cut.
    const bool cut = placed.width > roomWidth + 0.01 || placed.height > roomHeight + 0.01;
    ui.txtComment.SetText("Printing started");
    try {
        ui.ScaledPrinter.PrintPage(*ui.Picture2.Image(), placed, pictureName() + "    " + scaleText);
    } catch (const platform::Failure& failure) {
        ui.MsgBox.Show(std::string("The picture could not be printed: ") + failure.what(), kTitle,
                       platform::MessageBox::Buttons::Ok);
        ui.txtComment.SetText("Printing failed");
        return;
    }
    // substr(6) drops "Scale " to leave "1:N"; it relies on cut being true only for the 1:N text.
    ui.txtComment.SetText(cut ? "At " + scaleText.substr(6) + " only the top-left part of the picture fits the paper"
                              : "Printed: " + scaleText);
}

} // namespace document
