// Drives the real main window offscreen: real widgets, real modal dialogs answered
// from a timer while they run, mouse presses delivered as Qt events.

#include "Modal.h"

#include "platform/qt/DrawingSurfaceWidget.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// This is a full click, press then release, in the surface's own coordinates.
void Press(QWidget* surface, QPoint at) { QTest::mouseClick(surface, Qt::LeftButton, {}, at); }

} // namespace

TEST(MainWindowTest, ScaleThenATwoDimensionalDistance)
{
    frmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* picture2 = window.findChild<platform::qt::DrawingSurfaceWidget*>("Picture2");
    auto* command3 = window.findChild<QPushButton*>("Command3");
    auto* command4 = window.findChild<QPushButton*>("Command4");
    auto* lblLastDistance = window.findChild<QLabel*>("lblLastDistance");
    ASSERT_TRUE(picture2 && command3 && command4 && lblLastDistance);
    // Before any picture is loaded the surface is a 473x305 blank.
    EXPECT_EQ(picture2->Bitmap().size(), QSize(473, 305));
    EXPECT_FALSE(command4->isEnabled());

    command3->click();
    Press(picture2, {10, 10});
    QString scalePrompt;
    // The answer is set up before the press that opens the dialog. That press does not return
    // while the modal dialog is running.
    WhenModalShows([&](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        scalePrompt = input->windowTitle() + "|" + input->labelText();
        input->setTextValue("30");
        input->accept();
    });
    Press(picture2, {310, 10});
    EXPECT_EQ(scalePrompt, "Scale the picture|What is the real distance between the selected points ?");
    // The points (10,10) and (310,10) are 300 pixels apart. Thirty units over 300 pixels gives 0.1
    // units a pixel.
    EXPECT_FLOAT_EQ(window.Module().State.UnitsPerPixel, 0.1f);
    ASSERT_TRUE(command4->isEnabled());
    // (160,10) is the midpoint of the scale line from (10,10) to (310,10).
    EXPECT_EQ(picture2->Bitmap().pixel(160, 10), qRgb(0, 0, 0)) << "the scale line is drawn";

    WhenModalShows([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Cancel)->click(); // Cancel: 2D
    });
    command4->click();
    // ToolMode 30 is what choosing 2D with Cancel is expected to leave.
    EXPECT_EQ(window.Module().State.ToolMode, 30);

    Press(picture2, {10, 20});
    QString result;
    WhenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        result = box->windowTitle() + "|" + box->text();
        box->button(QMessageBox::Ok)->click();
    });
    Press(picture2, {40, 60});
    // From (10,20) to (40,60) is 30 across and 40 down, which is 50 pixels. At 0.1 units a pixel
    // that is 5.
    EXPECT_EQ(result, "Converted 2D-length|The distance is: 5");
    EXPECT_EQ(lblLastDistance->text(), "5");
    EXPECT_EQ(window.Module().State.ToolMode, 0);
}

TEST(MainWindowTest, TheWidthBoxHearsOnlyTheUsersChoicesAndFocusChanges)
{
    frmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* cbo = window.findChild<QComboBox*>("cboLineWidth");
    auto* command1 = window.findChild<QPushButton*>("Command1");
    ASSERT_TRUE(cbo && command1);
    // This is a reference, so it sees every later change to the instruction. toolInstruction
    // copies the text as it was right after choosing the tool.
    const auto& instruction = window.Module().State.InstructionText;
    command1->click();
    const std::string toolInstruction = instruction;
    ASSERT_EQ(cbo->currentText(), "3");

    // What a dialog's opening and closing does to the box: its edit box ends editing, and
    // the focus comes back with the window's activation.
    emit cbo->lineEdit()->editingFinished();
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(cbo, &back);
    QFocusEvent popupClosed(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(cbo, &popupClosed);
    EXPECT_EQ(instruction, toolInstruction);

    // The user's own moves still count.
    QFocusEvent clicked(QEvent::FocusIn, Qt::MouseFocusReason);
    // A focus-in for a mouse reason counts as the user's own move.
    QApplication::sendEvent(cbo, &clicked);
    EXPECT_EQ(instruction, "Select the line width of your choice from the menu");
    // Down arrow selects the next item of the list, which is a user's choice of width.
    QTest::keyClick(cbo, Qt::Key_Down); // the next item of the list
    EXPECT_EQ(instruction, "Line width selected");
}
