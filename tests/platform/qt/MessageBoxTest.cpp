// The message box over Qt: Ctrl+C copies it as text, and its keys still answer it.

#include "Modal.h"

#include "platform/qt/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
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
