#include "shell/frmMain.h"

#include "platform/qt/ControlAdapters.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/BitmapSaver.h"
#include "platform/qt/PictureLoader.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtProcess.h"
#include "shell/ToolIcons.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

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

constexpr int kToolbarHeight = 65; // 975 twips

QFont ArialFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QPushButton* ToolButton(QWidget* parent, const char* name, shell::ToolIcon icon, int left, const char* tooltip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 3, 37, 36);
    button->setIcon(shell::MakeToolIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setToolTip(QString::fromUtf8(tooltip));
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLabel* PanelLabel(QWidget* parent, const char* name, const QString& text, QRect geometry, bool value)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(ArialFont(6.75));
    if (value) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label->setPalette(palette);
    }
    return label;
}

} // namespace

struct frmMain::Platform {
    Platform(frmMain& w, platform::Process* injectedProcess, platform::Printer* injectedPrinter)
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
          controls{window,
                   picture1,
                   *w.picture2_,
                   vScroll1,
                   hScroll1,
                   txtCover,
                   command1,
                   command2,
                   command3,
                   command4,
                   command6,
                   command7,
                   command8,
                   cmdColour,
                   cboLineWidth,
                   lblLastAngle,
                   lblLastDistance,
                   lblLastSurface,
                   lblLastHR,
                   lblCurrentZoom,
                   lblCurrentColor,
                   mnuView,
                   mnuMaximize,
                   mnuFullScreen,
                   mnuZoom,
                   {&zoomItems[0], &zoomItems[1], &zoomItems[2], &zoomItems[3], &zoomItems[4], &zoomItems[5],
                    &zoomItems[6], &zoomItems[7], &zoomItems[8], &zoomItems[9], &zoomItems[10], &zoomItems[11]},
                   commonDialog,
                   messageBox,
                   inputBox,
                   locale,
                   loader,
                   clipboard,
                   picture3,
                   txtComment,
                   mnuFile,
                   mnuEdit,
                   mnuHelp,
                   saver,
                   printer,
                   process}
    {
    }

    platform::qt::WindowAdapter window;
    PanelAdapter picture1;
    ScrollBarAdapter vScroll1, hScroll1;
    PlaceableAdapter txtCover;
    ButtonAdapter command1, command2, command3, command4, command6, command7, command8, cmdColour;
    ComboBoxAdapter cboLineWidth;
    LabelAdapter lblLastAngle, lblLastDistance, lblLastSurface, lblLastHR, lblCurrentZoom, lblCurrentColor;
    MenuItemAdapter mnuView, mnuMaximize, mnuFullScreen, mnuZoom;
    std::array<MenuItemAdapter, 12> zoomItems;
    platform::qt::QtCommonDialog commonDialog;
    platform::qt::QtMessageBox messageBox;
    platform::qt::QtInputBox inputBox;
    platform::qt::QtLocale locale;
    platform::qt::QtPictureLoader loader;
    platform::qt::QtClipboard clipboard;
    platform::qt::QtProcess ownProcess;
    platform::Process& process;
    platform::qt::QtPrinter ownPrinter;
    platform::Printer& printer;
    PlaceableAdapter picture3;
    platform::qt::TextBoxAdapter txtComment;
    MenuItemAdapter mnuFile, mnuEdit, mnuHelp;
    platform::qt::QtPictureSaver saver;
    platform::MainWindowControls controls;
};

frmMain::frmMain(QWidget* splash, platform::Process* process, platform::Printer* printer)
    : QMainWindow(nullptr), splash_(splash)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tessamark"));
    resize(794, 548); // 11910 x 8220 twips when not maximized

    client_ = new QWidget(this);
    setCentralWidget(client_);

    picture3_ = new QFrame(client_);
    picture3_->setObjectName(QStringLiteral("Picture3"));
    picture3_->setFrameShape(QFrame::Box);
    BuildToolbar();
    BuildResultsPanel();
    BuildViewport();
    BuildMenus();

    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("lblInstruction"));
    statusBar()->addWidget(statusLine_, 1);

    platform_ = std::make_unique<Platform>(*this, process, printer);
    module_ = std::make_unique<measure::MeasureModule>(platform_->controls);
    module_->InstructionChanged = [this](const std::string& text) {
        statusLine_->setText(QString::fromStdString(text));
    };
    viewport_ = std::make_unique<document::Viewport>(*module_, platform_->controls);
    document_ = std::make_unique<document::PictureDocument>(*module_, *viewport_, platform_->controls);
    output_ = std::make_unique<document::PictureOutput>(*module_, *viewport_, *document_, platform_->controls);
    views_ = std::make_unique<document::WindowViews>(*module_, *viewport_, platform_->controls);
    gestures_ = std::make_unique<document::SurfaceGestures>(*module_, *viewport_, *views_);

    ConnectEvents();
    Form_Load();
}

