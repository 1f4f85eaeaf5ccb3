// The Measure menu's drawings on the fake window: the labels' text and place, the scale
// bar's question and its press, the drawings kept across a zoom, and Print to Scale's
// page laid out in millimetres.

#include "DocumentFixture.h"

#include "document/Annotations.h"
#include "document/PrintToScale.h"

#include <cmath>

using document::KeptDrawings;
using document::LabelText;
using measure::Measurement;
using measure::MeasurementKind;
using platform::DrawMode;
using platform::MessageBox;

namespace {

// Every test here starts on a pasted 400 x 300 picture.
class MeasureDrawingsTest : public DocumentFixture {
protected:
    MeasureDrawingsTest() { Paste(std::make_shared<fake::SizedPicture>(400, 300)); }
    void Distance2D(float x1, float y1, float x2, float y2)
    {
        // Cancel is queued before the click, so the question Command4_Click asks gets that answer,
        // and the measurement then takes only the two presses below.
        ui.MsgBox.answers.push_back(MessageBox::Cancel);
        m.Command4_Click();
        Press(x1, y1);
        Press(x2, y2);
    }
    const fake::TextCall& LastText() const { return ui.Picture2.texts.back(); }

    document::Annotations& annotate = program.Annotate;
};

} // namespace

// Each kind is formatted with its own unit and rounding. The comma locale gives "2,5". Angle
// ignores its unit and takes a degree sign. An empty unit leaves a bare "12". Area squares the
// unit. Scale gets no label at all.
TEST(LabelTextTest, EachKindReadsAsItsBoxRoundsItWithItsUnit)
{
    const fake::FixedLocale point, comma(",", ".");
    struct Case {
        MeasurementKind kind;
        double value;
        const char* unit;
        const fake::FixedLocale& locale;
        const char* label;
    };
    const Case cases[] = {
        {MeasurementKind::Distance2D, 150.21839, "mm", point, "150.218 mm"},
        {MeasurementKind::Distance3D, 2.5, "m", comma, "2,5 m"},
        {MeasurementKind::Angle, 35.1371, "m", point, "35.1371°"},
        {MeasurementKind::CurveLength, 12.00049, "", point, "12"},
        {MeasurementKind::Area, 12.5, "m", point, "12.5 m²"},
        {MeasurementKind::HydraulicRadius, 1.24949, "m", point, "R 1.249 m"},
        {MeasurementKind::Scale, 30, "m", point, ""},
    };
    for (const Case& c : cases) {
        Measurement m;
        m.Kind = c.kind;
        m.Value = c.value;
        m.Unit = c.unit;
        EXPECT_EQ(LabelText(m, c.locale), c.label);
    }
}

TEST(LabelTextTest, HaloRoundLengthAndLengthUnits)
{
    // The halo contrasts with the text colour: black and red get white, while yellow and white get
    // black.
    EXPECT_EQ(document::HaloFor(0x000000), 0xFFFFFFu);
    EXPECT_EQ(document::HaloFor(0xFF0000), 0xFFFFFFu);
    EXPECT_EQ(document::HaloFor(0xFFFF00), 0x000000u);
    EXPECT_EQ(document::HaloFor(0xFFFFFF), 0x000000u);
    // Each length rounds to the nearest value in the 1, 2, 5 series by ratio, not by difference.
    // For 7.2, 10/7.2 ≈ 1.39 is smaller than 7.2/5 = 1.44, so 10 wins. For 6.9 the ratios reverse,
    // so it gives 5. Zero stays 0 and is checked exactly.
    const std::pair<double, double> lengths[] = {{7.2, 10}, {6.9, 5}, {0.031, 0.02}, {140, 100}, {160, 200}, {0, 0}};
    for (const auto& [length, round] : lengths)
        EXPECT_NEAR(document::RoundLength(length), round, round * 1e-12) << length;
    // Only real length units convert to millimetres; "px" and an empty unit give no value.
    EXPECT_EQ(document::MillimetresPerUnit("m"), 1000);
    EXPECT_EQ(document::MillimetresPerUnit("ft"), 304.8);
    EXPECT_EQ(document::MillimetresPerUnit("km"), 1e6);
    EXPECT_EQ(document::MillimetresPerUnit("px"), std::nullopt);
    EXPECT_EQ(document::MillimetresPerUnit(""), std::nullopt);
}

