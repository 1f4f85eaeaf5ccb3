// The look of the three windows and the small behaviours that belong to it: the menu
// bar in each state, the toolbar's places and tooltips, the logo, the About window, the
// icons and what a screen reader is told.

#include "Modal.h"

#include "platform/qt/QtPicture.h"
#include "shell/ToolIcons.h"
#include "shell/Twips.h"
#include "shell/frmDialog.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A 120 by 80 green picture used to bring the window into its loaded state.
platform::PicturePtr GreenPicture()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    return std::make_shared<platform::qt::BitmapPicture>(image);
}

// Answers the next message box with OK.
void AcceptNextMessage()
{
    // Clicks OK only on a message box; any other modal is left for the test to meet.
    WhenModalShows([](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->button(QMessageBox::Ok)->click();
    });
}

// One letter per state of the window, in the order of kMenuStates: E enabled, D
// disabled, H hidden.
struct MenuRow {
    // The object name that the action at this place in the menu bar must have.
    const char* name;
    const char* caption; // "-" for a separator
    // The shortcut as portable text, empty when there is none.
    const char* shortcut;
    // Must have one letter for each of the seven entries of kMenuStates, read at the same index.
    const char* states;
};

struct MenuState {
    const char* name;
    // Each enter starts from where the previous state left the window, so the states only make
    // sense in this order.
    std::function<void(frmMain&)> enter; // from the state before it
};

// Walked in order on one window, starting maximized.
const MenuState kMenuStates[] = {
    {"start, maximized", [](frmMain&) {}},
    {"after a load", [](frmMain& w) { w.PastePicture(GreenPicture()); }},
    {"normal size", [](frmMain& w) { w.showNormal(); }},
    {"maximized again", [](frmMain& w) { w.showMaximized(); }},
    {"full screen",
     [](frmMain& w) {
         // Full screen first asks by a message box, answered OK here.
         AcceptNextMessage();
         w.findChild<QAction*>("mnuFullScreen")->trigger();
     }},
    {"restored by a press",
     [](frmMain& w) {
         // A press on the picture in full screen brings the window back, which is what the next
         // state expects.
         QTest::mouseClick(w.findChild<QWidget*>("Picture2"), Qt::LeftButton, {}, {10, 10});
     }},
    {"after Close",
     [](frmMain& w) {
         AcceptNextMessage();
         // Close asks first; OK lets it go through to the state with no picture.
         w.findChild<QAction*>("mnuFileClose")->trigger();
     }},
};

