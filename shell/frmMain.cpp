/*
 * Builds the main measuring window and hands it to the document layer. The constructor creates the
 * widgets in a fixed order: a toolbar strip (picture3_) holding the logo frames, tool buttons,
 * line-width box, comment box and results labels; a viewport (picture1_) around the drawing
 * surface (picture2_) with its scroll bars; then the menus. Platform then wraps each widget in an
 * adapter and gathers them into one MainWindowControls for document::Program, while Events routes
 * instruction text to the status line. ConnectEvents routes Qt signals into the Program's parts,
 * and eventFilter adds wheel, loupe, focus and tooltip handling. Dock layout, log visibility and
 * the loupe setting persist through QtSettings between runs.
 */
#include "shell/frmMain.h"

#include "document/MainWindowInitialiser.h"
#include "platform/qt/BitmapSaver.h"
#include "platform/qt/ControlAdapters.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/Loupe.h"
#include "platform/qt/PictureLoader.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFileWriter.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtProcess.h"
#include "platform/qt/QtScaledPrinter.h"
#include "platform/qt/QtSettings.h"
#include "shell/LogoFrame.h"
#include "shell/ResultsWindow.h"
#include "shell/ToolIcons.h"
#include "shell/Twips.h"
#include "shell/frmDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>

using platform::qt::ButtonAdapter;
using platform::qt::ComboBoxAdapter;
using platform::qt::LabelAdapter;
using platform::qt::MenuItemAdapter;
using platform::qt::PanelAdapter;
using platform::qt::PlaceableAdapter;
using platform::qt::ScrollBarAdapter;

namespace {

// Height in pixels that LayoutToolbar gives the toolbar strip across the full client width; like
// the other figures in this file, it uses 15 twips per pixel (975 / 15 = 65).
constexpr int kToolbarHeight = 65; // 975 twips

// The focus coming back when a dialog or a popup closes, or when the window is activated
// again, is no change the user made: the box had the focus all along.
bool IsUsersFocusChange(const QEvent& event)
{
    // The cast holds only for focus events: the one caller checks for QEvent::FocusIn before
    // calling this.
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Regular weight unless asked otherwise; the toolbar labels use 7.5 points bold, the results panel
// 6.75 points regular.
QFont ArialFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The tool buttons: place in twips, and the tooltip at start and the one every mouse
// move over the button puts in place.
struct ToolButtonDesign {
    // Becomes the button's objectName, which names it to the document layer and in lookups by
    // name.
    const char* name;
    shell::ToolIcon icon;
    // Only the x position varies: ToolButton gives every button the same top, width and height
    // (40, 550, 540 twips).
    int left;
    const char* firstTip;
    // Kept on the button as the dynamic property "moveToolTip"; ToolButton_MouseMove copies it
    // into the tooltip.
    const char* moveTip;
};

// The order must match the member pointers in BuildToolbar: entry i is stored through buttons[i],
// and that loop runs over this table's length, so the two lists need equal length. There is no
// Command5.
const ToolButtonDesign kToolButtons[] = {
    {"Command1", shell::ToolIcon::ConstructionLine, 1560, "Draw a construction line",
     "Build a construction line that can be used as a guideline"},
    {"Command2", shell::ToolIcon::Angle, 2110, "Measure an angle", "Click three points to measure an angle"},
    {"Command3", shell::ToolIcon::Scale, 3000, "Scale any known distance on the picture",
     "Click the two points of any known distance to define a scale"},
    {"Command4", shell::ToolIcon::Distance, 3792, "Measure the distance between two planes with a known offset",
     "Measure a single line (2D or 3D)"},
    {"Command6", shell::ToolIcon::RunningLength, 4344,
     "Measure the Cumulative Distance from a picture (SHIFT for multiple points and RIGHT MOUSE CLICK to end "
     "polyline)",
     "Determining the cumulative length of a 2D-curve"},
    {"Command7", shell::ToolIcon::Area, 4896,
     "Measure the Surface Area from a picture (SHIFT for multiple points and RIGHT MOUSE CLICK to end polyline)",
     "Measure a closed surface (any shape)"},
    {"Command8", shell::ToolIcon::HydraulicRadius, 5436,
     "Measure the Hydraulic Radius from a picture (SHIFT for multiple points and RIGHT MOUSE CLICK to end "
     "polyline)",
     "Simultaneously calculate the surface, perimeter and hydraulic radius of a closed surface"},
    {"cmdColour", shell::ToolIcon::Colour, 6720, "Select the line colour from a palette", "Select a strLineColor"},
};

// Makes one tool button on the toolbar strip; the caller stores it and installs the window's event
// filter on it.
QPushButton* ToolButton(QWidget* parent, const ToolButtonDesign& design)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(design.name));
    button->setGeometry(shell::TwipsRect(design.left, 40, 550, 540));
    button->setIcon(shell::MakeToolIcon(design.icon));
    button->setIconSize(QSize(32, 32));
    // A screen reader names the button by what it does, and reads its current tooltip
    // as the description, which the window keeps in step with the tooltip.
    button->setAccessibleName(QString::fromUtf8(design.firstTip));
    button->setToolTip(QString::fromUtf8(design.firstTip));
    button->setAccessibleDescription(button->toolTip());
    // Read back by ToolButton_MouseMove, so the second tooltip needs no lookup in the table.
    button->setProperty("moveToolTip", QString::fromUtf8(design.moveTip));
    button->setMouseTracking(true); // moves without a button held reach it too
    // Tab can reach the button, but a click does not take the focus, so clicking a tool leaves the
    // keyboard where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A results-panel label, placed in twips; a value label is blue and tells a screen
// reader which value it reads out.
QLabel* PanelLabel(QWidget* parent, const char* name, const QString& text, QRect twips, const char* valueName = nullptr)
{
    // The twips rectangle is converted with TwipsRect; captions pass no valueName and keep the
    // default colour.
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(shell::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    label->setFont(ArialFont(6.75));
    // The rows overlap (180 twips apart, 252 high): centred, a text would sink towards
    // the row below, and the zoom onto the colour swatch.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Only value labels get this; a screen reader then reports which result the otherwise unnamed
    // number belongs to.
    if (valueName) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label->setPalette(palette);
        label->setAccessibleDescription(QString::fromLatin1(valueName));
    }
    return label;
}

} // namespace