TEST_F(MeasureDrawingsTest, OptionsAreOffUntilTurnedOnAndRememberedForTheNextRun)
{
    Calibrate("4 m");
    Distance2D(100, 200, 300, 200);
    // Labels are off until the option is turned on.
    EXPECT_TRUE(ui.Picture2.texts.empty()) << "no label while the option is off";
    EXPECT_FALSE(annotate.KeepDrawings());
    annotate.mnuLabelResults_Click();
    annotate.mnuKeepDrawings_Click();
    // Each menu click flips its option and writes the new value to the settings store.
    EXPECT_EQ(ui.settings.values[document::kLabelResultsKey], "true");
    EXPECT_EQ(ui.settings.values[document::kKeepDrawingsKey], "true");
    // A second Program over the same controls reads both options back from the settings.
    document::Program next(ui.controls);
    EXPECT_TRUE(next.Annotate.LabelResults());
    EXPECT_TRUE(next.Annotate.KeepDrawings());
    annotate.mnuKeepDrawings_Click();
    EXPECT_EQ(ui.settings.values[document::kKeepDrawingsKey], "false");
}

TEST_F(MeasureDrawingsTest, ALabelSitsBesideItsLineInTheLineColourOnItsHalo)
{
    annotate.mnuLabelResults_Click();
    // 4 m over the 100-pixel calibration line is 0.04 m a pixel. The 200-pixel line below is
    // therefore 8 m.
    Calibrate("4 m"); // 0.04 m a pixel
    m.State.LineColour = 0xFFFF00;
    Distance2D(100, 200, 300, 200);
    ASSERT_EQ(ui.Picture2.texts.size(), 1u) << "the scale has no label";
    EXPECT_EQ(LastText().text, "8 m");
    EXPECT_EQ(LastText().colour, 0xFFFF00u);
    // HaloFor gives black behind the yellow line colour.
    EXPECT_EQ(LastText().halo, 0x000000u);
    // The label is centred on the line's midpoint, (100+300)/2 = 200, and lifted more than half
    // its height above y 200.
    EXPECT_EQ(LastText().x, 200);
    EXPECT_LT(LastText().y, 200 - LastText().pixelHeight / 2) << "above a level line, clear of it";
    EXPECT_GE(LastText().pixelHeight, 14);

    // 150 pixels × 0.04 = 6 m. The label sits at the middle height, (100+250)/2 = 175, to the
    // right of x 100.
    Distance2D(100, 100, 100, 250); // upright: to its right, at its middle
    EXPECT_EQ(LastText().text, "6 m");
    EXPECT_GT(LastText().x, 100 + 6);
    EXPECT_EQ(LastText().y, 175);

    // The presses are one arm end, then the vertex at (100, 100), then the other arm end.
    m.Command2_Click(); // a right angle opening down and right: the label goes up and left
    Press(200, 100);
    Press(100, 100);
    Press(100, 200);
    EXPECT_EQ(LastText().text, "90°");
    EXPECT_LT(LastText().x, 100);
    EXPECT_LT(LastText().y, 100);

    // The outline is a 100-pixel square, which is 4 m × 4 m = 16 m². The right press closes it,
    // and the label sits at the mean of the corners, (250, 150).
    m.Command7_Click(); // an outline: at the middle of its points
    Press(200, 100);
    Press(300, 100);
    Press(300, 200);
    Press(200, 200);
    Press(200, 200, 2);
    EXPECT_EQ(LastText().text, "16 m²");
    EXPECT_NEAR(LastText().x, 250, 1);
    EXPECT_NEAR(LastText().y, 150, 1);
}

