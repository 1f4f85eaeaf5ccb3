// The start-up sequence and the end of the program, with the real windows offscreen.

#include "Modal.h"

#include "TestProcess.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/QtProcess.h"
#include "shell/StartUp.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Each test gets a fresh temporary folder holding a 120 by 80 green PNG under a subfolder whose
// name has a blank, a known clipboard text, and its own TestProcess that counts program ends.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder that could not be made would make every path below point nowhere.
        ASSERT_TRUE(folder.isValid());
        // A folder name with a blank, as users have.
        ASSERT_TRUE(QDir(folder.path()).mkdir("my pictures"));
        picturePath = folder.path() + "/my pictures/photo.png";
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        ASSERT_TRUE(image.save(picturePath));
        // The clipboard is filled so the tests can show that start-up leaves it as it was.
        QGuiApplication::clipboard()->setText("the user's own text");
    }

    // Runs the start-up, answering its failure message if one shows.
    std::unique_ptr<frmMain> Start(const std::string& commandLine, QString* message = nullptr)
    {
        // The handler is set only when the caller wants the message; it records it as title, a
        // bar, then text, and accepts the box so start-up can go on.
        if (message) {
            WhenModalShows([message](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                *message = box->windowTitle() + "|" + box->text();
                box->accept();
            });
        }
        // processEvents lets events queued by start-up run before the test checks the window.
        auto window = shell::StartUp(commandLine, &process);
        QApplication::processEvents();
        return window;
    }

    QTemporaryDir folder;
    QString picturePath;
    TestProcess process;
};

} // namespace

TEST_F(StartUpTest, TheQuoteRuleTakesThePathBetweenQuotesOrTheWholeText)
{
    // Quotes are stripped only when the text both starts and ends with one: a quote at one end
    // stays, two quotes alone give an empty path, and blanks inside are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"photo.jpg", "photo.jpg"},       {"\"C:/my pictures/photo.jpg\"", "C:/my pictures/photo.jpg"},
        {"\"photo.jpg", "\"photo.jpg"}, // a quote at one end only stays
        {"photo.jpg\"", "photo.jpg\""},   {"\"\"", ""},
        {"my photo.jpg", "my photo.jpg"}, // blanks are part of the path
    };
    for (const auto& [text, path] : cases)
        EXPECT_EQ(shell::PathFromCommandLine(text), path) << text;
}

TEST_F(StartUpTest, AnEmptyCommandLineShowsTheEmptyMainWindow)
{
    auto window = Start("");
    EXPECT_TRUE(window->isVisible());
    // ToolMode 0 with an empty file name is the state with no picture.
    EXPECT_EQ(window->Module().State.ToolMode, 0);
    EXPECT_EQ(window->Document().CurrentPicture.FileName, "");
    EXPECT_FALSE(window->findChild<QMenu*>("mnuZoom")->menuAction()->isEnabled());
    EXPECT_FALSE(window->findChild<QMenu*>("mnuView")->menuAction()->isEnabled());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's own text");
    EXPECT_EQ(window->findChild<QWidget*>("frmSplash"), nullptr);
}

TEST_F(StartUpTest, AQuotedPathWithABlankOpensThePictureInTheScaleTool)
{
    // The path is wrapped in quotes because it contains the blank in "my pictures".
    auto window = Start("\"" + picturePath.toStdString() + "\"");
    EXPECT_TRUE(window->isVisible());
    // The test expects the name "Pasted file" here, not the path it was loaded from.
    EXPECT_EQ(window->Document().CurrentPicture.FileName, "Pasted file");
    EXPECT_EQ(window->Document().CurrentPicture.Width, 120.0f);
    EXPECT_EQ(window->Picture2().Bitmap().pixel(60, 40), qRgb(10, 200, 30));
    // The test takes ToolMode 20, zoom 1 and the question-arrow pointer as the scale tool being
    // chosen.
    EXPECT_EQ(window->Module().State.ToolMode, 20);
    EXPECT_EQ(window->Module().State.ZoomAtScale, 1.0f);
    EXPECT_EQ(window->Picture2().Pointer(), platform::PointerShape::ArrowQuestion);
    EXPECT_TRUE(window->findChild<QMenu*>("mnuZoom")->menuAction()->isEnabled());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's own text") << "the clipboard is left alone";
}

// A resize after the scale tool is chosen would reset its pointer: the window must be
// shown maximized, and have that size, before the picture is laid out in it.
TEST_F(StartUpTest, ThePictureIsTakenInOnlyOnceTheWindowIsShownMaximized)
{
    // An application-wide filter notes, at the first Show of a frmMain, whether a picture is
    // already in the document; it returns false so the event goes on as usual.
    struct ShowWatcher final : QObject {
        bool shown = false, pictureAlreadyIn = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (auto* main = qobject_cast<frmMain*>(watched); main && event->type() == QEvent::Show && !shown) {
                shown = true;
                pictureAlreadyIn = main->Document().CurrentPicture.Picture != nullptr;
            }
            return false;
        }
    } watcher;
    // Installed only around the start-up so no other window's events reach it.
    qApp->installEventFilter(&watcher);
    auto window = Start(picturePath.toStdString());
    qApp->removeEventFilter(&watcher);
    ASSERT_TRUE(watcher.shown);
    // No picture at the first Show means the picture was laid out after the window was shown.
    EXPECT_FALSE(watcher.pictureAlreadyIn);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->Document().CurrentPicture.Width, 120.0f);
    EXPECT_EQ(window->Picture2().Pointer(), platform::PointerShape::ArrowQuestion);
}