// Members are built in declaration order, and that order matters: loader comes before clipboard,
// which takes it; ownProcess, ownPrinter and ownScaledPrinter each come before the reference that
// may bind to them; controls is last because it refers to nearly every other member. When the
// caller passes a non-null Process, Printer or ScaledPrinter, the reference binds to it and the
// matching own object goes unused. Every widget pointer is read from the window, and picture2_ is
// dereferenced, so all widgets must exist before this is built.
struct frmMain::Platform {
    // clang-format off
    Platform(frmMain& w, platform::Process* injectedProcess, platform::Printer* injectedPrinter,
             platform::ScaledPrinter* injectedScaledPrinter)
        : window(&w), picture1(w.picture1_), vScroll1(w.vScroll1_), hScroll1(w.hScroll1_), txtCover(w.txtCover_),
          command1(w.command1_), command2(w.command2_), command3(w.command3_), command4(w.command4_),
          command6(w.command6_), command7(w.command7_), command8(w.command8_), cmdColour(w.cmdColour_),
          cboLineWidth(w.cboLineWidth_), lblLastAngle(w.lblLastAngle_), lblLastDistance(w.lblLastDistance_),
          lblLastSurface(w.lblLastSurface_), lblLastHR(w.lblLastHR_), lblCurrentZoom(w.lblCurrentZoom_),
          lblCurrentColor(w.lblCurrentColor_), mnuView(w.mnuView_), mnuMaximize(w.mnuMaximize_),
          mnuFullScreen(w.mnuFullScreen_), mnuZoom(w.mnuZoom_),
          zoomItems{MenuItemAdapter(w.zoomItems_[0]), MenuItemAdapter(w.zoomItems_[1]),
                    MenuItemAdapter(w.zoomItems_[2]), MenuItemAdapter(w.zoomItems_[3]),
                    MenuItemAdapter(w.zoomItems_[4]), MenuItemAdapter(w.zoomItems_[5]),
                    MenuItemAdapter(w.zoomItems_[6]), MenuItemAdapter(w.zoomItems_[7]),
                    MenuItemAdapter(w.zoomItems_[8]), MenuItemAdapter(w.zoomItems_[9]),
                    MenuItemAdapter(w.zoomItems_[10]), MenuItemAdapter(w.zoomItems_[11])},
          commonDialog(&w), messageBox(&w), inputBox(&w), clipboard(loader), ownProcess(&w),
          process(injectedProcess ? *injectedProcess : ownProcess),
          printer(injectedPrinter ? *injectedPrinter : ownPrinter), picture3(w.picture3_), txtComment(w.txtComment_),
          mnuFile(w.mnuFile_), mnuEdit(w.mnuEdit_), mnuHelp(w.mnuHelp_),
          mnuMeasure(w.mnuMeasure_), mnuUndoPoint(w.mnuUndoPoint_), mnuAbandon(w.mnuAbandon_), saveDialog(&w),
          ownScaledPrinter(&w), scaledPrinter(injectedScaledPrinter ? *injectedScaledPrinter : ownScaledPrinter),
          controls{
              .frmMain = window,
              .Picture1 = picture1,
              .Picture2 = *w.picture2_,
              .VScroll1 = vScroll1,
              .HScroll1 = hScroll1,
              .txtCover = txtCover,
              .Command1 = command1,
              .Command2 = command2,
              .Command3 = command3,
              .Command4 = command4,
              .Command6 = command6,
              .Command7 = command7,
              .Command8 = command8,
              .cmdColour = cmdColour,
              .cboLineWidth = cboLineWidth,
              .lblLastAngle = lblLastAngle,
              .lblLastDistance = lblLastDistance,
              .lblLastSurface = lblLastSurface,
              .lblLastHR = lblLastHR,
              .lblCurrentZoom = lblCurrentZoom,
              .lblCurrentColor = lblCurrentColor,
              .mnuView = mnuView,
              .mnuMaximize = mnuMaximize,
              .mnuFullScreen = mnuFullScreen,
              .mnuZoom = mnuZoom,
              .mnuZoomItems = {&zoomItems[0], &zoomItems[1], &zoomItems[2], &zoomItems[3], &zoomItems[4],
                               &zoomItems[5], &zoomItems[6], &zoomItems[7], &zoomItems[8], &zoomItems[9],
                               &zoomItems[10], &zoomItems[11]},
              .CommonDialog1 = commonDialog,
              .MsgBox = messageBox,
              .InputBox = inputBox,
              .Locale = locale,
              .Loader = loader,
              .Clipboard = clipboard,
              .Picture3 = picture3,
              .txtComment = txtComment,
              .mnuFile = mnuFile,
              .mnuEdit = mnuEdit,
              .mnuHelp = mnuHelp,
              .mnuMeasure = mnuMeasure,
              .mnuUndoPoint = mnuUndoPoint,
              .mnuAbandon = mnuAbandon,
              .Saver = saver,
              .Printer = printer,
              .Process = process,
              .Settings = settings,
              .SaveDialog = saveDialog,
              .Files = files,
              .ScaledPrinter = scaledPrinter,
          }
    {
    }
    // clang-format on