TEST_F(MeasureDrawingsTest, TheScaleBarProposesARoundFifthOfTheViewAndThePressPlacesIt)
{
    // A calibration with no unit leaves no length for a scale bar.
    Calibrate("25"); // no unit: no bar
    EXPECT_FALSE(annotate.ScaleBarAvailable());
    Calibrate("4 m");
    ASSERT_TRUE(annotate.ScaleBarAvailable());
    // The visible width is the narrower of the viewport and the surface.
    const double visible = std::min(ui.Picture1.Width(), ui.Picture2.Width());
    ui.InputBox.answers.push_back("5 m");
    annotate.mnuScaleBar_Click();
    ASSERT_EQ(ui.InputBox.proposed.size(), 1u);
    // A fifth of the visible width in metres. The proposal must fall within a factor of 2.5 of it
    // either way.
    const double fifth = visible * 0.04 / 5;
    const std::string proposed = ui.InputBox.proposed.back();
    const double round = std::atof(proposed.c_str());
    EXPECT_EQ(proposed.substr(proposed.find(' ')), " m");
    EXPECT_LT(std::abs(std::log(round / fifth)), std::log(2.5)) << proposed << " for " << fifth;

    const auto linesBefore = ui.Picture2.lines.size();
    const auto mode = m.State.ToolMode;
    // This press places the bar. The tool mode staying the same shows that the press did not reach
    // the engine.
    Press(50, 100);
    EXPECT_EQ(m.State.ToolMode, mode) << "the engine did not see the press";
    ASSERT_EQ(ui.Picture2.lines.size(), linesBefore + 3);
    const fake::LineCall& bar = ui.Picture2.lines[linesBefore];
    // 5 m / 0.04 m a pixel = 125 pixels, so the bar runs from x 50 to 175 at y 100, in black, in
    // copy mode, at width 3. The next two lines are end ticks that cross y 100.
    EXPECT_EQ(bar, (fake::LineCall{50, 100, 175, 100, 0, DrawMode::Copy, 3})) << "5 m is 125 pixels";
    EXPECT_EQ(ui.Picture2.lines[linesBefore + 1].x1, 50);
    EXPECT_EQ(ui.Picture2.lines[linesBefore + 2].x1, 175);
    EXPECT_LT(ui.Picture2.lines[linesBefore + 1].y1, 100);
    EXPECT_GT(ui.Picture2.lines[linesBefore + 1].y2, 100);
    EXPECT_EQ(LastText().text, "5 m");
    // The label is centred at (50+175)/2 = 112.5.
    EXPECT_NEAR(LastText().x, 112.5, 0.5);
    EXPECT_GT(LastText().y, ui.Picture2.lines[linesBefore + 1].y2) << "under the bar";

    // Placed once: the next press is the engine's again.
    Press(60, 60);
    // Still one label, because the first press used up the bar's placement.
    EXPECT_EQ(ui.Picture2.texts.size(), 1u);

    // A right press cancels; a length of nothing is refused.
    ui.InputBox.answers.push_back("5");
    annotate.mnuScaleBar_Click();
    const auto lines = ui.Picture2.lines.size();
    // A right press draws nothing and reports in the instruction text that no bar was placed.
    Press(50, 100, 2);
    EXPECT_EQ(ui.Picture2.lines.size(), lines);
    EXPECT_EQ(m.State.InstructionText, "No scale bar placed");
    // A length of 0 is refused with a message titled Scale Bar.
    ui.InputBox.answers.push_back("0");
    annotate.mnuScaleBar_Click();
    EXPECT_EQ(ui.MsgBox.shown.back().title, "Scale Bar");

    // In the full-screen view a press brings the normal view back; the bar waits for
    // the next press in the normal view.
    ui.InputBox.answers.push_back("5 m");
    annotate.mnuScaleBar_Click();
    views.mnuFullScreen_Click();
    const auto texts = ui.Picture2.texts.size();
    // The first press only leaves the full-screen view, and it draws no label.
    Press(50, 100);
    EXPECT_EQ(m.State.InstructionText, "Full screen view cancelled");
    EXPECT_EQ(ui.Picture2.texts.size(), texts);
    Press(50, 100);
    EXPECT_EQ(ui.Picture2.texts.size(), texts + 1);
}

