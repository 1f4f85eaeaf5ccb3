/*
 * Builds the engine and every part over it in member order, wires the engine's callbacks, and
 * handles the results-log commands, the wheel and the zoom keys. Each measurement the engine
 * reports is added to the log together with a shared name for the current picture. That shared
 * string is rebuilt only when the picture's name changes. Export starts its dialog in the last
 * export folder, or else in the picture's folder, and remembers the folder after a successful
 * write.
 */
#include "document/Program.h"

#include "document/MainWindowInitialiser.h"
#include "platform/Failure.h"

#include <utility>

namespace document {

namespace {

constexpr const char* kExportTitle = "Export Results";

// The folder part of a path, "" when it has none.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    // "/a.bmp" gives "/", "pics/a.bmp" gives "pics", and "a.bmp" gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

// Members are built in their declaration order, and each takes the ones before it by reference, so
// reordering the declarations would hand out parts not yet built.
Program::Program(platform::MainWindowControls& controls, ProgramEvents* events, std::function<std::time_t()> clock)
    : Module(controls), View(Module, controls), Document(Module, View, controls),
      Output(Module, View, Document, controls), Views(Module, View, controls), Gestures(Module, View, Views),
      Log(std::move(clock)), ui(controls)
{
    // With no events the engine's InstructionChanged stays unset.
    if (events)
        Module.InstructionChanged = [events](const std::string& text) { events->InstructionChanged(text); };
    Module.MeasurementReported = [this](const measure::Measurement& m) {
        // Rows of one picture share one string; a changed name gets a new one, so rows already
        // logged keep the name they had.
        if (PictureName() != pictureNameSource || !pictureName) {
            pictureNameSource = PictureName();
            pictureName = std::make_shared<const std::string>(pictureNameSource);
        }
        Log.Add(m, pictureName);
    };
}

void Program::InitialiseMainWindow() { document::InitialiseMainWindow(Module, View, Document, ui); }

std::string Program::PictureName() const
{
    const std::string& path = Document.CurrentPicture.FileName;
    const auto slash = path.find_last_of('/');
    // A path with no slash comes back whole, so an empty file name gives "".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Program::mnuExportResults_Click()
{
    std::string start = ui.Settings.Value(kLastExportFolderKey);
    if (start.empty())
        start = FolderOf(Document.CurrentPicture.FileName);
    // "" becomes "results.csv", "/" becomes "/results.csv" and "pics" becomes "pics/results.csv".
    start += start.empty() || start.back() == '/' ? "results.csv" : "/results.csv";
    const auto path = ui.SaveDialog.AskSaveFileName(kExportTitle, "CSV files (*.csv)|*.csv", start);
    // A cancelled dialog or an empty name exports nothing.
    if (!path || path->empty())
        return;
    try {
        ui.Files.WriteFile(*path, Log.Csv());
    } catch (const platform::Failure& failure) {
        ui.MsgBox.Show("The results could not be exported to " + *path + ": " + failure.what(), kExportTitle,
                       platform::MessageBox::Buttons::Ok);
        return;
    }
    // Only a write that succeeded moves the remembered folder.
    ui.Settings.SetValue(kLastExportFolderKey, FolderOf(*path));
    Module.SetInstruction(*path + " saved");
}

void Program::Picture1_Wheel(int angleX, int angleY, int pixelX, int pixelY, int shift, float x, float y)
{
    constexpr int kShift = 1, kCtrl = 2, kNotch = 120;
    // The full-screen view shows the picture alone and still until a press ends it.
    if (Module.State.ToolMode == measure::Code::FullScreen)
        return;
    if (shift & kCtrl) {
        // Small touchpad steps add up: three turns of 40 make 120, one notch with nothing left;
        // -130 gives -1 notch and leaves -10, since the division truncates toward zero.
        zoomWheelRest += angleY;
        const int notches = zoomWheelRest / kNotch;
        zoomWheelRest -= notches * kNotch;
        if (notches != 0)
            Document.ZoomStep(notches, ZoomAnchor{x, y, Module.State.ZoomFactor});
        return;
    }
    // Shift turns the wheel sideways where the mouse has no wheel of its own for it.
    if ((shift & kShift) && angleX == 0 && pixelX == 0) {
        std::swap(angleX, angleY);
        std::swap(pixelX, pixelY);
    }
    View.Wheel(angleX, angleY, pixelX, pixelY);
}

void Program::ZoomInKey() { ZoomKey(1); }

void Program::ZoomOutKey() { ZoomKey(-1); }

void Program::ZoomKey(int steps)
{
    // Full-screen ignores the zoom keys as it ignores the wheel.
    if (Module.State.ToolMode != measure::Code::FullScreen)
        Document.ZoomStep(steps, ZoomAnchor{View.CentreX(), View.CentreY(), Module.State.ZoomFactor});
}

void Program::mnuClearResults_Click()
{
    // The log is cleared only on Ok.
    if (ui.MsgBox.Show("Remove every row from the results log?", "Clear Results",
                       platform::MessageBox::Buttons::OkCancel)
        == platform::MessageBox::Ok)
        Log.Clear();
}

} // namespace document