TEST_F(StartUpTest, AFileThatCannotBeLoadedGivesTheMessageAndTheEmptyWindow)
{
    // An opening quote with no closing one keeps the quote in the path, a missing file, and a lone
    // quote: each gives the same message and the empty window.
    for (const std::string& commandLine :
         {std::string("\"") + picturePath.toStdString(), std::string("/no/such/file.jpg"), std::string("\"")}) {
        QString message;
        auto window = Start(commandLine, &message);
        EXPECT_EQ(message, "Error loading BMP-file|Error loading the temporary BMP-file") << commandLine;
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Module().State.ToolMode, 0);
        EXPECT_EQ(window->Document().CurrentPicture.FileName, "");
    }
}

TEST_F(StartUpTest, TheStatusLineSaysWhyTheNamedPictureDidNotOpen)
{
    QString status;
    // The status line is read while the modal is still up, from whichever top-level window has
    // lblInstruction, before the modal is closed.
    WhenModalShows([&status](QWidget* modal) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* label = window->findChild<QLabel*>("lblInstruction"))
                status = label->text();
        modal->close();
    });
    auto window = shell::StartUp(folder.filePath("missing.png").toStdString(), &process);
    EXPECT_EQ(status, "The picture was not opened: no such file or directory");
}

TEST_F(StartUpTest, ANameThatIsNotUtf8ReachesTheFileSystemByteForByte)
{
    // "café.png" from a Latin-1 folder: é is the single byte 0xE9, which Qt's own copy of
    // the arguments would turn into a replacement character.
    std::string raw = folder.path().toStdString() + "/caf\xE9.png";
    // The picture is renamed to a name holding a byte that is not valid UTF-8.
    ASSERT_EQ(::rename(picturePath.toStdString().c_str(), raw.c_str()), 0);
    char program[] = "tessamark";
    char* argv[] = {program, raw.data(), nullptr};
    // QtProcess is built from hand-made argv so CommandLine is checked on the raw bytes, not on
    // Qt's converted copy.
    const std::string commandLine = platform::qt::QtProcess(nullptr, 2, argv).CommandLine();
    EXPECT_EQ(commandLine, raw);

    // The timer's context is this object, so the timer is dropped when the test ends and cannot
    // close a later test's modal.
    QObject guard; // a failure box must not hold the test: closed after five seconds
    QTimer::singleShot(5000, &guard, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    auto window = Start(commandLine);
    // Width 120 and ToolMode 20 show the file was found under its byte name and opened.
    EXPECT_EQ(window->Document().CurrentPicture.Width, 120.0f);
    EXPECT_EQ(window->Module().State.ToolMode, 20);
    ::unlink(raw.c_str()); // QTemporaryDir cannot see the name to remove it
}

TEST_F(StartUpTest, ClosingTheMainWindowClosesTheOthersAndEndsTheProcess)
{
    auto window = Start("");
    // A plain top-level widget stands in for any other window the program has open.
    QWidget about;
    about.show();
    ASSERT_TRUE(about.isVisible());
    window->close();
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(window->isVisible());
    // process.ends counts requests to end the program; at least one is expected.
    EXPECT_GE(process.ends, 1);

    auto again = Start("");
    // The count is taken again before Exit so only this window's end is measured.
    const int before = process.ends;
    again->mnuFileExit_Click();
    EXPECT_FALSE(again->isVisible());
    EXPECT_GT(process.ends, before);
}

TEST_F(StartUpTest, AKeyOrAClickOnItsFrameClosesIt)
{
    // Since the splash deletes itself, a QPointer is used: either it is gone or it is hidden.
    auto* byKey = new frmSplash; // deletes itself when closed
    QPointer<frmSplash> keyed(byKey);
    byKey->show();
    QTest::keyClick(byKey, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(keyed.isNull() || !keyed->isVisible());

    auto* byClick = new frmSplash;
    QPointer<frmSplash> clicked(byClick);
    byClick->show();
    auto* frame = byClick->findChild<QWidget*>("Frame1");
    ASSERT_NE(frame, nullptr);
    // The click at (40, 40) falls inside Frame1, not on the window's edge.
    QTest::mouseClick(frame, Qt::LeftButton, {}, {40, 40});
    QApplication::processEvents();
    EXPECT_TRUE(clicked.isNull() || !clicked->isVisible());
}
