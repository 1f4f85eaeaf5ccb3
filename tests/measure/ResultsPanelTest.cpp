/*
 * Checks how UpdateResultsPanel turns the stored angle, distance, area, hydraulic radius and zoom
 * into label captions, and how ClearResultsPanel blanks them. Refresh writes the five values into
 * the engine state and refreshes the panel. ExpectCaptions compares all five labels in one step.
 */
#include "EngineFixture.h"

namespace {

struct Values {
    float angle, distance, area, hr, zoom;
};
struct Captions {
    const char *angle, *distance, *area, *hr, *zoom;
};

void Refresh(measure::MeasureModule& m, const Values& v)
{
    m.State.LastAngle = v.angle;
    m.State.LastDistance = v.distance;
    m.State.Sums.Area = v.area;
    m.State.LastHydraulicRadius = v.hr;
    m.State.ZoomFactor = v.zoom;
    m.UpdateResultsPanel();
}

void ExpectCaptions(const fake::MainWindow& ui, const Captions& c)
{
    EXPECT_EQ(ui.lblLastAngle.caption, c.angle);
    EXPECT_EQ(ui.lblLastDistance.caption, c.distance);
    EXPECT_EQ(ui.lblLastSurface.caption, c.area);
    EXPECT_EQ(ui.lblLastHR.caption, c.hr);
    EXPECT_EQ(ui.lblCurrentZoom.caption, c.zoom);
}

class ResultsPanelTest : public EngineFixture {};

} // namespace

TEST_F(ResultsPanelTest, ThePanelShowsEachValueRoundedAndBlanksWhatRoundsToZero)
{
    struct Case {
        Values values;
        Captions captions;
    };
    // The angle gets a degree sign and the zoom two decimals; the others use one. Anything that
    // rounds to 0 at its precision is blank, so a zoom of 0.004 and 0.04 elsewhere show nothing.
    // 0.15f is stored a little above 0.15, so it gives 0.2.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {"", "", "", "", ""}},
        {{73.7398f, 2.5f, 1234567.8f, 0.125f, 1}, {"73.7°", "2.5", "1234568", "0.1", "1"}},
        {{0.04f, 0.04f, 0.04f, 0.04f, 0.004f}, {"", "", "", "", ""}}, // not zero, yet blank
        {{89.96f, 2.25f, 2.35f, 12.34f, 0.25f}, {"90°", "2.2", "2.3", "12.3", "0.25"}},
        {{0.05f, 0.05f, 0.15f, 1, 1.75f}, {"0.1°", "0.1", "0.2", "1", "1.75"}},
        {{180, 1e7f, 0, 0, 3.5f}, {"180°", "1E+07", "", "", "3.5"}},
    };
    for (const Case& c : cases) {
        // The distance caption identifies the failing case in the trace.
        SCOPED_TRACE(c.captions.distance);
        Refresh(m, c.values);
        ExpectCaptions(ui, c.captions);
    }
}

TEST_F(ResultsPanelTest, ThePanelPaintsTheSwatchFromTheColourDialog)
{
    // The swatch follows the colour held by the colour dialog.
    ui.CommonDialog1.colour = platform::Rgb(0, 128, 255);
    m.UpdateResultsPanel();
    EXPECT_EQ(ui.lblCurrentColor.back, platform::Rgb(0, 128, 255));
}

TEST_F(ResultsPanelTest, ClearingBlanksTheFiveValueLabelsButNoValue)
{
    Refresh(m, {45, 3, 4, 5, 2});
    m.ClearResultsPanel();
    ExpectCaptions(ui, {"", "", "", "", ""});
    EXPECT_EQ(m.State.LastAngle, 45.0f);
    EXPECT_EQ(m.State.Sums.Area, 4.0f);
}

TEST_F(ResultsPanelTest, ADecimalCommaLocaleWritesAndBlanksInItsOwnForm)
{
    // The engine asks the locale at each use, and nothing has been written yet.
    ui.Locale = fake::FixedLocale(",", ".");
    // Under the comma locale 2.25 is written "2,2", and 0.04 still blanks.
    Refresh(m, {0, 0.04f, 2.25f, 0, 0.5f});
    ExpectCaptions(ui, {"", "", "2,2", "", "0,5"});

    // 25 units over 500 pixels give 0.05 per pixel. The depth "5,0" then reads as 5, and the
    // 2.5-unit segment gives the square root of 2.5² + 5² = 31.25, about 5.59, written with a
    // comma.
    Calibrate(0, 0, 300, 400, "25");
    ui.MsgBox.answers.push_back(platform::MessageBox::Ok);
    m.Command4_Click();
    Press(0, 0);
    ui.InputBox.answers.push_back("5,0");
    Press(30, 40);
    EXPECT_EQ(LastMessage().prompt, "The distance is: 5,59");
}
