#pragma once
// MeasureModule: the measurement state and the handlers that drive it. A toolbar click
// chooses a tool by setting ToolMode; each press on Picture2 is dispatched on that code,
// stores its point, draws what the point completes and advances the code. The press that
// completes a measurement moves the code to a passing value before it draws, asks or
// computes anything, and to 0 only when it succeeds, so a modal question can never meet
// a half-finished step.
//
// The codes themselves are named in ToolCodes.h. The implementation is split by topic:
// ToolSelection.cpp, Dispatch.cpp, StraightLineTools.cpp, AngleTool.cpp, PolylineTools.cpp,
// LineStyle.cpp, ResultsPanel.cpp.

#include "measure/Measurement.h"
#include "measure/MeasurementState.h"
#include "platform/MainWindowControls.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace measure {

struct Point {
    std::int16_t x = 0, y = 0;
};

// The length in surface pixels from one point to another: whole-pixel differences,
// then squares, sum and root in 64-bit.
double PixelDistance(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1);

// The angle in radians whose cosine is x: -x*x+1 in 32-bit, as the cosine is held, the
// rest in 64-bit. Nothing when x is 1 or -1 (a division by zero) or beyond them (the
// root of a negative number).
std::optional<double> ArcCos(float x);

// A press that a tool takes: its point, and the position the point was rounded from.
struct Press {
    Point p;
    float x = 0, y = 0;
};

class MeasureModule {
public:
    explicit MeasureModule(platform::MainWindowControls& controls);

    MeasurementState State;
    // Called whenever InstructionText changes; the window may show it.
    std::function<void(const std::string&)> InstructionChanged;
    // A left or right press in the full-screen view: the view puts the normal view back.
    std::function<void()> RestoreNormalView;
    // Every accepted scale and every result shown, in the order they happen.
    std::function<void(const Measurement&)> MeasurementReported;

    // The measurement state's share of the main window's initialisation
    // (document::InitialiseMainWindow): start values, line width 1, the scale-dependent
    // tools disabled.
    void InitialiseMeasurementState();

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

    // Line style: the width box and the colour button.
    void cboLineWidth_Click();
    void cboLineWidth_Change();
    void cboLineWidth_GotFocus();
    void cmdColour_Click();
    // Width 3, black, results labels blank.
    void ResetLineStyleAndResults();

    // Shared steps of the tools.
    void BeginSegment(const Press& press);
    void DrawSegment();
    void InvertSegment();
    double SegmentPixelLength() const;

    // Results panel.
    void UpdateResultsPanel();
    void ClearResultsPanel();

    // Keeps the scale true after a change of ZoomFactor; a scale that cannot be carried
    // to the new factor is refused and the measuring tools wait for a new one.
    void ApplyZoomRelation();

    // Enables or disables the four tools that need a scale, in toolbar order.
    void SetScaleToolsEnabled(bool enabled);

    void SetInstruction(std::string text);

    // The points of the measurement under way, in the order they were fixed.
    const std::vector<MeasuredPoint>& PointsUnderWay() const { return pointsUnderWay; }

private:
    // What a left or right press does in a code: one of the tools' steps, or nothing.
    using Step = void (MeasureModule::*)(const Press&);
    static Step StepFor(std::int16_t code, bool rightButton);
    // The press position as a point; a position beyond 16 bits is refused with a message.
    std::optional<Press> PressAt(float x, float y);

    void ChooseTool(std::int16_t code);
    // The second press of a two-point tool: default pointer, the point stored, the
    // passing code, the segment drawn.
    void FixSecondPoint(Point p);
    void EndConstructionLine(const Press& press);
    void EndScale(const Press& press);
    void End2DDistance(const Press& press);
    void End3DDistance(const Press& press);
    void FixAngleVertex(const Press& press);
    void EndAngle(const Press& press);
    // A left or right press in the full-screen view, wherever it falls.
    void RestoreFromFullScreen(const Press& press);

    // The polyline tools: a curve's points and its finishing right press; an outline's
    // first point, further points and closing right press.
    void AddCurvePoint(const Press& press);
    void FinishCurve(const Press& press);
    void BeginOutline(const Press& press);
    void AddOutlineVertex(const Press& press);
    void CloseAreaOutline(const Press& press);
    void CloseHydraulicRadiusOutline(const Press& press);
    // The steps a curve and an outline share for a further point; false when the point
    // is refused (the range is full, or the running length would not fit a float).
    bool AddPolylinePoint(const Press& press, bool rangeFull, const char* fullMessage);
    // The steps a curve and an outline share for the finishing right press.
    void EndPolyline(const Press& press);
    void DrawClosingEdge();
    // The closing terms of the shoelace sums and the area; false, with a message, when
    // the area does not fit a 32-bit float.
    bool CloseSumsAndComputeArea(const char* title);
    // Shows "The distance is: ..." and refreshes the panel; refuses a result too large
    // for a 32-bit float instead of showing an infinity.
    bool ReportDistance(double distance, MeasurementKind kind);
    // The one way out for a result: the record completed with the points, the zoom and
    // the scale, handed to the log, shown in its message box and mirrored in the panel
    // (a scale has neither box nor panel).
    void Report(Measurement m);
    // Keeps a fixed point of the measurement under way; the first point starts it anew.
    void KeepPoint(Point p, bool first = false);

    platform::MainWindowControls& ui;
    std::vector<MeasuredPoint> pointsUnderWay;
};

} // namespace measure
