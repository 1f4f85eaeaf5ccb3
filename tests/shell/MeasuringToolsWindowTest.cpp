// The angle, curve, area and hydraulic-radius tools in the real main window, offscreen:
// the toolbar button, presses and moves on the surface widget, the result read from the
// message box, and the results panel.

#include "Modal.h"

#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/Loupe.h"
#include "platform/qt/QtPicture.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using platform::qt::DrawingSurfaceWidget;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

class MeasuringToolsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        picture2 = window.findChild<DrawingSurfaceWidget*>("Picture2");
        status = window.findChild<QLabel*>("lblInstruction");
        ASSERT_TRUE(picture2 && status);
    }

    QPushButton* Button(const char* name) { return window.findChild<QPushButton*>(name); }
    QString Label(const char* name) { return window.findChild<QLabel*>(name)->text(); }
    QRgb Pixel(int x, int y) { return picture2->Bitmap().pixel(x, y); }

    void MoveTo(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, picture2->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picture2, &move);
    }

    // The pointer goes to the point, drawing the band there, and the button goes down.
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        MoveTo(at);
        QTest::mouseClick(picture2, button, {}, at);
    }

    // A press that opens a message box: the box's title and text, then OK.
    QString PressForMessage(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QString shown = "no message box";
        WhenModalShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            shown = box->windowTitle() + "|" + box->text();
            box->button(QMessageBox::Ok)->click();
        });
        Press(at, button);
        return shown;
    }

    // A scale of 0.1 units a pixel, which enables the tools that need one.
    void Calibrate()
    {
        Button("Command3")->click();
        Press({10, 10});
        WhenModalShows([](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(input, nullptr);
            input->setTextValue("30");
            input->accept();
        });
        Press({310, 10});
        ASSERT_FLOAT_EQ(window.Module().State.UnitsPerPixel, 0.1f);
        ASSERT_TRUE(Button("Command6")->isEnabled());
        picture2->Clear(); // the scale line off the surface, for the pixels looked at below
    }

    frmMain window;
    DrawingSurfaceWidget* picture2 = nullptr;
    QLabel* status = nullptr;
};

// Whether a widget has been painted since the spy was set on it.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

TEST_F(MeasuringToolsWindowTest, AngleFromThreePresses)
{
    Button("Command2")->click();
    EXPECT_EQ(status->text(), "Click three points to create an angle");
    Press({10, 10});
    Press({40, 50}, Qt::RightButton);
    MoveTo({200, 200});
    EXPECT_EQ(Pixel(120, 125), kBlack) << "the band runs from the vertex to the pointer";
    EXPECT_EQ(PressForMessage({70, 10}), "Calculated angle|The measured angle is: 73.7398 degrees");
    EXPECT_EQ(Pixel(120, 125), kWhite) << "the band moved to the third point and the arm covers it";
    EXPECT_EQ(Pixel(25, 30), kBlack) << "first arm";
    EXPECT_EQ(Pixel(55, 30), kBlack) << "second arm";
    EXPECT_EQ(Label("lblLastAngle"), "73.7°");
    EXPECT_EQ(window.Module().State.ToolMode, 0);

    Button("Command2")->click();
    Press({10, 100});
    Press({50, 100});
    EXPECT_EQ(PressForMessage({90, 100}), "Division by zero|Do not try to measure a angle of 0° or 180°");
    EXPECT_EQ(status->text(), "Measurement stopped: choose a tool to start again");
    EXPECT_EQ(Label("lblLastAngle"), "73.7°");
}

TEST_F(MeasuringToolsWindowTest, CurveFinishedWithTheRightButton)
{
    Calibrate();
    Button("Command6")->click();
    Press({10, 50});
    MoveTo({200, 50});
    EXPECT_EQ(Pixel(100, 50), kBlack) << "the band follows the pointer";
    Press({40, 90});
    EXPECT_EQ(Pixel(100, 50), kWhite) << "the old band is inverted away";
    EXPECT_EQ(status->text(), "When the whole curve is digitised, press the right mouse button");
    Press({70, 130});
    EXPECT_EQ(PressForMessage({70, 130}, Qt::RightButton),
              "Calculated cummulative distance|The cumulative distance is: 10");
    EXPECT_EQ(Pixel(25, 70), kBlack) << "the segments stay drawn";
    EXPECT_EQ(Pixel(55, 110), kBlack);
    EXPECT_EQ(Label("lblLastDistance"), "10");
    EXPECT_EQ(status->text(), "Digitising is stopped");
}

TEST_F(MeasuringToolsWindowTest, AreaClosedWithTheRightButton)
{
    Calibrate();
    Button("Command7")->click();
    Press({10, 10});
    Press({110, 10});
    Press({110, 110});
    MoveTo({60, 200});
    EXPECT_EQ(PressForMessage({60, 200}, Qt::RightButton), "Calculated surface area|The total surface area is: 50");
    EXPECT_EQ(Pixel(35, 105), kBlack) << "the closing edge runs to the right press";
    EXPECT_EQ(Pixel(85, 155), kWhite) << "the band to the right press is inverted away";
    EXPECT_EQ(Label("lblLastSurface"), "50");
    EXPECT_EQ(Label("lblLastDistance"), "20");
}