// Rows follow the menu bar order. Examples: mnuFile "EEEEHEE" is hidden only in full screen;
// mnuView "DEEEHED" is disabled with no picture, at start and after Close; mnuMaximize "DDEDDDD"
// is enabled only at normal size; mnuFullScreen "EEDEEEE" is disabled only then; mnuZoom1
// "EDDDDDD" is enabled only at start.
const MenuRow kMenuRows[] = {
    {"mnuFile", "&File", "", "EEEEHEE"},
    {"mnuFileOpen", "&Open...", "", "EEEEEEE"},
    {"mnuFileClose", "&Close", "", "EEEEEEE"},
    {"mnuFileBar0", "-", "", "EEEEEEE"},
    {"mnuFileSaveAs", "Save &As...", "", "EEEEEEE"},
    {"mnuFileBar1", "-", "", "EEEEEEE"},
    {"mnuFilePrint", "&Print...", "", "EEEEEEE"},
    {"mnuFileBar2", "-", "", "EEEEEEE"},
    {"mnuFileExit", "E&xit", "", "EEEEEEE"},
    {"mnuEdit", "&Edit", "", "EEEEHEE"},
    {"mnuEditCopy", "&Copy", "Ctrl+C", "EEEEEEE"},
    {"mnuEditPaste", "&Paste", "Ctrl+V", "EEEEEEE"},
    {"mnuFileBar5", "-", "", "EEEEEEE"},
    {"mnuClear", "&Clear construction lines", "", "EEEEEEE"},
    {"mnuView", "&View", "", "DEEEHED"},
    {"mnuMaximize", "&Maximize window", "", "DDEDDDD"},
    {"mnuFullScreen", "&Full Screen", "", "EEDEEEE"},
    {"mnuZoom", "&Zoom", "", "DEEEHED"},
    {"mnuZoom1_4", "  25% of Original Picture", "", "EEEEEEE"},
    {"mnuZoom1_2", "  50% of Original Picture", "", "EEEEEEE"},
    {"mnuZoom3_4", "  75% of Original Picture", "", "EEEEEEE"},
    {"mnuZoom1", "100% of Original Picture", "", "EDDDDDD"},
    {"mnuZoom1_25", "125% of Original Picture", "", "EEEEEEE"},
    {"mnuZoom1_5", "150% of Original Picture", "", "EEEEEEE"},
    {"mnuZoom1_75", "175% of Original Picture", "", "EEEEEEE"},
    {"mnuZoom2", "200% of Original Picture", "", "EEEEEEE"},
    {"mnuZoom2_5", "250% of Original Picture", "", "EEEEEEE"},
    {"mnuZoom3", "300% of Original Picture", "", "EEEEEEE"},
    {"mnuZoom3_5", "350% of Original Picture", "", "EEEEEEE"},
    {"mnuZoom4", "400% of Original Picture", "", "EEEEEEE"},
    {"mnuMeasure", "&Measure", "", "EEEEHEE"},
    {"mnuResultsLog", "Results &Log", "Ctrl+L", "EEEEEEE"},
    {"mnuExportResults", "&Export Results...", "Ctrl+E", "EEEEEEE"},
    {"mnuClearResults", "&Clear Results", "", "EEEEEEE"},
    {"mnuMeasureBar0", "-", "", "EEEEEEE"},
    {"mnuUndoPoint", "&Undo Last Point", "Backspace", "DDDDDDD"},
    {"mnuAbandon", "&Abandon Measurement", "Esc", "DDDDDDD"},
    {"mnuLoupe", "L&oupe", "F2", "EEEEEEE"},
    {"mnuMeasureBar1", "-", "", "EEEEEEE"},
    {"mnuKeepDrawings", "&Keep Drawings When Zooming", "", "EEEEEEE"},
    {"mnuLabelResults", "&Label Results", "", "EEEEEEE"},
    {"mnuScaleBar", "Scale &Bar...", "", "DDDDDDD"},
    {"mnuPrintToScale", "Print to &Scale...", "", "EEEEEEE"},
    {"mnuHelp", "&Help", "", "EEEEHEE"},
    {"mnuHelpAbout", "&About ", "", "EEEEEEE"},
};

// The menu bar as the table lists it: each menu, then its items, top to bottom.
std::vector<QAction*> MenuBarInOrder(frmMain& window)
{
    // Each top-level menu is followed by its items; separators count as items, and deeper submenus
    // are not entered.
    std::vector<QAction*> actions;
    for (QAction* menu : window.menuBar()->actions()) {
        actions.push_back(menu);
        if (menu->menu())
            for (QAction* item : menu->menu()->actions())
                actions.push_back(item);
    }
    return actions;
}

// Hidden wins over disabled, so a hidden and disabled action reads H.
char StateLetter(const QAction* action) { return !action->isVisible() ? 'H' : action->isEnabled() ? 'E' : 'D'; }

} // namespace

TEST(WindowFurnitureTest, EveryItemHasItsCaptionShortcutAndStateInEachStateOfTheWindow)
{
    frmMain window;
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (std::size_t state = 0; state < std::size(kMenuStates); ++state) {
        kMenuStates[state].enter(window);
        // Lets the state change finish before the menus are read.
        QApplication::processEvents();
        const std::vector<QAction*> actions = MenuBarInOrder(window);
        // A missing or extra item stops the state here, since it would shift every row after it.
        ASSERT_EQ(actions.size(), std::size(kMenuRows));
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const MenuRow& row = kMenuRows[i];
            const QAction* action = actions[i];
            SCOPED_TRACE(std::string(kMenuStates[state].name) + ", " + row.name);
            EXPECT_EQ(action->objectName().toStdString(), row.name);
            // A separator has no caption to compare, only its kind.
            if (std::string(row.caption) == "-")
                EXPECT_TRUE(action->isSeparator());
            else
                EXPECT_EQ(action->text().toStdString(), row.caption);
            EXPECT_EQ(action->shortcut().toString().toStdString(), row.shortcut);
            EXPECT_EQ(StateLetter(action), row.states[state]);
        }
    }
}

