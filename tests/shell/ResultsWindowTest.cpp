// The Results window in the real main window: shown and hidden from the Measure menu,
// remembered by the next window, gone with the menus in the full-screen view, rows
// coming in as results are reported, and Ctrl+C in the table copying the chosen rows as
// tab-separated text while Edit > Copy keeps its own Ctrl+C elsewhere.

#include "Modal.h"
#include "TestProcess.h"

#include "platform/qt/QtPicture.h"
#include "shell/ResultsWindow.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace {

platform::PicturePtr GreyPicture()
{
    // A uniform 300 by 200 grey picture, enough for the measure tools to have something to click
    // on; its content plays no part in the results.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    return std::make_shared<platform::qt::BitmapPicture>(image);
}

// What earlier windows of this test run remembered.
void ForgetSettings() { QSettings(QStringLiteral("Tessamark"), QStringLiteral("Tessamark")).clear(); }

// Looks an action up by object name; findChild gives null when no action has that name, and the
// callers use the result at once, so a renamed action ends the test with a crash rather than a
// failed expectation.
QAction* Action(frmMain& window, const char* name) { return window.findChild<QAction*>(name); }

// Runs the scale tool once: picks it, presses at x 10 and then at x 110, and types the answer into
// the input dialog; each call adds one row to the results log, as the second test counts.
void Calibrate(frmMain& window, const QString& answer)
{
    auto& m = window.Module();
    m.Command3_Click();
    m.Picture2_MouseDown(1, 0, 10, 10);
    // The handler is registered before the second press because that press is the one after which
    // the input dialog comes up, and the test must not wait on it.
    WhenModalShows([answer](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        input->setTextValue(answer);
        input->accept();
    });
    m.Picture2_MouseDown(1, 0, 110, 10);
}

} // namespace

TEST(ResultsWindowTest, TheMenuShowsAndHidesItAndTheNextWindowRemembersWhereItWas)
{
    // Cleared at both ends so a window here neither picks up nor leaves behind a remembered dock
    // place.
    ForgetSettings();
    {
        // The inner block destroys the first window before the second is built, so what the second
        // shows can only come from what the first left behind.
        TestProcess process;
        frmMain window(nullptr, &process);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto& dock = window.ResultsWindow();
        EXPECT_FALSE(dock.isVisible()) << "hidden until the user asks for it";
        EXPECT_EQ(dock.windowTitle(), "Results");
        // The viewport height is taken before the dock appears so the shrink below can be measured
        // against it.
        const int viewportHeight = window.findChild<QWidget*>("Picture1")->height();
        Action(window, "mnuResultsLog")->trigger();
        EXPECT_TRUE(dock.isVisible());
        EXPECT_EQ(window.dockWidgetArea(&dock), Qt::BottomDockWidgetArea);
        // A short wait lets the layout that follows the dock's appearance run before the viewport
        // is measured again.
        QTest::qWait(50);
        EXPECT_LT(window.findChild<QWidget*>("Picture1")->height(), viewportHeight)
            << "the viewport is laid out again in the room the dock leaves";
        window.addDockWidget(Qt::RightDockWidgetArea, &dock); // the user moves it
        // Closed before the block ends; the next window finds the dock shown on the right, so by
        // then its visibility and place are kept.
        window.close();
    }
    TestProcess process;
    frmMain next(nullptr, &process);
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_TRUE(next.ResultsWindow().isVisible());
    EXPECT_TRUE(Action(next, "mnuResultsLog")->isChecked());
    EXPECT_EQ(next.dockWidgetArea(&next.ResultsWindow()), Qt::RightDockWidgetArea);
    // Closing the dock by itself, not through the menu, must still uncheck the menu item, so the
    // item follows the dock both ways.
    next.ResultsWindow().close(); // its own close button
    EXPECT_FALSE(Action(next, "mnuResultsLog")->isChecked());
    ForgetSettings();
}

TEST(ResultsWindowTest, RowsComeInAsResultsAreReportedAndCtrlCCopiesTheChosenRows)
{
    ForgetSettings();
    TestProcess process;
    frmMain window(nullptr, &process);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A picture must be present before the scale tool can take points.
    window.PastePicture(GreyPicture());
    Action(window, "mnuResultsLog")->trigger();
    Calibrate(window, "4 m");
    Calibrate(window, "8 mm");
    // Two calibrations give two rows in order; row 1 is the second, so its unit is "mm".
    auto& table = window.ResultsWindow().Table();
    ASSERT_EQ(table.model()->rowCount(), 2);
    EXPECT_EQ(table.model()->index(1, int(measure::LogColumn::Unit)).data().toString(), "mm");

    // A known text beforehand means a Ctrl+C that copied nothing leaves one line, which fails the
    // count below.
    QGuiApplication::clipboard()->setText("before");
    // Focus in the table makes Ctrl+C reach the table rather than the Edit > Copy shortcut.
    table.setFocus();
    table.selectRow(1);
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    // SkipEmptyParts drops the empty piece after the final newline, leaving the header and the
    // row.
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << "the header and the one row chosen";
    EXPECT_TRUE(lines[0].startsWith("#\tTime\tPicture\tTool\tValue\tUnit"));
    const QStringList cells = lines[1].split('\t');
    // One cell per log column; with the header's order, index 3 is Tool, 4 Value and 5 Unit.
    ASSERT_EQ(cells.size(), measure::kLogColumnCount);
    EXPECT_EQ(cells[3], "Scale");
    EXPECT_EQ(cells[4], "8");
    EXPECT_EQ(cells[5], "mm");
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage()) << "the picture was not copied";
    ForgetSettings();
}

TEST(ResultsWindowTest, TheFullScreenViewHidesItAndTheNormalViewBringsItBack)
{
    ForgetSettings();
    TestProcess process;
    frmMain window(nullptr, &process);
    // Full screen is entered from the maximized window, as in the menu-state test.
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.PastePicture(GreyPicture());
    Action(window, "mnuResultsLog")->trigger();
    ASSERT_TRUE(window.ResultsWindow().isVisible());
    // Full screen first shows a dialog; it is accepted so the switch goes through.
    WhenModalShows([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    Action(window, "mnuFullScreen")->trigger();
    // In full screen the menus are hidden and the dock with them.
    EXPECT_FALSE(Action(window, "mnuMeasure")->isVisible());
    EXPECT_FALSE(window.ResultsWindow().isVisible());
    // Back in the normal view the dock returns, because it was shown before the switch.
    window.Views().RestoreNormalView();
    EXPECT_TRUE(Action(window, "mnuMeasure")->isVisible());
    EXPECT_TRUE(window.ResultsWindow().isVisible());
    ForgetSettings();
}
