#include "document/Program.h"

#include "document/MainWindowInitialiser.h"
#include "platform/Failure.h"

namespace document {

namespace {

constexpr const char* kExportTitle = "Export Results";

// The folder part of a path, "" when it has none.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

Program::Program(platform::MainWindowControls& controls, ProgramEvents* events, std::function<std::time_t()> clock)
    : recordingSurface(controls.Picture2), recordingControls(WithSurface(controls, recordingSurface)),
      Module(recordingControls), View(Module, recordingControls), Document(Module, View, recordingControls),
      Output(Module, View, Document, recordingControls), Views(Module, View, recordingControls),
      Gestures(Module, View, Views), Log(std::move(clock)), Annotate(Module, recordingControls, controls.Picture2),
      ScalePrint(Module, Document, recordingControls, [this] { return PictureName(); }), ui(recordingControls)
{
    recordingSurface.KeepInto(Annotate.Kept);
    Document.Drawings = &Annotate;
    Gestures.TakePress = [this](int button, float x, float y) { return Annotate.TakePress(button, x, y); };
    if (events)
        Module.InstructionChanged = [events](const std::string& text) { events->InstructionChanged(text); };
    Module.MeasurementReported = [this](const measure::Measurement& m) {
        if (PictureName() != pictureNameSource || !pictureName) {
            pictureNameSource = PictureName();
            pictureName = std::make_shared<const std::string>(pictureNameSource);
        }
        Log.Add(m, pictureName);
        Annotate.MeasurementReported(m);
    };
}

void Program::InitialiseMainWindow() { document::InitialiseMainWindow(Module, View, Document, ui); }

std::string Program::PictureName() const
{
    const std::string& path = Document.CurrentPicture.FileName;
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Program::mnuExportResults_Click()
{
    std::string start = ui.Settings.Value(kLastExportFolderKey);
    if (start.empty())
        start = FolderOf(Document.CurrentPicture.FileName);
    start += start.empty() || start.back() == '/' ? "results.csv" : "/results.csv";
    const auto path = ui.SaveDialog.AskSaveFileName(kExportTitle, "CSV files (*.csv)|*.csv", start);
    if (!path || path->empty())
        return;
    try {
        ui.Files.WriteFile(*path, Log.Csv());
    } catch (const platform::Failure& failure) {
        ui.MsgBox.Show("The results could not be exported to " + *path + ": " + failure.what(), kExportTitle,
                       platform::MessageBox::Buttons::Ok);
        return;
    }
    ui.Settings.SetValue(kLastExportFolderKey, FolderOf(*path));
    Module.SetInstruction(*path + " saved");
}

void Program::mnuClearResults_Click()
{
    if (ui.MsgBox.Show("Remove every row from the results log?", "Clear Results",
                       platform::MessageBox::Buttons::OkCancel)
        == platform::MessageBox::Ok)
        Log.Clear();
}

} // namespace document