TEST(WindowFurnitureTest, EveryControlSitsAtItsDesignPlaceInItsFont)
{
    struct Place {
        const char* name;
        int left, top, width, height; // twips
        double points;                // 0: the default font
        bool bold;
    };
    // clang-format off
    const Place places[] = {
        {"Command1", 1560, 40, 550, 540, 0, false},    {"Command2", 2110, 40, 550, 540, 0, false},
        {"Command3", 3000, 40, 550, 540, 0, false},    {"Command4", 3792, 40, 550, 540, 0, false},
        {"Command6", 4344, 40, 550, 540, 0, false},    {"Command7", 4896, 40, 550, 540, 0, false},
        {"Command8", 5436, 40, 550, 540, 0, false},    {"cmdColour", 6720, 40, 550, 540, 0, false},
        {"Label1", 7380, 50, 876, 252, 7.5, true},     {"cboLineWidth", 7420, 280, 732, 288, 7.5, true},
        {"Label2", 9000, 36, 852, 252, 6.75, false},   {"Label3", 9000, 216, 972, 252, 6.75, false},
        {"Label4", 9000, 396, 1092, 252, 6.75, false}, {"lblLastAngle", 9912, 36, 372, 252, 6.75, false},
        {"lblLastDistance", 9912, 216, 396, 252, 6.75, false},
        {"lblLastSurface", 9912, 396, 480, 252, 6.75, false},
        {"Label5", 10476, 36, 1092, 252, 6.75, false}, {"Label6", 10476, 216, 1092, 252, 6.75, false},
        {"Label7", 10476, 396, 1092, 252, 6.75, false}, {"lblLastHR", 11436, 36, 372, 252, 6.75, false},
        {"lblCurrentZoom", 11436, 216, 372, 252, 6.75, false},
        {"lblCurrentColor", 11436, 396, 348, 156, 0, false},
        {"txtComment", 1560, 610, 10240, 285, 0, false},
        {"Image1(0)", 30, 40, 1400, 846, 0, false},    {"Image1(8)", 30, 40, 1400, 846, 0, false},
    };
    // clang-format on
    frmMain window;
    // Controls are looked up only under Picture3, so one placed elsewhere fails the ASSERT.
    auto* picture3 = window.findChild<QWidget*>("Picture3");
    ASSERT_NE(picture3, nullptr);
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        auto* control = picture3->findChild<QWidget*>(place.name);
        ASSERT_NE(control, nullptr);
        // Exact equality with the rectangle made from the design values; a single pixel off fails.
        EXPECT_EQ(control->geometry(), shell::TwipsRect(place.left, place.top, place.width, place.height));
        // A size of 0 means the control keeps the default font and its font is not checked.
        if (place.points > 0) {
            EXPECT_EQ(control->font().family(), "Arial");
            EXPECT_DOUBLE_EQ(control->font().pointSizeF(), place.points);
            EXPECT_EQ(control->font().bold(), place.bold);
        }
    }
    // lblLastHR is the one value drawn in blue.
    EXPECT_EQ(window.findChild<QLabel*>("lblLastHR")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The toolbar strip's height in pixels.
    EXPECT_EQ(picture3->height(), 65);
}

TEST(WindowFurnitureTest, AMoveOverAnEnabledToolButtonPutsItsSecondTooltipForGood)
{
    struct Tips {
        const char* button;
        const char* first;
        const char* second;
    };
    const Tips tips[] = {
        {"Command1", "Draw a construction line", "Build a construction line that can be used as a guideline"},
        {"Command2", "Measure an angle", "Click three points to measure an angle"},
        {"Command3", "Scale any known distance on the picture",
         "Click the two points of any known distance to define a scale"},
        {"Command4", "Measure the distance between two planes with a known offset", "Measure a single line (2D or 3D)"},
        {"Command6",
         "Measure the Cumulative Distance from a picture (SHIFT for multiple points and RIGHT MOUSE CLICK to end "
         "polyline)",
         "Determining the cumulative length of a 2D-curve"},
        {"Command7",
         "Measure the Surface Area from a picture (SHIFT for multiple points and RIGHT MOUSE CLICK to end polyline)",
         "Measure a closed surface (any shape)"},
        {"Command8",
         "Measure the Hydraulic Radius from a picture (SHIFT for multiple points and RIGHT MOUSE CLICK to end "
         "polyline)",
         "Simultaneously calculate the surface, perimeter and hydraulic radius of a closed surface"},
        {"cmdColour", "Select the line colour from a palette", "Select a strLineColor"},
    };
    frmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Sends a mouse move with no buttons straight to the button, synchronously, so hovering works
    // without a real pointer.
    const auto moveOver = [](QWidget* button) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
    };

    // A disabled button runs no handler: the distance tool keeps its first text until enabled.
    auto* command4 = window.findChild<QPushButton*>("Command4");
    // Command4 starts disabled; a move over it leaves its first tooltip in place.
    ASSERT_FALSE(command4->isEnabled());
    moveOver(command4);
    EXPECT_EQ(command4->toolTip(), tips[3].first);

    // Enabling the scale tools makes every button take the moves below.
    window.Module().SetScaleToolsEnabled(true);
    for (const Tips& tip : tips) {
        SCOPED_TRACE(tip.button);
        auto* button = window.findChild<QPushButton*>(tip.button);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->text().isEmpty()) << "pictures only";
        // Before any move the first text serves as tooltip, accessible name and description.
        EXPECT_EQ(button->toolTip(), tip.first);
        EXPECT_EQ(button->accessibleName(), tip.first);
        EXPECT_EQ(button->accessibleDescription(), tip.first);
        moveOver(button);
        EXPECT_EQ(button->toolTip(), tip.second);
        EXPECT_EQ(button->accessibleDescription(), tip.second) << "a screen reader reads the tooltip in force";
        EXPECT_EQ(button->accessibleName(), tip.first) << "the name stays";
        // A second move keeps the second text.
        moveOver(button);
        EXPECT_EQ(button->toolTip(), tip.second) << "never the first text again";
    }
    EXPECT_EQ(window.findChild<QComboBox*>("cboLineWidth")->toolTip(), "Select a line widh");
    EXPECT_EQ(window.findChild<QLineEdit*>("txtComment")->toolTip(), "Comment textbox");
}

