#pragma once
// Measure > Print to Scale: the surface as it stands, with everything drawn on it,
// printed to fit the page or at 1:N, where a real length L on the picture prints as L / N
// on the paper. 1:N needs a scale whose unit is a length the program knows. The page's
// footer names the picture and the scale. File > Print is left as it is.

#include "document/PictureDocument.h"
#include "measure/MeasureModule.h"
#include "platform/MainWindowControls.h"

#include <functional>
#include <optional>
#include <string>

namespace document {

// The key under which the last choice is remembered: "fit" or N.
inline constexpr const char* kPrintScaleKey = "Print/Scale";

// Millimetres in one of the unit, for the length units the program knows (mm, cm, dm,
// m, km, µm, in, ft, yd, mi and their usual spellings); nothing for any other text.
std::optional<double> MillimetresPerUnit(const std::string& unit);

class PrintToScale {
public:
    // pictureName: the name the page's footer gives the picture.
    PrintToScale(measure::MeasureModule& module, PictureDocument& document, platform::MainWindowControls& controls,
                 std::function<std::string()> pictureName);

    void mnuPrintToScale_Click();

private:
    measure::MeasureModule& module;
    PictureDocument& document;
    platform::MainWindowControls& ui;
    std::function<std::string()> pictureName;
};

} // namespace document
