#pragma once
// MeasureModule: the measurement state and the handlers that drive it. A toolbar click
// chooses a tool by setting ToolMode; each press on Picture2 is dispatched on that code,
// stores its point, draws what the point completes and advances the code. The press that
// completes a measurement moves the code to a passing value before it draws, asks or
// computes anything, and to 0 only when it succeeds, so a modal question can never meet
// a half-finished step.
//
// The implementation is split by topic: ToolSelection.cpp, Dispatch.cpp,
// StraightLineTools.cpp, LineStyle.cpp, ResultsPanel.cpp.

#include "measure/MeasurementState.h"
#include "platform/MainWindowControls.h"

#include <functional>
#include <string>

namespace measure {

struct Point {
    std::int16_t x = 0, y = 0;
};

class MeasureModule {
public:
    explicit MeasureModule(platform::MainWindowControls& controls);

    MeasurementState State;
    // Called whenever InstructionText changes; the window may show it.
    std::function<void(const std::string&)> InstructionChanged;
    // A left or right press in the full-screen view: the view puts the normal view back.
    std::function<void()> RestoreNormalView;

    // The main window's initialisation of the measurement state: start values, the
    // scale-dependent tools disabled.
    void InitialiseMainWindow();

    // Tool selection (toolbar Click events).
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();

    // Mouse-down of Picture2 with the left or right button (platform::MouseButton);
    // position in surface pixels. The middle button's press belongs to the viewport.
    void Picture2_MouseDown(int button, int shift, float x, float y);

    // The rubber band, in the move event of Picture2 after the pan: from the anchor to
    // the pointer, inverted, while the tool waits for a further point.
    void RubberBand(float x, float y);
    static bool IsBandState(std::int16_t code);

    // Line style: the width box and the colour button.
    void cboLineWidth_Click();
    void cboLineWidth_Change();
    void cboLineWidth_GotFocus();
    void cmdColour_Click();
    // Width 3, black, results labels blank.
    void ResetLineStyleAndResults();

    // Shared steps of the tools.
    void BeginSegment(Point p);
    void DrawSegment();
    void InvertSegment();
    double SegmentPixelLength() const;

    // Results panel.
    void UpdateResultsPanel();
    void ClearResultsPanel();

    // Keeps the scale true after a change of ZoomFactor.
    void ApplyZoomRelation();

    // Enables or disables the four tools that need a scale, in toolbar order.
    void SetScaleToolsEnabled(bool enabled);

    void SetInstruction(std::string text);

private:
    void ChooseTool(std::int16_t code);
    // The second press of a two-point tool: default pointer, the point stored, the
    // passing code, the segment drawn.
    void FixSecondPoint(Point p);
    void EndConstructionLine(Point p);
    void EndScale(Point p);
    void End2DDistance(Point p);
    void End3DDistance(Point p);
    // Shows "The distance is: ..." and refreshes the panel; refuses a result too large
    // for a 32-bit float instead of showing an infinity.
    bool ReportDistance(double distance, const char* title);

    platform::MainWindowControls& ui;
};

} // namespace measure
