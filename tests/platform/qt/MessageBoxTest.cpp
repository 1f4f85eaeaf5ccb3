// The message box over Qt: Ctrl+C copies it as text, its keys still answer it, and it is
// wide enough for its whole title.

#include "Modal.h"

#include "platform/qt/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMessageBox>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using platform::MessageBox;
using platform::qt::QtMessageBox;

TEST(MessageBoxTest, CtrlCCopiesTitleTextAndButtonsAndTheKeysStillAnswer)
{
    struct Case {
        MessageBox::Buttons buttons;
        Qt::Key answer;
        int result;
        QString copied;
    };
    const QString rule = "---------------------------\n";
    const Case cases[] = {
        {MessageBox::Buttons::Ok, Qt::Key_Return, MessageBox::Ok,
         rule + "Converted 2D-length\n" + rule + "The distance is: 2.5\n" + rule + "OK\n" + rule},
        {MessageBox::Buttons::OkCancel, Qt::Key_Escape, MessageBox::Cancel,
         rule + "Converted 2D-length\n" + rule + "The distance is: 2.5\n" + rule + "OK   Cancel\n" + rule},
    };
    QWidget parent;
    parent.show();
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText("before");
        QString copied;
        WhenModalShows([&](QWidget* modal) {
            // The shortcut belongs to the box's window, so it acts once that is active.
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
            QTest::keyClick(modal, Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
            QTest::keyClick(modal, c.answer);
        });
        EXPECT_EQ(QtMessageBox(&parent).Show("The distance is: 2.5", "Converted 2D-length", c.buttons), c.result);
        EXPECT_EQ(copied.toStdString(), c.copied.toStdString());
    }
}

TEST(MessageBoxTest, AsWideAsItsWholeTitleNeedsWhateverItsText)
{
    QWidget parent;
    parent.show();
    // The title bar's font is bold in the window managers we know; beside the title stand
    // the window's icon and three buttons, each at least as wide as the bar is high.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int bar = std::max(parent.style()->pixelMetric(QStyle::PM_TitleBarHeight), QFontMetrics(titleFont).height());
    const char* const titles[] = {"Converted 2D-length", "Calculated cummulative distance",
                                  "This action will erase the current file from memory"};
    for (const char* title : titles) {
        SCOPED_TRACE(title);
        int width = 0;
        WhenModalShows([&width](QWidget* modal) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
            width = modal->width();
            QTest::keyClick(modal, Qt::Key_Return);
        });
        QtMessageBox(&parent).Show("5", title, MessageBox::Buttons::Ok);
        EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(QString::fromUtf8(title)) + 4 * bar);
    }
}