TEST_F(MeasuringToolsWindowTest, HydraulicRadiusReportsAreaPerimeterAndQuotient)
{
    Calibrate();
    Button("Command8")->click();
    Press({10, 10});
    Press({110, 10});
    Press({110, 110});
    EXPECT_EQ(status->text(), "When the whole surface is digitised, press the right mouse button");
    EXPECT_EQ(PressForMessage({110, 110}, Qt::RightButton),
              "Calculated values|The area is: 50   The perimeter is: 34.142   The hydraulic radius is: 1.464");
    EXPECT_EQ(Pixel(60, 60), kBlack) << "the closing edge";
    EXPECT_EQ(Label("lblLastSurface"), "50");
    EXPECT_EQ(Label("lblLastDistance"), "34.1");
    EXPECT_EQ(Label("lblLastHR"), "1.5");
    EXPECT_EQ(window.Module().State.ToolMode, 0);
}

TEST_F(MeasuringToolsWindowTest, UndoLastPointPutsBackThePixelsUnderItsSegmentAndItsLength)
{
    Calibrate();
    // Two construction lines for the curve to cross.
    Button("Command1")->click();
    Press({100, 5});
    Press({100, 200});
    Button("Command1")->click();
    Press({5, 100});
    Press({300, 100});
    Button("Command6")->click();
    Press({10, 50});
    Press({200, 60});
    MoveTo({50, 180}); // the band out to a wrong point, across both lines
    const QImage beforePoint = picture2->Bitmap().copy();
    Press({50, 180});
    MoveTo({250, 20});
    ASSERT_NE(picture2->Bitmap(), beforePoint);
    auto* undo = window.findChild<QAction*>("mnuUndoPoint");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(picture2->Bitmap(), beforePoint) << "every pixel as before the wrong point, band included";
    // The right point instead: the length of the clean trace, (190.26 + 102.96) x 0.1.
    Press({150, 150});
    EXPECT_EQ(PressForMessage({150, 150}, Qt::RightButton),
              "Calculated cummulative distance|The cumulative distance is: 29.322");
}

TEST_F(MeasuringToolsWindowTest, OnlyTheLiveToolsButtonShowsPressed)
{
    // Each button as it looks never chosen, then chosen, then after another tool: the
    // pressed look goes with the choice, on the screen as in the state.
    const char* const names[] = {"Command1", "Command2"};
    QImage plain[2];
    for (int i = 0; i < 2; ++i)
        plain[i] = Button(names[i])->grab().toImage();
    Button("Command1")->click();
    EXPECT_TRUE(Button("Command1")->isChecked());
    EXPECT_NE(Button("Command1")->grab().toImage(), plain[0]) << "chosen, it shows pressed";
    QApplication::processEvents();
    PaintSpy repainted(Button("Command1"));
    Button("Command2")->click();
    QApplication::processEvents();
    EXPECT_TRUE(Button("Command2")->isChecked());
    EXPECT_FALSE(Button("Command1")->isChecked());
    EXPECT_TRUE(repainted.painted) << "the screen still shows it pressed";
    EXPECT_EQ(Button("Command1")->grab().toImage(), plain[0]) << "another tool chosen, it shows plain again";
    Press({10, 10});
    Press({40, 50}, Qt::RightButton);
    PressForMessage({70, 10}); // the angle is done: no tool waits
    EXPECT_FALSE(Button("Command2")->isChecked());
    EXPECT_EQ(Button("Command2")->grab().toImage(), plain[1]);
}

TEST_F(MeasuringToolsWindowTest, TheLoupeFollowsThePointerAndWhatACtrlWheelBringsUnderIt)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(200, 180, 150));
    window.PastePicture(std::make_shared<platform::qt::BitmapPicture>(picture));
    auto* loupeItem = window.findChild<QAction*>("mnuLoupe");
    loupeItem->setChecked(true);
    Button("Command1")->click();
    platform::qt::Loupe& loupe = window.LoupeWindow();
    MoveTo({100, 80});
    QTest::qWait(50); // the loupe follows once a frame
    EXPECT_TRUE(loupe.isVisible());
    EXPECT_EQ(loupe.Centre(), QPoint(100, 80));

    // Ctrl+wheel zooms about the pointer, which stays where it is: the loupe shows what
    // is under it now, at once.
    auto* picture1 = picture2->parentWidget();
    const QPointF at = picture2->mapTo(picture1, QPointF(100, 80));
    QWheelEvent wheel(at, picture1->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(picture1, &wheel);
    ASSERT_EQ(window.Module().State.ZoomFactor, 1.25f);
    QTest::qWait(50);
    EXPECT_TRUE(loupe.isVisible()) << "hidden until the pointer moves";
    const QPointF now = picture2->mapFrom(picture1, at);
    EXPECT_EQ(loupe.Centre(), QPoint(qRound(now.x()), qRound(now.y())));
    EXPECT_NEAR(now.x(), 125, 1);

    // Off: hidden at the next move.
    loupeItem->setChecked(false);
    MoveTo({60, 60});
    QTest::qWait(50);
    EXPECT_FALSE(loupe.isVisible());
}
