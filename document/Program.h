#pragma once
// The program's logic in one place, with no Qt: the engine, the picture document and its
// view, the View menu's views, the output commands, the owner of the surface's gestures
// and the results log, built and wired once. The real window, the tests' fixture and the
// benchmarks all build this one object over their controls, and route their events to its
// parts; what the window must show in answer reaches it through ProgramEvents.

#include "document/PictureDocument.h"
#include "document/PictureOutput.h"
#include "document/SurfaceGestures.h"
#include "document/Viewport.h"
#include "document/WindowViews.h"
#include "measure/MeasureModule.h"
#include "measure/ResultsLog.h"
#include "platform/MainWindowControls.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace document {

class ProgramEvents {
public:
    virtual ~ProgramEvents() = default;
    // The status line's text changed.
    virtual void InstructionChanged(const std::string& text) = 0;
};

// The keys under which the results log's commands remember their choices.
inline constexpr const char* kLastExportFolderKey = "Results/LastExportFolder";

class Program {
public:
    // events: may be null (nothing to tell). clock: the results log's, the real clock
    // unless given.
    explicit Program(platform::MainWindowControls& controls, ProgramEvents* events = nullptr,
                     std::function<std::time_t()> clock = nullptr);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The main window's initialisation: every start value and start step.
    void InitialiseMainWindow();

    // The Measure menu.
    void mnuExportResults_Click();
    void mnuClearResults_Click();

    // The wheel over the viewport, at (x, y) in surface pixels; shift as the mouse
    // events give it (1 Shift, 2 Ctrl). Ctrl zooms one item a notch about the pointer,
    // Shift moves the view sideways, the wheel alone up and down.
    void Picture1_Wheel(int angleX, int angleY, int pixelX, int pixelY, int shift, float x, float y);
    // Ctrl+Plus and Ctrl+Minus: one zoom item about the viewport's centre.
    void ZoomInKey();
    void ZoomOutKey();

    // The name the log gives the current picture: its file name without the folder, or
    // "Pasted file".
    std::string PictureName() const;

    measure::MeasureModule Module;
    Viewport View;
    PictureDocument Document;
    PictureOutput Output;
    WindowViews Views;
    SurfaceGestures Gestures;
    measure::ResultsLog Log;

private:
    void ZoomKey(int steps);

    platform::MainWindowControls& ui;
    // The name shared by every row of one picture.
    std::shared_ptr<const std::string> pictureName;
    std::string pictureNameSource;
    int zoomWheelRest = 0; // a touchpad's eighths of a degree short of a notch
};

} // namespace document
