// The toolbar's tool buttons: each chooses a tool by setting ToolMode. None of them
// touches the registers, the sums or the drawing, so choosing a tool abandons a
// measurement in progress and leaves its lines (and any band) on the surface.

#include "measure/MeasureModule.h"

namespace measure {

// Sets up the module's measuring state and handles the toolbar's tool buttons. Each button writes
// its instruction through SetInstruction, which also tells the InstructionChanged listener.
// ChooseTool then sets ToolMode to the tool's start code, shows the question-arrow pointer and
// refreshes the measure commands. The three polyline buttons also reset LastDistance after
// choosing. Command4 asks whether the points lie on one depth plane and picks the 2D or 3D
// distance from the answer.
MeasureModule::MeasureModule(platform::MainWindowControls& controls) : ui(controls) {}

void MeasureModule::InitialiseMeasurementState()
{
    State.ToolMode = Code::Idle;
    State.LogoFrame = 0;
    State.LineColour = 0;
    // 1 keeps ApplyZoomRelation's divisor-free product finite before any scale is set.
    State.ZoomAtScale = 1;
    ui.Picture2.SetDrawWidth(1);
    // The 2D/3D distance and the three polyline buttons stay disabled until EndScale accepts a
    // scale.
    SetScaleToolsEnabled(false);
    SetInstruction("File-Load or Edit-Paste a picture into application");
}

void MeasureModule::SetScaleToolsEnabled(bool enabled)
{
    ui.Command4.SetEnabled(enabled);
    ui.Command6.SetEnabled(enabled);
    ui.Command7.SetEnabled(enabled);
    ui.Command8.SetEnabled(enabled);
}

void MeasureModule::SetInstruction(std::string text)
{
    State.InstructionText = std::move(text);
    if (InstructionChanged)
        InstructionChanged(State.InstructionText);
}

void MeasureModule::ChooseTool(std::int16_t code)
{
    State.ToolMode = code;
    ui.Picture2.SetPointer(platform::PointerShape::ArrowQuestion);
    RefreshMeasureCommands();
}

void MeasureModule::Command1_Click()
{
    SetInstruction("Click two points to create a straight line");
    ChooseTool(Code::ConstructionLine);
}

void MeasureModule::Command2_Click()
{
    SetInstruction("Click three points to create an angle");
    ChooseTool(Code::Angle);
}

void MeasureModule::Command3_Click()
{
    SetInstruction("Click the begin and end points of the known distance, they must be on the same plane");
    ChooseTool(Code::Scale);
}

void MeasureModule::Command4_Click()
{
    SetInstruction("OK - The two points are on different planes                  "
                   "Cancel - Both points are on the same plane");
    const int answer = ui.MsgBox.Show("Press OK if the points are on different depth planes",
                                      "OK - 3D          Cancel - 2D", platform::MessageBox::Buttons::OkCancel);
    // Any answer other than Cancel or Ok leaves ToolMode unchanged, but the pointer and commands
    // are still refreshed below.
    if (answer == platform::MessageBox::Cancel) {
        SetInstruction("Click the begin and end points of the unknown distance");
        State.ToolMode = Code::Distance2D;
    } else if (answer == platform::MessageBox::Ok) {
        SetInstruction("Click the begin and end points on the different depth planes");
        State.ToolMode = Code::Distance3D;
    }
    ui.Picture2.SetPointer(platform::PointerShape::ArrowQuestion);
    RefreshMeasureCommands();
}

void MeasureModule::Command6_Click()
{
    SetInstruction("Follow curve by clicking with the left mouse button");
    ChooseTool(Code::RunningLength);
    // AddPolylinePoint adds each segment to LastDistance, so the running length must start from 0.
    State.LastDistance = 0;
}

void MeasureModule::Command7_Click()
{
    SetInstruction("Follow the outline by clicking with the left mouse button");
    ChooseTool(Code::Area);
    State.LastDistance = 0;
}

void MeasureModule::Command8_Click()
{
    SetInstruction("Follow curve by clicking with the left mouse button");
    ChooseTool(Code::HydraulicRadius);
    State.LastDistance = 0;
}

} // namespace measure