TEST(WindowFurnitureTest, NoFrameBeforeTheFirstTickThenOneFrameAtATimeInANineSecondCycle)
{
    frmMain window;
    // Timer1 drives the logo frames.
    auto* timer1 = window.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer1, nullptr);
    EXPECT_TRUE(timer1->isActive()) << "it runs from the window's creation";
    EXPECT_EQ(timer1->interval(), 1000);
    // With the timer stopped, Timer1_Timer called by hand is the only source of ticks.
    timer1->stop(); // the test is the clock from here on
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Lists which of Image1(0) to Image1(8) are visible.
    const auto visibleFrames = [&window] {
        std::vector<int> visible;
        for (int i = 0; i < 9; ++i) {
            auto* frame = window.findChild<QWidget*>(QStringLiteral("Image1(%1)").arg(i));
            EXPECT_NE(frame, nullptr) << i;
            if (frame && frame->isVisible())
                visible.push_back(i);
        }
        return visible;
    };
    EXPECT_EQ(visibleFrames(), std::vector<int>{});
    for (int tick = 1; tick <= 10; ++tick) {
        window.Timer1_Timer();
        // Tick n shows frame (n - 1) % 9 alone: tick 1 shows 0, tick 9 shows 8, tick 10 shows 0
        // again.
        EXPECT_EQ(visibleFrames(), std::vector<int>{(tick - 1) % 9}) << "after tick " << tick;
    }
}

TEST(WindowFurnitureTest, TicksGoOnUnderAMessageBox)
{
    frmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* frame0 = window.findChild<QWidget*>("Image1(0)");
    bool shownUnderTheBox = false;
    // With the box as the timer's context, the answer is dropped if the box has already gone.
    WhenModalShows([&](QWidget* box) {
        // Answered once the first tick, a second after the window's creation, has come.
        QTimer::singleShot(1100, box, [&, box] {
            // Timer1 fires each second from the window's creation, so 1100 ms after the box shows,
            // the first frame should be up.
            shownUnderTheBox = frame0->isVisible();
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
    });
    // Show returns only once the box is answered, so the flag is set by then.
    window.MsgBox().Show("Waiting", "Logo", platform::MessageBox::Buttons::Ok);
    EXPECT_TRUE(shownUnderTheBox);
}

namespace {

frmDialog* OpenAboutWindow()
{
    // Counts the visible frmDialog windows among top-level widgets; expects at most one and
    // returns null when there is none.
    frmDialog* found = nullptr;
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<frmDialog*>(w); about && about->isVisible()) {
            found = about;
            ++count;
        }
    EXPECT_LE(count, 1) << "one About window";
    return found;
}

// Every label shows its whole text, in the window's own fonts.
void ExpectNoLabelClipped(QWidget* window)
{
    // For each label: text not empty, wide enough for its size hint, tall enough for one line of
    // its font, and wholly inside its parent.
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_LE(label->sizeHint().width(), label->width());
        EXPECT_LE(label->fontMetrics().height(), label->height());
        EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry())) << "inside its frame";
    }
}

} // namespace

