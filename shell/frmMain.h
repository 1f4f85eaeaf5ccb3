#pragma once
// The main window: the menu bar, the toolbar strip Picture3 with the animated logo, the
// tool buttons, the line style and the results panel, the viewport Picture1 holding the
// drawing surface Picture2, and a status line with the current instruction. It builds the
// Qt widgets, presents them to the engine as contract controls and forwards their events
// to the engine's handlers.

#include "document/Program.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QAction;
class QTimer;
class frmDialog;

namespace platform::qt {
class DrawingSurfaceWidget;
class Loupe;
} // namespace platform::qt
namespace shell {
class LogoFrame;
class ResultsDock;
} // namespace shell

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // splash: closed at the end of the initialisation. process: the process services,
    // replaced in tests so that closing the window does not end the test run. printer:
    // the printer, replaced in tests by one that prints into a file; scaledPrinter: the
    // same for Print to Scale.
    explicit frmMain(QWidget* splash = nullptr, platform::Process* process = nullptr,
                     platform::Printer* printer = nullptr, platform::ScaledPrinter* scaledPrinter = nullptr);
    ~frmMain() override;

    document::Program& Program() { return *program_; }
    measure::MeasureModule& Module() { return program_->Module; }
    document::Viewport& View() { return program_->View; }
    platform::qt::DrawingSurfaceWidget& Picture2() { return *picture2_; }

    document::PictureDocument& Document() { return program_->Document; }
    document::PictureOutput& Output() { return program_->Output; }
    document::WindowViews& Views() { return program_->Views; }
    shell::ResultsDock& ResultsWindow() { return *results_; }
    platform::qt::Loupe& LoupeWindow() { return *loupe_; }

    // Public operations that start-up calls directly.
    void Command3_Click();
    void mnuEditPaste_Click();
    void PastePicture(const platform::PicturePtr& picture);
    void mnuFileExit_Click();
    // Shows the one About window, not modal.
    void mnuHelpAbout_Click();
    // The logo's step, every second from the window's creation.
    void Timer1_Timer();
    platform::PictureLoader& Loader();
    platform::MessageBox& MsgBox();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar();
    void BuildResultsPanel();
    void ConnectEvents();
    void Form_Load();
    void BuildViewport();
    void BuildMenus();
    // The Results window, which the Measure menu shows and hides.
    void BuildResultsWindow();
    void RestoreWindowLayout();
    // The loupe follows the pointer while a tool waits for a press on the picture.
    void FollowWithLoupe(int buttons, float x, float y);
    void SaveWindowLayout();
    void LayoutToolbar();
    // Each tool button's second tooltip, which a mouse move over it puts in place.
    void ToolButton_MouseMove(QPushButton* button);
    // The menu bar and the status line go when every top-level menu is hidden.
    void ShowFurnitureWithMenus();
    // A drop on the surface comes in as a paste of what it held: a picture, or the
    // reason the reader found none.
    void PictureDropped(const platform::PicturePtr& picture, const QString& failure);

    QWidget* client_ = nullptr;
    QFrame* picture3_ = nullptr;
    QWidget* picture1_ = nullptr;
    platform::qt::DrawingSurfaceWidget* picture2_ = nullptr;
    QScrollBar* vScroll1_ = nullptr;
    QScrollBar* hScroll1_ = nullptr;
    QWidget* txtCover_ = nullptr;
    QAction* mnuFile_ = nullptr;
    QAction* mnuFileOpen_ = nullptr;
    QAction* mnuFileClose_ = nullptr;
    QAction* mnuFileSaveAs_ = nullptr;
    QAction* mnuFilePrint_ = nullptr;
    QAction* mnuFileExit_ = nullptr;
    QAction* mnuEdit_ = nullptr;
    QAction* mnuEditCopy_ = nullptr;
    QAction* mnuEditPaste_ = nullptr;
    QAction* mnuClear_ = nullptr;
    QAction* mnuView_ = nullptr;
    QAction* mnuMaximize_ = nullptr;
    QAction* mnuFullScreen_ = nullptr;
    QAction* mnuZoom_ = nullptr;
    std::array<QAction*, 12> zoomItems_{};
    QAction* mnuMeasure_ = nullptr;
    QAction* mnuResultsLog_ = nullptr;
    QAction* mnuExportResults_ = nullptr;
    QAction* mnuClearResults_ = nullptr;
    QAction* mnuUndoPoint_ = nullptr;
    QAction* mnuAbandon_ = nullptr;
    QAction* mnuLoupe_ = nullptr;
    platform::qt::Loupe* loupe_ = nullptr;
    QAction* mnuKeepDrawings_ = nullptr;
    QAction* mnuLabelResults_ = nullptr;
    QAction* mnuScaleBar_ = nullptr;
    QAction* mnuPrintToScale_ = nullptr;
    shell::ResultsDock* results_ = nullptr;
    bool resultsShownBeforeFullScreen_ = false;
    QAction* mnuHelp_ = nullptr;
    QAction* mnuHelpAbout_ = nullptr;
    std::array<shell::LogoFrame*, 9> image1_{};
    QTimer* timer1_ = nullptr;
    std::unique_ptr<frmDialog> about_;
    QWidget* splash_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command6_ = nullptr;
    QPushButton* command7_ = nullptr;
    QPushButton* command8_ = nullptr;
    QPushButton* cmdColour_ = nullptr;
    QComboBox* cboLineWidth_ = nullptr;
    QLabel* lblLastAngle_ = nullptr;
    QLabel* lblLastDistance_ = nullptr;
    QLabel* lblLastSurface_ = nullptr;
    QLabel* lblLastHR_ = nullptr;
    QLabel* lblCurrentZoom_ = nullptr;
    QLabel* lblCurrentColor_ = nullptr;
    QLineEdit* txtComment_ = nullptr;
    QLabel* statusLine_ = nullptr;

    struct Platform; // the contract objects over the widgets above
    std::unique_ptr<Platform> platform_;
    struct Events; // what the program tells the window
    std::unique_ptr<Events> events_;
    std::unique_ptr<document::Program> program_;
};