void frmMain::ConnectEvents()
{
    auto& m = *module_;
    auto& view = *viewport_;
    auto& doc = *document_;
    auto& output = *output_;
    auto& views = *views_;
    auto& gestures = *gestures_;
    connect(command1_, &QPushButton::clicked, this, [&m] { m.Command1_Click(); });
    connect(command2_, &QPushButton::clicked, this, [&m] { m.Command2_Click(); });
    connect(command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(command4_, &QPushButton::clicked, this, [&m] { m.Command4_Click(); });
    connect(command6_, &QPushButton::clicked, this, [&m] { m.Command6_Click(); });
    connect(command7_, &QPushButton::clicked, this, [&m] { m.Command7_Click(); });
    connect(command8_, &QPushButton::clicked, this, [&m] { m.Command8_Click(); });
    connect(cmdColour_, &QPushButton::clicked, this, [&m] { m.cmdColour_Click(); });
    connect(cboLineWidth_, &QComboBox::activated, this, [&m] { m.cboLineWidth_Click(); });
    connect(cboLineWidth_, &QComboBox::editTextChanged, this, [&m] { m.cboLineWidth_Change(); });
    cboLineWidth_->installEventFilter(this);

    using platform::qt::DrawingSurfaceWidget;
    connect(picture2_, &DrawingSurfaceWidget::MouseDown, this, [&gestures](int button, int shift, float x, float y) {
        gestures.Picture2_MouseDown(button, shift, x, y);
    });
    connect(picture2_, &DrawingSurfaceWidget::MouseMove, this, [&gestures](int buttons, int shift, float x, float y) {
        gestures.Picture2_MouseMove(buttons, shift, x, y);
    });
    connect(picture2_, &DrawingSurfaceWidget::MouseUp, this, [&gestures](int button, int shift, float x, float y) {
        gestures.Picture2_MouseUp(button, shift, x, y);
    });
    picture2_->SetDropReader([this](const QMimeData& data) {
        return platform::qt::PictureFromMimeData(data, platform_->loader);
    });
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
    connect(mnuClear_, &QAction::triggered, this, [&output] { output.mnuClear_Click(); });
    connect(mnuMaximize_, &QAction::triggered, this, [&views] { views.mnuMaximize_Click(); });
    connect(mnuFullScreen_, &QAction::triggered, this, [&views] { views.mnuFullScreen_Click(); });
    for (QAction* menu : {mnuFile_, mnuEdit_, mnuView_, mnuZoom_, mnuHelp_})
        connect(menu, &QAction::visibleChanged, this, &frmMain::ShowFurnitureWithMenus);
    for (int item = 0; item < int(zoomItems_.size()); ++item)
        connect(zoomItems_[std::size_t(item)], &QAction::triggered, this, [&doc, item] { doc.mnuZoom_Click(item); });
}

void frmMain::Form_Load()
{
    auto& m = *module_;
    auto& view = *viewport_;
    m.InitialiseMainWindow(); // tool, colour, scale zoom, width 1, the scale tools disabled
    view.ViewMode = 0;
    document_->CurrentPicture.FileName.clear();
    mnuZoom_->setEnabled(false);
    mnuView_->setEnabled(false);
    view.SetPixelUnits();
    LayoutToolbar();
    view.LayoutViewport();
    m.ResetLineStyleAndResults();
    view.ShowScrollBars();
    view.CentrePicture();
    if (splash_)
        splash_->close();
}

void frmMain::Command3_Click() { module_->Command3_Click(); }
void frmMain::mnuEditPaste_Click() { document_->mnuEditPaste_Click(); }
void frmMain::PastePicture(const platform::PicturePtr& picture) { document_->PastePicture(picture); }
platform::PictureLoader& frmMain::Loader() { return platform_->loader; }
platform::MessageBox& frmMain::MsgBox() { return platform_->messageBox; }

void frmMain::PictureDropped(const platform::PicturePtr& picture)
{
    document_->PastePicture(picture);
    // As with a picture named on the command line: the scale of the old picture no
    // longer holds, so the scale tool is next.
    if (document_->CurrentPicture.Picture == picture)
        Command3_Click();
}

void frmMain::ShowFurnitureWithMenus()
{
    const bool anyMenu = std::any_of(menuBar()->actions().cbegin(), menuBar()->actions().cend(),
                                     [](const QAction* menu) { return menu->isVisible(); });
    menuBar()->setVisible(anyMenu);
    statusBar()->setVisible(anyMenu);
}

void frmMain::mnuFileExit_Click()
{
    close(); // the close handling ends the process
    platform_->process.End();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Closing cannot be refused: every other window goes, then the process ends.
    QMainWindow::closeEvent(event);
    platform_->process.CloseOtherWindows();
    platform_->process.End();
}

frmMain::~frmMain() = default;

void frmMain::BuildToolbar()
{
    using shell::ToolIcon;
    command1_ = ToolButton(picture3_, "Command1", ToolIcon::ConstructionLine, 104, "Draw a construction line");
    command2_ = ToolButton(picture3_, "Command2", ToolIcon::Angle, 141, "Measure an angle");
    command3_ = ToolButton(picture3_, "Command3", ToolIcon::Scale, 200, "Scale any known distance on the picture");
    command4_ = ToolButton(picture3_, "Command4", ToolIcon::Distance, 253,
                           "Measure the distance between two planes with a known offset");
    command6_ = ToolButton(picture3_, "Command6", ToolIcon::RunningLength, 290,
                           "Measure the Cumulative Distance from a picture (SHIFT for multiple points and RIGHT "
                           "MOUSE CLICK to end polyline)");
    command7_ = ToolButton(picture3_, "Command7", ToolIcon::Area, 326,
                           "Measure the Surface Area from a picture (SHIFT for multiple points and RIGHT MOUSE "
                           "CLICK to end polyline)");
    command8_ = ToolButton(picture3_, "Command8", ToolIcon::HydraulicRadius, 362,
                           "Measure the Hydraulic Radius from a picture (SHIFT for multiple points and RIGHT "
                           "MOUSE CLICK to end polyline)");
    cmdColour_ = ToolButton(picture3_, "cmdColour", ToolIcon::Colour, 448, "Select the line colour from a palette");

    auto* label1 = new QLabel(QStringLiteral("Line width"), picture3_);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(492, 3, 58, 17);
    label1->setFont(ArialFont(7.5, true));
    label1->setAutoFillBackground(true);

    cboLineWidth_ = new QComboBox(picture3_);
    cboLineWidth_->setObjectName(QStringLiteral("cboLineWidth"));
    cboLineWidth_->setGeometry(495, 19, 49, 19);
    cboLineWidth_->setFont(ArialFont(7.5, true)); // first, so its edit box lays its text out once
    cboLineWidth_->setEditable(true);
    cboLineWidth_->setInsertPolicy(QComboBox::NoInsert);
    for (int width = 1; width <= 8; ++width)
        cboLineWidth_->addItem(QString::number(width));
    cboLineWidth_->setEditText(QStringLiteral("1"));
    cboLineWidth_->setToolTip(QStringLiteral("Select a line widh"));

    txtComment_ = new QLineEdit(picture3_);
    txtComment_->setObjectName(QStringLiteral("txtComment"));
    txtComment_->setGeometry(104, 41, 683, 19);
    txtComment_->setToolTip(QStringLiteral("Comment textbox"));
}

void frmMain::BuildResultsPanel()
{
    PanelLabel(picture3_, "Label2", QStringLiteral("Last angle:"), {600, 2, 57, 17}, false);
    PanelLabel(picture3_, "Label3", QStringLiteral("Last distance:"), {600, 14, 65, 17}, false);
    PanelLabel(picture3_, "Label4", QStringLiteral("Last area:"), {600, 26, 73, 17}, false);
    PanelLabel(picture3_, "Label5", QStringLiteral("Last HR:"), {698, 2, 73, 17}, false);
    PanelLabel(picture3_, "Label6", QStringLiteral("Current Zoom:"), {698, 14, 73, 17}, false);
    PanelLabel(picture3_, "Label7", QStringLiteral("Current Colour:"), {698, 26, 73, 17}, false);
    lblLastAngle_ = PanelLabel(picture3_, "lblLastAngle", {}, {661, 2, 25, 17}, true);
    lblLastDistance_ = PanelLabel(picture3_, "lblLastDistance", {}, {661, 14, 26, 17}, true);
    lblLastSurface_ = PanelLabel(picture3_, "lblLastSurface", {}, {661, 26, 32, 17}, true);
    lblLastHR_ = PanelLabel(picture3_, "lblLastHR", {}, {762, 2, 25, 17}, true);
    lblCurrentZoom_ = PanelLabel(picture3_, "lblCurrentZoom", {}, {762, 14, 25, 17}, true);
    lblCurrentColor_ = new QLabel(picture3_);
    lblCurrentColor_->setObjectName(QStringLiteral("lblCurrentColor"));
    lblCurrentColor_->setGeometry(762, 26, 23, 10);
    lblCurrentColor_->setFrameShape(QFrame::Box);
}

void frmMain::BuildViewport()
{
    picture1_ = new QWidget(client_);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setBackgroundRole(QPalette::Button);
    picture1_->setAutoFillBackground(true);

    picture2_ = new platform::qt::DrawingSurfaceWidget(picture1_);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture2_->Move(0, 0, 472.8f, 304.8f); // 7092 x 4572 twips: the blank surface before any picture

    // 265 x 285 twips, disabled: it only hides the corner square between the bars.
    auto* cover = new QLineEdit(picture1_);
    cover->setObjectName(QStringLiteral("txtCover"));
    cover->setEnabled(false);
    cover->setFrame(false);
    cover->setBackgroundRole(QPalette::Button);
    cover->setAutoFillBackground(true);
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

void frmMain::BuildMenus()
{
    const auto item = [](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuFile_ = file->menuAction();
    mnuFileOpen_ = item(file, "mnuFileOpen", "&Open...");
    mnuFileClose_ = item(file, "mnuFileClose", "&Close");
    file->addSeparator();
    mnuFileSaveAs_ = item(file, "mnuFileSaveAs", "Save &As...");
    file->addSeparator();
    mnuFilePrint_ = item(file, "mnuFilePrint", "&Print...");
    file->addSeparator();
    mnuFileExit_ = item(file, "mnuFileExit", "E&xit");

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit_ = edit->menuAction();
    mnuEditCopy_ = item(edit, "mnuEditCopy", "&Copy");
    mnuEditCopy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste_ = item(edit, "mnuEditPaste", "&Paste");
    mnuEditPaste_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    mnuClear_ = item(edit, "mnuClear", "&Clear construction lines");

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    mnuView_ = view->menuAction();
    mnuMaximize_ = view->addAction(QStringLiteral("&Maximize window"));
    mnuMaximize_->setObjectName(QStringLiteral("mnuMaximize"));
    mnuFullScreen_ = view->addAction(QStringLiteral("&Full Screen"));
    mnuFullScreen_->setObjectName(QStringLiteral("mnuFullScreen"));

    QMenu* zoom = menuBar()->addMenu(QStringLiteral("&Zoom"));
    zoom->setObjectName(QStringLiteral("mnuZoom"));
    mnuZoom_ = zoom->menuAction();
    static const char* const captions[] = {
        "  25% of Original Picture", "  50% of Original Picture", "  75% of Original Picture",
        "100% of Original Picture",  "125% of Original Picture",  "150% of Original Picture",
        "175% of Original Picture",  "200% of Original Picture",  "250% of Original Picture",
        "300% of Original Picture",  "350% of Original Picture",  "400% of Original Picture"};
    static const char* const names[] = {"mnuZoom1_4", "mnuZoom1_2", "mnuZoom3_4", "mnuZoom1",
                                        "mnuZoom1_25", "mnuZoom1_5", "mnuZoom1_75", "mnuZoom2",
                                        "mnuZoom2_5",  "mnuZoom3",   "mnuZoom3_5",  "mnuZoom4"};
    for (std::size_t i = 0; i < zoomItems_.size(); ++i) {
        zoomItems_[i] = zoom->addAction(QString::fromLatin1(captions[i]));
        zoomItems_[i]->setObjectName(QString::fromLatin1(names[i]));
    }

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp_ = help->menuAction();
}

void frmMain::LayoutToolbar() { picture3_->setGeometry(0, 0, client_->width(), kToolbarHeight); }

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!viewport_)
        return;
    LayoutToolbar();
    viewport_->Form_Resize();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimizing changes no size, yet the window state matters to the view menu.
    if (event->type() == QEvent::WindowStateChange && viewport_)
        viewport_->Form_Resize();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboLineWidth_ && event->type() == QEvent::FocusIn)
        module_->cboLineWidth_GotFocus();
    return QMainWindow::eventFilter(watched, event);
}