TEST(WindowFurnitureTest, OneWindowBesideTheMainWindowThatCancelCloses)
{
    frmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* about = window.findChild<QAction*>("mnuHelpAbout");
    ASSERT_NE(about, nullptr);

    about->trigger();
    frmDialog* dialog = OpenAboutWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "About box");
    // No parent and not modal, so the main window keeps taking input while it is open.
    EXPECT_EQ(dialog->parentWidget(), nullptr) << "no owner";
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(dialog->windowIcon().isNull());
    EXPECT_EQ(dialog->size(), QSize(308, 207));
    // No minimize or maximize button, only the close box.
    EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    ExpectNoLabelClipped(dialog);
    EXPECT_EQ(dialog->findChild<QLabel*>("Label2")->text(), "Tessamark");
    EXPECT_EQ(dialog->findChild<QLabel*>("lblPlatform")->text(), "Windows 95-Vista");
    EXPECT_EQ(dialog->findChild<QLabel*>("lblVersion")->text(), "Version 2.1");

    // The main window stays in use while it is open.
    window.findChild<QPushButton*>("Command1")->click();
    // A click on the main window's first tool goes through while the About window is open.
    EXPECT_EQ(window.Module().State.ToolMode, 1);
    about->trigger();
    // A second trigger brings back the window already open rather than a new one.
    EXPECT_EQ(OpenAboutWindow(), dialog) << "the same window again";

    auto* cancel = dialog->findChild<QPushButton*>("Command1");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    cancel->click();
    // Cancel closes it, so no About window is visible any more.
    EXPECT_EQ(OpenAboutWindow(), nullptr);

    about->trigger();
    ASSERT_NE(OpenAboutWindow(), nullptr);
    // The close box has the same effect as Cancel.
    OpenAboutWindow()->close(); // the close box
    EXPECT_EQ(OpenAboutWindow(), nullptr);
}

TEST(WindowFurnitureTest, SharesTheAboutWindowsLookWithoutTitleBarOrButton)
{
    auto* splash = new frmSplash; // deletes itself when closed
    splash->show();
    // Frameless and without buttons, yet the same size as the About window.
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->findChild<QPushButton*>(), nullptr);
    EXPECT_EQ(splash->size(), QSize(308, 207));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred on the available screen area to within two pixels.
    EXPECT_LE((splash->geometry().center() - screen.center()).manhattanLength(), 2) << "centred";
    ExpectNoLabelClipped(splash);
    splash->close();
}

TEST(WindowFurnitureTest, CaptionIconAndANormalSizeCentredOnTheScreen)
{
    frmMain window;
    EXPECT_EQ(window.windowTitle(), "Tessamark");
    EXPECT_FALSE(window.windowIcon().isNull());
    window.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The normal size in pixels.
    EXPECT_EQ(window.size(), QSize(794, 548));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Placed before its frame's size is known: centred to within the frame's margins.
    EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 8);
}