    platform::qt::WindowAdapter window;
    PanelAdapter picture1;
    ScrollBarAdapter vScroll1, hScroll1;
    PlaceableAdapter txtCover;
    ButtonAdapter command1, command2, command3, command4, command6, command7, command8, cmdColour;
    ComboBoxAdapter cboLineWidth;
    LabelAdapter lblLastAngle, lblLastDistance, lblLastSurface, lblLastHR, lblCurrentZoom, lblCurrentColor;
    MenuItemAdapter mnuView, mnuMaximize, mnuFullScreen, mnuZoom;
    // Twelve entries, matching zoomItems_ and the twelve captions in BuildMenus;
    // controls.mnuZoomItems points into this array, so it must not be moved or resized.
    std::array<MenuItemAdapter, 12> zoomItems;
    platform::qt::QtCommonDialog commonDialog;
    platform::qt::QtMessageBox messageBox;
    platform::qt::QtInputBox inputBox;
    platform::qt::QtLocale locale;
    platform::qt::QtPictureLoader loader;
    platform::qt::QtClipboard clipboard;
    platform::qt::QtProcess ownProcess;
    // Either the caller's process object or ownProcess; the window's exit and close paths always
    // go through this reference.
    platform::Process& process;
    platform::qt::QtPrinter ownPrinter;
    platform::Printer& printer;
    PlaceableAdapter picture3;
    platform::qt::TextBoxAdapter txtComment;
    MenuItemAdapter mnuFile, mnuEdit, mnuHelp;
    platform::qt::QtPictureSaver saver;
    MenuItemAdapter mnuMeasure, mnuUndoPoint, mnuAbandon;
    platform::qt::QtSettings settings;
    platform::qt::QtSaveFileDialog saveDialog;
    platform::qt::QtFileWriter files;
    platform::qt::QtScaledPrinter ownScaledPrinter;
    platform::ScaledPrinter& scaledPrinter;
    // The single bundle the document layer sees; it holds references into this struct, so Platform
    // must outlive program_.
    platform::MainWindowControls controls;
};

// Receives instruction text from the Program and shows it in the status line; the label belongs to
// the window, not to this object.
struct frmMain::Events final : document::ProgramEvents {
    explicit Events(QLabel* statusLine) : statusLine_(statusLine) {}
    void InstructionChanged(const std::string& text) override { statusLine_->setText(QString::fromStdString(text)); }
    QLabel* statusLine_;
};

// Each Build step only creates widgets; the Program can be made only after Platform has adapters
// for all of them.
frmMain::frmMain(QWidget* splash, platform::Process* process, platform::Printer* printer,
                 platform::ScaledPrinter* scaledPrinter)
    : QMainWindow(nullptr), splash_(splash)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tessamark"));
    setWindowIcon(shell::MakeProgramIcon());
    // 11910 / 15 = 794 and 8220 / 15 = 548.
    resize(794, 548); // 11910 x 8220 twips when not maximized, centred on the screen
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Toolbar strip, viewport and scroll bars are all children of this widget, so a docked Results
    // window takes its room from them.
    client_ = new QWidget(this);
    setCentralWidget(client_);

    picture3_ = new QFrame(client_);
    picture3_->setObjectName(QStringLiteral("Picture3"));
    picture3_->setFrameShape(QFrame::Box);
    // Toolbar, results panel, viewport, then menus: all must exist before Platform below reads
    // their pointers.
    BuildToolbar();
    BuildResultsPanel();
    BuildViewport();
    BuildMenus();

    // Created before Events, which keeps this pointer.
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("lblInstruction"));
    // It names files and repeats the system's reasons: shown as written, never as markup.
    statusLine_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(statusLine_, 1);

    // After every Build step: Platform dereferences picture2_ and adapts each widget pointer.
    platform_ = std::make_unique<Platform>(*this, process, printer, scaledPrinter);
    events_ = std::make_unique<Events>(statusLine_);
    program_ = std::make_unique<document::Program>(platform_->controls, events_.get());
    // Needs program_->Log for the dock and picture2_ for the loupe, so it follows the Program's
    // creation; it also runs before ConnectEvents, whose loupe handler uses loupe_.
    BuildResultsWindow();

    // The logo runs from the window's creation to the end of the process, under message
    // boxes and in the full-screen view alike.
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    // Each one-second tick runs Timer1_Timer, which moves the logo on by one frame.
    timer1_->setInterval(1000);

    // Signals are connected before Form_Load, so the restored settings and checks set there
    // already reach their handlers.
    ConnectEvents();
    Form_Load();
    timer1_->start();
}

