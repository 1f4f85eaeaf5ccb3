#pragma once
// The main window's controls as the engine and the document reach them, named like the
// controls. The real window fills this aggregate with Qt adapters, tests with fakes, both
// with designated initialisers, so that two controls of one type cannot change places.

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/DrawingSurface.h"
#include "platform/Locale.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <array>

namespace platform {

struct MainWindowControls {
    platform::Window& frmMain;
    Panel& Picture1; // the viewport that clips the surface
    platform::DrawingSurface& Picture2;
    ScrollBar& VScroll1;
    ScrollBar& HScroll1;
    Placeable& txtCover; // hides the corner between the bars

    CommandButton& Command1; // construction line
    CommandButton& Command2; // angle
    CommandButton& Command3; // scale
    CommandButton& Command4; // distance, 2D or 3D
    CommandButton& Command6; // running length
    CommandButton& Command7; // area
    CommandButton& Command8; // hydraulic radius
    CommandButton& cmdColour;
    ComboBox& cboLineWidth;

    Label& lblLastAngle;
    Label& lblLastDistance;
    Label& lblLastSurface;
    Label& lblLastHR;
    Label& lblCurrentZoom;
    Label& lblCurrentColor;

    MenuItem& mnuView;
    MenuItem& mnuMaximize;
    MenuItem& mnuFullScreen;
    MenuItem& mnuZoom;
    // The twelve zoom items in menu order, 25% to 400%.
    std::array<MenuItem*, 12> mnuZoomItems;

    platform::CommonDialog& CommonDialog1;
    platform::MessageBox& MsgBox;
    platform::InputBox& InputBox;
    platform::Locale& Locale;
    PictureLoader& Loader;
    platform::Clipboard& Clipboard;

    Placeable& Picture3; // the toolbar strip
    TextBox& txtComment;
    MenuItem& mnuFile;
    MenuItem& mnuEdit;
    MenuItem& mnuHelp;
    MenuItem& mnuMeasure;   // hides and comes back with the other menus
    MenuItem& mnuUndoPoint; // enabled while a point can be taken back
    MenuItem& mnuAbandon;   // enabled while a measurement is under way
    PictureSaver& Saver;
    platform::Printer& Printer;
    platform::Process& Process;

    // What the additions beyond the window's own controls need.
    platform::Settings& Settings;
    platform::SaveFileDialog& SaveDialog;
    platform::FileWriter& Files;
    platform::ScaledPrinter& ScaledPrinter;
};

} // namespace platform