TEST_F(MeasureDrawingsTest, KeptLinesComeBackAtTheNewZoomInTheirColourAndWidthAndTheBandDoesNot)
{
    annotate.mnuKeepDrawings_Click();
    m.Command1_Click();
    Press(10, 20);
    // The rubber band is drawn inverted, and such lines are never recorded.
    m.RubberBand(50, 50); // inverted: never kept
    Press(110, 60);
    m.State.LineColour = 0x00FF00;
    ui.Picture2.SetDrawWidth(5);
    m.Command1_Click();
    Press(30, 30);
    Press(30, 90);
    ui.Picture2.SetDrawWidth(2);
    // The record is cleared so that only the redraw at the new zoom is compared.
    ui.Picture2.lines.clear();
    // At 250%, (10,20)-(110,60) becomes (25,50)-(275,150) and (30,30)-(30,90) becomes
    // (75,75)-(75,225). Each line keeps the colour and width it was drawn with.
    doc.mnuZoom_Click(8); // 250%
    const std::vector<fake::LineCall> redrawn{{25, 50, 275, 150, 0, DrawMode::Copy, 3},
                                              {75, 75, 75, 225, 0x00FF00, DrawMode::Copy, 5}};
    EXPECT_EQ(ui.Picture2.lines, redrawn);
    EXPECT_EQ(ui.Picture2.DrawWidth(), 2) << "the user's width stays";

    // Lines already kept that are drawn again are kept once.
    KeptDrawings& kept = annotate.Kept;
    ASSERT_EQ(kept.Drawings().size(), 2u);
    // The same coordinates, colour and width count as a line already kept, so it is not added
    // again.
    kept.LineDrawn(75, 75, 75, 225, 0x00FF00, 5);
    EXPECT_EQ(kept.Drawings().size(), 2u);

    // Close forgets them.
    ui.MsgBox.answers.push_back(MessageBox::Ok);
    output.mnuFileClose_Click();
    EXPECT_TRUE(kept.Drawings().empty());
}

TEST_F(MeasureDrawingsTest, PrintToScaleLaysThePageOutInMillimetresAtOneToNOrToFit)
{
    output.mnuFilePrint_Click(); // File > Print as ever, with no question
    EXPECT_TRUE(ui.scalePrinter.choices.empty());

    // 400 × 0.04 = 16 m and 300 × 0.04 = 12 m.
    Calibrate("4 m"); // 0.04 m a pixel: the 400 x 300 surface is 16 m x 12 m
    // The fake printer's answer: 100 stands for 1:100, and 0 for fit to page.
    ui.scalePrinter.scales = {100};
    output.mnuClear_Click();
    program.ScalePrint.mnuPrintToScale_Click();
    ASSERT_EQ(ui.scalePrinter.choices.size(), 1u);
    EXPECT_TRUE(ui.scalePrinter.choices[0].offerRatio);
    EXPECT_EQ(ui.scalePrinter.choices[0].proposed, 100) << "the round N at which it fits the A4 page";
    ASSERT_EQ(ui.scalePrinter.pages.size(), 1u);
    const auto& page = ui.scalePrinter.pages[0];
    // 16 m is 16000 mm, and 16000 mm / 100 = 160 mm. Likewise 12000 mm / 100 = 120 mm.
    EXPECT_NEAR(page.placed.width, 160, 1e-4) << "16 m at 1:100";
    EXPECT_NEAR(page.placed.height, 120, 1e-4);
    EXPECT_EQ(page.placed.left, 5);
    EXPECT_EQ(page.footer, "Pasted file    Scale 1:100");
    // The chosen N is saved so that the next run proposes it again.
    EXPECT_EQ(ui.settings.values[document::kPrintScaleKey], "100");

    ui.scalePrinter.scales = {0};
    program.ScalePrint.mnuPrintToScale_Click();
    EXPECT_EQ(ui.scalePrinter.choices.back().proposed, 100) << "the last N, remembered";
    const auto& fit = ui.scalePrinter.pages.back();
    // Fit fills the 200 mm width, and 150 mm keeps the 4:3 shape. 16000 mm / 200 mm = 80 gives the
    // footer's "about 1:80".
    EXPECT_NEAR(fit.placed.width, 200, 1e-9) << "the page's width, the picture's shape kept";
    EXPECT_NEAR(fit.placed.height, 150, 1e-9);
    EXPECT_EQ(fit.footer, "Pasted file    Fit to page (about 1:80)");

    // Without a length unit 1:N is not offered; a cancelled question prints nothing.
    Calibrate("25 px");
    program.ScalePrint.mnuPrintToScale_Click();
    // "px" has no millimetre value, so no ratio is offered.
    EXPECT_FALSE(ui.scalePrinter.choices.back().offerRatio);
    // The page count stays at two: this run printed nothing.
    EXPECT_EQ(ui.scalePrinter.pages.size(), 2u);

    ui.scalePrinter.scales = {0};
    ui.scalePrinter.failure = "out of paper";
    program.ScalePrint.mnuPrintToScale_Click();
    // A printer failure is shown in a message box, and the comment line reads "Printing failed".
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "The picture could not be printed: out of paper");
    EXPECT_EQ(ui.txtComment.Text(), "Printing failed");
}