// The lambdas capture references to parts of program_; the connections belong to this window and
// go with it. Command3 goes through frmMain::Command3_Click because PictureDropped also starts the
// scale tool that way.
void frmMain::ConnectEvents()
{
    auto& m = program_->Module;
    auto& view = program_->View;
    auto& doc = program_->Document;
    auto& output = program_->Output;
    auto& views = program_->Views;
    auto& gestures = program_->Gestures;
    connect(command1_, &QPushButton::clicked, this, [&m] { m.Command1_Click(); });
    connect(command2_, &QPushButton::clicked, this, [&m] { m.Command2_Click(); });
    connect(command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(command4_, &QPushButton::clicked, this, [&m] { m.Command4_Click(); });
    connect(command6_, &QPushButton::clicked, this, [&m] { m.Command6_Click(); });
    connect(command7_, &QPushButton::clicked, this, [&m] { m.Command7_Click(); });
    connect(command8_, &QPushButton::clicked, this, [&m] { m.Command8_Click(); });
    connect(cmdColour_, &QPushButton::clicked, this, [&m] { m.cmdColour_Click(); });
    // A choice from the list runs the click handler; typing in the edit box runs the change
    // handler on every edit.
    connect(cboLineWidth_, &QComboBox::activated, this, [&m] { m.cboLineWidth_Click(); });
    connect(cboLineWidth_, &QComboBox::editTextChanged, this, [&m] { m.cboLineWidth_Change(); });
    // Lets eventFilter see the box gaining focus and tell the user's focus changes from returning
    // ones.
    cboLineWidth_->installEventFilter(this);

    using platform::qt::DrawingSurfaceWidget;
    // Mouse events from the drawing surface arrive in its own coordinates and go straight to the
    // gesture handling.
    connect(picture2_, &DrawingSurfaceWidget::MouseDown, this,
            [&gestures](int button, int shift, float x, float y) { gestures.Picture2_MouseDown(button, shift, x, y); });
    connect(picture2_, &DrawingSurfaceWidget::MouseMove, this,
            [this, &gestures](int buttons, int shift, float x, float y) {
                gestures.Picture2_MouseMove(buttons, shift, x, y);
                // Called after the gesture has run, so the loupe checks whether the measurement
                // waits for a press in the state that move just left.
                FollowWithLoupe(buttons, x, y);
            });
    connect(picture2_, &DrawingSurfaceWidget::MouseUp, this,
            [&gestures](int button, int shift, float x, float y) { gestures.Picture2_MouseUp(button, shift, x, y); });
    // A drop is read into a picture with the window's own loader, the same one Platform hands to
    // the document layer.
    picture2_->SetDropReader(
        [this](const QMimeData& data) { return platform::qt::PictureFromMimeData(data, platform_->loader); });
    // Queued: the paste runs from the event loop after the drop event has returned, not inside the
    // drag-and-drop handling.
    connect(picture2_, &DrawingSurfaceWidget::PictureDropped, this, &frmMain::PictureDropped, Qt::QueuedConnection);
    connect(hScroll1_, &QScrollBar::valueChanged, this, [&view] { view.HScroll1_Change(); });
    connect(vScroll1_, &QScrollBar::valueChanged, this, [&view] { view.VScroll1_Change(); });

    connect(mnuFileOpen_, &QAction::triggered, this, [&doc] { doc.mnuFileOpen_Click(); });
    connect(mnuFileClose_, &QAction::triggered, this, [&output] { output.mnuFileClose_Click(); });
    connect(mnuFileSaveAs_, &QAction::triggered, this, [&output] { output.mnuFileSaveAs_Click(); });
    connect(mnuFilePrint_, &QAction::triggered, this, [&output] { output.mnuFilePrint_Click(); });
    connect(mnuFileExit_, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
    connect(mnuEditCopy_, &QAction::triggered, this, [&output] { output.mnuEditCopy_Click(); });
    connect(mnuEditPaste_, &QAction::triggered, this, [this] { mnuEditPaste_Click(); });
    connect(mnuHelpAbout_, &QAction::triggered, this, [this] { mnuHelpAbout_Click(); });
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(mnuClear_, &QAction::triggered, this, [&output] { output.mnuClear_Click(); });
    connect(mnuMaximize_, &QAction::triggered, this, [&views] { views.mnuMaximize_Click(); });
    connect(mnuFullScreen_, &QAction::triggered, this, [&views] { views.mnuFullScreen_Click(); });
    connect(mnuExportResults_, &QAction::triggered, this, [this] { program_->mnuExportResults_Click(); });
    connect(mnuUndoPoint_, &QAction::triggered, this, [&m] { m.mnuUndoPoint_Click(); });
    connect(mnuAbandon_, &QAction::triggered, this, [&m] { m.mnuAbandon_Click(); });
    // The setting is written on every toggle, including the one RestoreWindowLayout causes; loupe_
    // already exists because BuildResultsWindow ran first.
    connect(mnuLoupe_, &QAction::toggled, this, [this](bool on) {
        platform_->settings.SetValue("Measure/Loupe", on ? "true" : "false");
        if (!on)
            loupe_->Away();
    });
    // Ctrl+Plus and Ctrl+Minus zoom about the viewport's centre; they are the window's,
    // not a menu's, so the menus keep their items.
    auto* zoomIn = new QAction(this);
    zoomIn->setObjectName(QStringLiteral("ZoomInKey"));
    // Ctrl+= is accepted too, since on common layouts the plus sign shares the equals key and
    // needs Shift.
    zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    addAction(zoomIn);
    connect(zoomIn, &QAction::triggered, this, [this] { program_->ZoomInKey(); });
    auto* zoomOut = new QAction(this);
    zoomOut->setObjectName(QStringLiteral("ZoomOutKey"));
    zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    addAction(zoomOut);
    connect(zoomOut, &QAction::triggered, this, [this] { program_->ZoomOutKey(); });
    connect(mnuClearResults_, &QAction::triggered, this, [this] { program_->mnuClearResults_Click(); });
    auto& annotate = program_->Annotate;
    // The marks are seeded from the Annotate state, and after each click they are read back from
    // it rather than taken from Qt's own toggle, so the mark always matches the setting even when
    // a click leaves it unchanged.
    mnuKeepDrawings_->setChecked(annotate.KeepDrawings());
    mnuLabelResults_->setChecked(annotate.LabelResults());
    connect(mnuKeepDrawings_, &QAction::triggered, this, [this, &annotate] {
        annotate.mnuKeepDrawings_Click();
        mnuKeepDrawings_->setChecked(annotate.KeepDrawings());
    });
    connect(mnuLabelResults_, &QAction::triggered, this, [this, &annotate] {
        annotate.mnuLabelResults_Click();
        mnuLabelResults_->setChecked(annotate.LabelResults());
    });
    connect(mnuScaleBar_, &QAction::triggered, this, [&annotate] { annotate.mnuScaleBar_Click(); });
    connect(mnuPrintToScale_, &QAction::triggered, this, [this] { program_->ScalePrint.mnuPrintToScale_Click(); });
    // Scale Bar follows the scale: looked at each time the menu opens.
    connect(qobject_cast<QMenu*>(mnuMeasure_->menu()), &QMenu::aboutToShow, this,
            [this, &annotate] { mnuScaleBar_->setEnabled(annotate.ScaleBarAvailable()); });
    // The full-screen view hides these menu actions; each change in their visibility rechecks the
    // bars and the Results window.
    for (QAction* menu : {mnuFile_, mnuEdit_, mnuView_, mnuZoom_, mnuMeasure_, mnuHelp_})
        connect(menu, &QAction::visibleChanged, this, &frmMain::ShowFurnitureWithMenus);
    // The index goes to mnuZoom_Click as it stands: 0 is 25%, 3 is 100%, 11 is 400%, following the
    // caption table.
    for (int item = 0; item < int(zoomItems_.size()); ++item)
        connect(zoomItems_[std::size_t(item)], &QAction::triggered, this, [&doc, item] { doc.mnuZoom_Click(item); });
}

// Startup after the connections exist: the toolbar gets its geometry, the Program initialises the
// window and refreshes the measure commands, then the saved layout is restored; the splash closes
// only once the main window is ready.
void frmMain::Form_Load()
{
    LayoutToolbar();
    program_->InitialiseMainWindow();
    program_->Module.RefreshMeasureCommands();
    RestoreWindowLayout();
    if (splash_)
        splash_->close();
}

void frmMain::Command3_Click() { program_->Module.Command3_Click(); }
void frmMain::mnuEditPaste_Click() { program_->Document.mnuEditPaste_Click(); }
void frmMain::PastePicture(const platform::PicturePtr& picture) { program_->Document.PastePicture(picture); }
platform::PictureLoader& frmMain::Loader() { return platform_->loader; }
platform::MessageBox& frmMain::MsgBox() { return platform_->messageBox; }

// A null picture means the drop could not be read, and failure carries the reason to the document
// layer.
void frmMain::PictureDropped(const platform::PicturePtr& picture, const QString& failure)
{
    if (!picture) {
        program_->Document.PasteUnreadable(failure.toStdString());
        return;
    }
    // PastePicture may not replace the current picture, so the scale tool starts only when the
    // current picture is the dropped one afterwards.
    program_->Document.PastePicture(picture);
    // As with a picture named on the command line: the scale of the old picture no
    // longer holds, so the scale tool is next.
    if (program_->Document.CurrentPicture.Picture == picture)
        Command3_Click();
}

// Any visible top-level menu keeps the menu bar and the status bar. Example: full screen hides all
// six menus, so anyMenu is false; a shown dock is hidden and the flag set; when the menus return,
// the flag brings the dock back and is cleared. A dock already hidden before full screen leaves
// the flag false and stays hidden.
void frmMain::ShowFurnitureWithMenus()
{
    const bool anyMenu = std::any_of(menuBar()->actions().cbegin(), menuBar()->actions().cend(),
                                     [](const QAction* menu) { return menu->isVisible(); });
    menuBar()->setVisible(anyMenu);
    statusBar()->setVisible(anyMenu);
    // The full-screen view shows the picture alone: the Results window goes with the
    // menus and comes back with them.
    if (!results_)
        return;
    if (!anyMenu && results_->isVisible()) {
        resultsShownBeforeFullScreen_ = true;
        results_->hide();
    } else if (anyMenu && resultsShownBeforeFullScreen_) {
        resultsShownBeforeFullScreen_ = false;
        results_->show();
    }
}

// close runs closeEvent, which saves the layout and ends the process; End is then called from here
// as well.
void frmMain::mnuFileExit_Click()
{
    close(); // the close handling ends the process
    platform_->process.End();
}

// The layout is saved first, while the dock and the menus still show their state. The event is
// never ignored.
void frmMain::closeEvent(QCloseEvent* event)
{
    SaveWindowLayout();
    // Closing cannot be refused: every other window goes, then the process ends.
    QMainWindow::closeEvent(event);
    platform_->process.CloseOtherWindows();
    platform_->process.End();
}

frmMain::~frmMain() = default;

// All logo frames share one rectangle on the toolbar strip, and Timer1_Timer shows one at a time.
void frmMain::BuildToolbar()
{
    for (int i = 0; i < shell::LogoFrameCount; ++i) { // stacked, all hidden until the first tick
        image1_[std::size_t(i)] = new shell::LogoFrame(i, picture3_);
        image1_[std::size_t(i)]->setGeometry(shell::TwipsRect(30, 40, 1400, 846));
        image1_[std::size_t(i)]->hide();
    }

    // Pointers to the members, so the loop can store each new button in its own field; the order
    // follows kToolButtons.
    QPushButton** const buttons[] = {&command1_, &command2_, &command3_, &command4_,
                                     &command6_, &command7_, &command8_, &cmdColour_};
    for (std::size_t i = 0; i < std::size(kToolButtons); ++i) {
        *buttons[i] = ToolButton(picture3_, kToolButtons[i]);
        (*buttons[i])->installEventFilter(this);
    }

    auto* label1 = new QLabel(QStringLiteral("Line width"), picture3_);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(shell::TwipsRect(7380, 50, 876, 252));
    label1->setFont(ArialFont(7.5, true));
    label1->setAutoFillBackground(true);

    cboLineWidth_ = new QComboBox(picture3_);
    cboLineWidth_->setObjectName(QStringLiteral("cboLineWidth"));
    cboLineWidth_->setGeometry(shell::TwipsRect(7420, 280, 732, 288));
    cboLineWidth_->setFont(ArialFont(7.5, true)); // first, so its edit box lays its text out once
    cboLineWidth_->setEditable(true);
    cboLineWidth_->setInsertPolicy(QComboBox::NoInsert);
    // The list holds "1" to "8"; NoInsert keeps typed widths out of the list.
    for (int width = 1; width <= 8; ++width)
        cboLineWidth_->addItem(QString::number(width));
    cboLineWidth_->setEditText(QStringLiteral("1"));
    cboLineWidth_->setToolTip(QStringLiteral("Select a line widh"));
    // An editable box reports a list choice whenever its edit box loses the focus with a
    // text that names another item (a dialog opening is enough). Only a choice from the
    // list is the user's, so the edit box's end of editing no longer reaches the box.
    QObject::disconnect(cboLineWidth_->lineEdit(), &QLineEdit::editingFinished, cboLineWidth_, nullptr);

    // Spans the strip beneath the tool buttons, from the first tool's left edge.
    txtComment_ = new QLineEdit(picture3_);
    txtComment_->setObjectName(QStringLiteral("txtComment"));
    txtComment_->setGeometry(shell::TwipsRect(1560, 610, 10240, 285));
    txtComment_->setToolTip(QStringLiteral("Comment textbox"));
}

// Captions sit in two columns at 9000 and 10476 twips, with their values at 9912 and 11436; later
// siblings paint above earlier ones, which is why the values come after the captions.
void frmMain::BuildResultsPanel()
{
    PanelLabel(picture3_, "Label2", QStringLiteral("Last angle:"), {9000, 36, 852, 252});
    PanelLabel(picture3_, "Label3", QStringLiteral("Last distance:"), {9000, 216, 972, 252});
    PanelLabel(picture3_, "Label4", QStringLiteral("Last area:"), {9000, 396, 1092, 252});
    PanelLabel(picture3_, "Label5", QStringLiteral("Last HR:"), {10476, 36, 1092, 252});
    PanelLabel(picture3_, "Label6", QStringLiteral("Current Zoom:"), {10476, 216, 1092, 252});
    PanelLabel(picture3_, "Label7", QStringLiteral("Current Colour:"), {10476, 396, 1092, 252});
    // The value labels lie above the captions, so that one grown to fit its text is not
    // hidden under the caption to its right.
    lblLastAngle_ = PanelLabel(picture3_, "lblLastAngle", {}, {9912, 36, 372, 252}, "Last angle");
    lblLastDistance_ = PanelLabel(picture3_, "lblLastDistance", {}, {9912, 216, 396, 252}, "Last distance");
    lblLastSurface_ = PanelLabel(picture3_, "lblLastSurface", {}, {9912, 396, 480, 252}, "Last area");
    lblLastHR_ = PanelLabel(picture3_, "lblLastHR", {}, {11436, 36, 372, 252}, "Last hydraulic radius");
    lblCurrentZoom_ = PanelLabel(picture3_, "lblCurrentZoom", {}, {11436, 216, 372, 252}, "Current zoom");
    // A boxed swatch with no text, 348 x 156 twips; the current line colour is shown through its
    // background.
    lblCurrentColor_ = new QLabel(picture3_);
    lblCurrentColor_->setObjectName(QStringLiteral("lblCurrentColor"));
    lblCurrentColor_->setGeometry(shell::TwipsRect(11436, 396, 348, 156));
    lblCurrentColor_->setFrameShape(QFrame::Box);
    lblCurrentColor_->setAccessibleDescription(QStringLiteral("Current colour"));
}

// picture1_ is the grey well; picture2_ is the drawing surface inside it, which the view moves and
// sizes as the picture scrolls and zooms.
void frmMain::BuildViewport()
{
    picture1_ = new QWidget(client_);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setBackgroundRole(QPalette::Button);
    picture1_->setAutoFillBackground(true);

    picture2_ = new platform::qt::DrawingSurfaceWidget(picture1_);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    // A press on the picture takes the keyboard, so Backspace and Esc reach the
    // measurement whatever box had it before.
    picture2_->setFocusPolicy(Qt::ClickFocus);
    // The wheel over the picture or the grey around it.
    picture1_->installEventFilter(this);
    picture2_->Move(0, 0, 472.8f, 304.8f); // 7092 x 4572 twips: the blank surface before any picture

    // 265 x 285 twips, disabled: it only hides the corner square between the bars.
    auto* cover = new QLineEdit(picture1_);
    cover->setObjectName(QStringLiteral("txtCover"));
    cover->setEnabled(false);
    cover->setFrame(false);
    cover->setBackgroundRole(QPalette::Button);
    cover->setAutoFillBackground(true);
    // 18 x 19 pixels is the 265 x 285 twips above.
    cover->setGeometry(0, 0, 18, 19);
    txtCover_ = cover;

    // 255 twips thick. They lie above the viewport, on the window itself.
    vScroll1_ = new QScrollBar(Qt::Vertical, client_);
    vScroll1_->setObjectName(QStringLiteral("VScroll1"));
    vScroll1_->setGeometry(0, 0, 17, 17);
    hScroll1_ = new QScrollBar(Qt::Horizontal, client_);
    hScroll1_->setObjectName(QStringLiteral("HScroll1"));
    hScroll1_->setGeometry(0, 0, 17, 17);
    vScroll1_->raise();
    hScroll1_->raise();
}

// The menu and its action share one objectName; the action pointers (mnuFile_ and so on) are what
// Platform adapts and what full screen hides.
void frmMain::BuildMenus()
{
    const auto item = [](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto bar = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    const auto menu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu* file = menu("mnuFile", "&File");
    mnuFile_ = file->menuAction();
    mnuFileOpen_ = item(file, "mnuFileOpen", "&Open...");
    mnuFileClose_ = item(file, "mnuFileClose", "&Close");
    bar(file, "mnuFileBar0");
    mnuFileSaveAs_ = item(file, "mnuFileSaveAs", "Save &As...");
    bar(file, "mnuFileBar1");
    mnuFilePrint_ = item(file, "mnuFilePrint", "&Print...");
    bar(file, "mnuFileBar2");
    mnuFileExit_ = item(file, "mnuFileExit", "E&xit");

    QMenu* edit = menu("mnuEdit", "&Edit");
    mnuEdit_ = edit->menuAction();
    mnuEditCopy_ = item(edit, "mnuEditCopy", "&Copy");
    mnuEditCopy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste_ = item(edit, "mnuEditPaste", "&Paste");
    mnuEditPaste_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    bar(edit, "mnuFileBar5");
    mnuClear_ = item(edit, "mnuClear", "&Clear construction lines");

    QMenu* view = menu("mnuView", "&View");
    mnuView_ = view->menuAction();
    mnuMaximize_ = item(view, "mnuMaximize", "&Maximize window");
    mnuFullScreen_ = item(view, "mnuFullScreen", "&Full Screen");

    QMenu* zoom = menu("mnuZoom", "&Zoom");
    mnuZoom_ = zoom->menuAction();
    // Index i here, in names and in zoomItems_ is the index passed to mnuZoom_Click.
    static const char* const captions[] = {
        "  25% of Original Picture", "  50% of Original Picture", "  75% of Original Picture",
        "100% of Original Picture",  "125% of Original Picture",  "150% of Original Picture",
        "175% of Original Picture",  "200% of Original Picture",  "250% of Original Picture",
        "300% of Original Picture",  "350% of Original Picture",  "400% of Original Picture"};
    static const char* const names[] = {"mnuZoom1_4",  "mnuZoom1_2", "mnuZoom3_4",  "mnuZoom1",
                                        "mnuZoom1_25", "mnuZoom1_5", "mnuZoom1_75", "mnuZoom2",
                                        "mnuZoom2_5",  "mnuZoom3",   "mnuZoom3_5",  "mnuZoom4"};
    for (std::size_t i = 0; i < zoomItems_.size(); ++i)
        zoomItems_[i] = item(zoom, names[i], captions[i]);

    // Beyond the window's own menus: the results log's commands, and what comes next.
    QMenu* measure = menu("mnuMeasure", "&Measure");
    mnuMeasure_ = measure->menuAction();
    mnuResultsLog_ = item(measure, "mnuResultsLog", "Results &Log");
    mnuResultsLog_->setCheckable(true);
    mnuResultsLog_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuExportResults_ = item(measure, "mnuExportResults", "&Export Results...");
    mnuExportResults_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuClearResults_ = item(measure, "mnuClearResults", "&Clear Results");
    bar(measure, "mnuMeasureBar0");
    mnuUndoPoint_ = item(measure, "mnuUndoPoint", "&Undo Last Point");
    // Window-wide shortcuts; since a click on the picture takes the focus, they reach the
    // measurement after that click.
    mnuUndoPoint_->setShortcut(QKeySequence(Qt::Key_Backspace));
    mnuAbandon_ = item(measure, "mnuAbandon", "&Abandon Measurement");
    mnuAbandon_->setShortcut(QKeySequence(Qt::Key_Escape));
    mnuLoupe_ = item(measure, "mnuLoupe", "L&oupe");
    mnuLoupe_->setCheckable(true);
    mnuLoupe_->setShortcut(QKeySequence(Qt::Key_F2));
    bar(measure, "mnuMeasureBar1");
    mnuKeepDrawings_ = item(measure, "mnuKeepDrawings", "&Keep Drawings When Zooming");
    mnuKeepDrawings_->setCheckable(true);
    mnuLabelResults_ = item(measure, "mnuLabelResults", "&Label Results");
    mnuLabelResults_->setCheckable(true);
    mnuScaleBar_ = item(measure, "mnuScaleBar", "Scale &Bar...");
    // Enabled only by the aboutToShow check in ConnectEvents, so it stays off until the Measure
    // menu first opens.
    mnuScaleBar_->setEnabled(false);
    mnuPrintToScale_ = item(measure, "mnuPrintToScale", "Print to &Scale...");

    QMenu* help = menu("mnuHelp", "&Help");
    mnuHelp_ = help->menuAction();
    mnuHelpAbout_ = item(help, "mnuHelpAbout", "&About ");
}

// Creates the loupe over the drawing surface and the Results dock, which starts hidden and in the
// bottom dock area.
void frmMain::BuildResultsWindow()
{
    loupe_ = new platform::qt::Loupe(*picture2_, this);
    picture2_->installEventFilter(this);
    results_ = new shell::ResultsDock(program_->Log, this);
    addDockWidget(Qt::BottomDockWidgetArea, results_);
    results_->hide();
    // The menu mark and the dock's toggle action drive each other; setChecked with an unchanged
    // value emits no toggled, so this does not loop.
    connect(mnuResultsLog_, &QAction::toggled, results_, &QWidget::setVisible);
    // The dock's own close button, and a restored layout, keep the menu's mark true.
    connect(results_->toggleViewAction(), &QAction::toggled, mnuResultsLog_, &QAction::setChecked);
    // The dock takes its room from the viewport: lay the view out again once the window
    // has settled, whether the dock came, went, moved or was dragged bigger.
    const auto relayout = [this] {
        QTimer::singleShot(0, this, [this] {
            if (program_->View.ViewMode == 0) {
                LayoutToolbar();
                program_->View.Form_Resize();
            }
        });
    };
    connect(results_, &QDockWidget::visibilityChanged, this, relayout);
    connect(results_, &QDockWidget::dockLocationChanged, this, relayout);
    connect(results_, &QDockWidget::topLevelChanged, this, relayout);
    // Lets eventFilter notice the client area resizing when the splitter next to the docked
    // Results window moves.
    client_->installEventFilter(this);
}

// An empty stored state, as on the first run, leaves the default layout. The menu mark is set
// after restoreState, and through its toggled connection it decides whether the dock shows.
void frmMain::RestoreWindowLayout()
{
    auto& settings = platform_->settings;
    const std::string state = settings.Value("Window/Docks", {});
    if (!state.empty())
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
    mnuResultsLog_->setChecked(settings.Value("Results/LogShown", "false") == "true");
    // Setting the check runs the toggled handler, which writes the same value back to the
    // settings.
    mnuLoupe_->setChecked(settings.Value("Measure/Loupe", "false") == "true");
}

// x and y are surface coordinates: the wheel path can pass points over the grey well, giving
// negatives or values past the width. Example: x = -3 fails the inside test and sends the loupe
// away. A held middle button, a measurement not waiting for a press, or full-screen tool mode does
// the same.
void frmMain::FollowWithLoupe(int buttons, float x, float y)
{
    const bool inside = x >= 0 && y >= 0 && x < picture2_->Width() && y < picture2_->Height();
    if (mnuLoupe_->isChecked() && inside && !(buttons & platform::MouseButton::Middle)
        && program_->Module.WaitsForPress() && program_->Module.State.ToolMode != measure::Code::FullScreen)
        loupe_->Follow(x, y);
    else
        loupe_->Away();
}

// Visibility of the Measure menu tells the normal view from full screen; in full screen the flag
// kept by ShowFurnitureWithMenus stands for the user's choice.
void frmMain::SaveWindowLayout()
{
    auto& settings = platform_->settings;
    // In the full-screen view the dock is hidden for the view's sake, not the user's.
    const bool shown = mnuMeasure_->isVisible() ? results_->isVisible() : resultsShownBeforeFullScreen_;
    settings.SetValue("Results/LogShown", shown ? "true" : "false");
    // Dock geometry is stored as Base64 text, the form RestoreWindowLayout reads back.
    settings.SetValue("Window/Docks", saveState().toBase64().toStdString());
}

// The strip takes the full client width at a fixed height; other widgets are left to the view.
void frmMain::LayoutToolbar() { picture3_->setGeometry(0, 0, client_->width(), kToolbarHeight); }

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Resizes that arrive before the Program exists are ignored; Form_Load lays out the toolbar
    // itself.
    if (!program_)
        return;
    LayoutToolbar();
    program_->View.Form_Resize();
}

// Forwards every window state change, such as maximizing or minimizing, to the view.
void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimizing changes no size, yet the window state matters to the view menu.
    if (event->type() == QEvent::WindowStateChange && program_)
        program_->View.Form_Resize();
}

// Only the wheel branch consumes its event; the others act and still pass the event on to the base
// class.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture1_ && event->type() == QEvent::Wheel && program_) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPointF at = picture2_->mapFrom(picture1_, wheel->position());
        const Qt::KeyboardModifiers keys = wheel->modifiers();
        // Shift gives 1 and Ctrl gives 2, so Ctrl+Shift gives 3; the angle and pixel deltas are
        // passed raw in both axes.
        const int shift = (keys & Qt::ShiftModifier ? 1 : 0) | (keys & Qt::ControlModifier ? 2 : 0);
        program_->Picture1_Wheel(wheel->angleDelta().x(), wheel->angleDelta().y(), wheel->pixelDelta().x(),
                                 wheel->pixelDelta().y(), shift, float(at.x()), float(at.y()));
        // The picture moved under the pointer, which did not: the loupe follows to what
        // now lies there, without waiting for the next move.
        const QPointF now = picture2_->mapFrom(picture1_, wheel->position());
        // Only the middle button matters to FollowWithLoupe, so it is the only one passed on.
        FollowWithLoupe(wheel->buttons() & Qt::MiddleButton ? platform::MouseButton::Middle : 0, float(now.x()),
                        float(now.y()));
        // Consumed, so the wheel does not also reach the scroll bars or the window.
        return true;
    }
    // Leaving the surface, or pressing on it, always hides the loupe.
    if (watched == picture2_ && loupe_ && (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress))
        loupe_->Away();
    // The splitter between the docked Results window and the viewport moved.
    if (watched == client_ && event->type() == QEvent::Resize && results_ && results_->isVisible()
        && !results_->isFloating() && program_->View.ViewMode == 0) {
        LayoutToolbar();
        program_->View.Form_Resize();
    }
    // Returning focus, after a dialog or on reactivation, does not count as the user entering the
    // box.
    if (watched == cboLineWidth_ && event->type() == QEvent::FocusIn && IsUsersFocusChange(*event))
        program_->Module.cboLineWidth_GotFocus();
    // Only the tool buttons have the toolbar strip as parent and this filter installed.
    if (auto* button = qobject_cast<QPushButton*>(watched); button && button->parent() == picture3_) {
        // A disabled button runs no handler of its own.
        if (event->type() == QEvent::MouseMove && button->isEnabled())
            ToolButton_MouseMove(button);
        else if (event->type() == QEvent::ToolTipChange)
            button->setAccessibleDescription(button->toolTip());
    }
    return QMainWindow::eventFilter(watched, event);
}

// Once the pointer has moved over a button, the first tooltip does not come back. Setting it
// raises ToolTipChange, which updates the accessible description in eventFilter.
void frmMain::ToolButton_MouseMove(QPushButton* button)
{
    button->setToolTip(button->property("moveToolTip").toString());
}

// The frame index is stored in the Module's state. Example: at frame 0 the previous frame is the
// last one, LogoFrameCount - 1, and the index then moves to 1; at the last frame it wraps to 0.
void frmMain::Timer1_Timer()
{
    auto& frame = program_->Module.State.LogoFrame;
    const int previous = frame == 0 ? shell::LogoFrameCount - 1 : frame - 1;
    image1_[std::size_t(frame)]->show();
    image1_[std::size_t(previous)]->hide();
    frame = std::int16_t(frame + 1 == shell::LogoFrameCount ? 0 : frame + 1);
}

// Made on the first request and kept; closing it only hides the window, so later requests show the
// same one again, brought to the front and activated.
void frmMain::mnuHelpAbout_Click()
{
    if (!about_)
        about_ = std::make_unique<frmDialog>();
    about_->show();
    about_->raise();
    about_->activateWindow();
}