TEST(WindowFurnitureTest, ValuesShowWholeAndTheCaptionsStayInPlace)
{
    frmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const char* const captions[] = {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7"};
    // Caption geometries are taken before the values change, to show below that they did not move.
    std::vector<QRect> before;
    for (const char* name : captions)
        before.push_back(window.findChild<QLabel*>(name)->geometry());
    auto* distance = window.findChild<QLabel*>("lblLastDistance");
    // A value wider than the design width, so the checks below prove the label grew.
    ASSERT_GT(distance->fontMetrics().horizontalAdvance("12345.6"), distance->width())
        << "the design width alone would clip it";

    // Values are set directly in the state, and UpdateResultsPanel writes them to the labels.
    auto& state = window.Module().State;
    state.LastAngle = 123.4f;
    state.LastDistance = 12345.6f;
    state.Sums.Area = 1234.5f;
    state.LastHydraulicRadius = 12345.6f;
    state.ZoomFactor = 3.5f;
    window.Module().UpdateResultsPanel();

    struct Value {
        const char* name;
        const char* text;
        const char* description;
    };
    const Value values[] = {{"lblLastAngle", "123.4°", "Last angle"},
                            {"lblLastDistance", "12345.6", "Last distance"},
                            {"lblLastSurface", "1234.5", "Last area"},
                            {"lblLastHR", "12345.6", "Last hydraulic radius"},
                            {"lblCurrentZoom", "3.5", "Current zoom"}};
    for (const Value& value : values) {
        SCOPED_TRACE(value.name);
        auto* label = window.findChild<QLabel*>(value.name);
        // fromUtf8 is needed for the degree sign in the angle.
        EXPECT_EQ(label->text(), QString::fromUtf8(value.text));
        // The text's width fits inside the label's contents, so none of it is clipped.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
        EXPECT_EQ(label->accessibleDescription(), value.description);
        // With no accessible name, a screen reader reads the label's text, and the description
        // says what it is.
        EXPECT_TRUE(label->accessibleName().isEmpty()) << "its text is what is read";
    }
    // The captions keep their places while the values grow.
    for (std::size_t i = 0; i < std::size(captions); ++i)
        EXPECT_EQ(window.findChild<QLabel*>(captions[i])->geometry(), before[i]) << captions[i];
    // The left edge stays at its design place, so the label grew to the right.
    EXPECT_EQ(distance->x(), shell::TwipsRect(9912, 216, 396, 252).x()) << "grows to the right";
}

TEST(WindowFurnitureTest, DrawnAtThePixelRatioTheyAreShownAtAndGreyedWhenDisabled)
{
    // Eight tool icons plus the program and About icons, ten in all.
    std::vector<QIcon> icons;
    for (const auto which : {shell::ToolIcon::ConstructionLine, shell::ToolIcon::Angle, shell::ToolIcon::Scale,
                             shell::ToolIcon::Distance, shell::ToolIcon::RunningLength, shell::ToolIcon::Area,
                             shell::ToolIcon::HydraulicRadius, shell::ToolIcon::Colour})
        icons.push_back(shell::MakeToolIcon(which));
    icons.push_back(shell::MakeProgramIcon());
    icons.push_back(shell::MakeAboutIcon());

    std::vector<QImage> seen;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            // At ratio 1.5 a 32 by 32 icon must give 48 by 48 pixels, drawn at that size.
            const QPixmap pixmap = icons[i].pixmap(QSize(32, 32), ratio);
            EXPECT_EQ(pixmap.size(), QSize(32, 32) * ratio) << "one pixel of its own for each device pixel";
            EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
        }
        const QImage image = icons[i].pixmap(QSize(32, 32)).toImage();
        int inked = 0;
        // Counts pixels more than half opaque; more than 40 of the 1024 means the icon is really
        // drawn.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(inked, 40);
        // Each icon is compared with every one before it, so no two are the same.
        for (const QImage& other : seen)
            EXPECT_NE(image, other) << "each its own";
        seen.push_back(image);
        // The disabled image must differ from the normal one.
        EXPECT_NE(icons[i].pixmap(QSize(32, 32), QIcon::Disabled).toImage(), image);
    }
}

TEST(WindowFurnitureTest, TheValuesStandAtTheTopOfTheirBoxesAsTheCaptionsDo)
{
    frmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& state = window.Module().State;
    // The same value in every box makes the label heights comparable.
    state.LastAngle = 12.5f;
    state.LastDistance = 12.5f;
    state.Sums.Area = 12.5f;
    state.LastHydraulicRadius = 12.5f;
    state.ZoomFactor = 1.5f;
    window.Module().UpdateResultsPanel();
    // The first and last rows with ink of a label drawn alone, in the toolbar's rows: the
    // boxes overlap, so the panel as a whole would mix rows.
    const auto ink = [&](const char* name) {
        auto* label = window.findChild<QLabel*>(name);
        const QImage drawn = label->grab().toImage();
        int first = -1, last = -1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qGray(drawn.pixel(x, y)) < 160) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        return std::make_pair(label->y() + first, label->y() + last);
    };
    const std::pair<const char*, const char*> rows[] = {{"Label2", "lblLastAngle"},
                                                        {"Label3", "lblLastDistance"},
                                                        {"Label4", "lblLastSurface"},
                                                        {"Label5", "lblLastHR"},
                                                        {"Label6", "lblCurrentZoom"}};
    for (const auto& [caption, value] : rows) {
        SCOPED_TRACE(value);
        const int captionTop = ink(caption).first, valueTop = ink(value).first;
        // The value's ink starts within one pixel of its caption's ink.
        EXPECT_LE(std::abs(valueTop - captionTop), 1);
        // And within three pixels of the top of its own box.
        EXPECT_LE(valueTop - window.findChild<QLabel*>(value)->y(), 3) << "at the top of its box";
    }
    // The zoom value's lowest ink row lies above the top of the colour swatch.
    EXPECT_LT(ink("lblCurrentZoom").second, window.findChild<QLabel*>("lblCurrentColor")->y())
        << "the zoom stands clear of the swatch below it";
}
