// Save As, Copy, Print, Clear, Close, the two views and a dropped picture in the real
// main window, offscreen, with the dialogs answered as a user would.

#include "FileSizeLimit.h"
#include "NoisePicture.h"
#include "PdfPlacement.h"

#include "measure/NumberText.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtPrinter.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QColorSpace>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <sys/stat.h>

using platform::qt::BitmapPicture;
using platform::qt::DrawingSurfaceWidget;

namespace {

// Builds a one-colour picture in RGB32, the same format as the surface bitmap it is compared
// against.
QImage Plain(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// If the file cannot be opened, readAll gives an empty array. The comparisons that use it then
// fail instead of stopping the test.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Whether a label shows its text as written: QLabel reads a text that looks like markup
// ("a<b>c") as rich text unless told otherwise.
bool ShowsAsPlainText(const QLabel& label)
{
    // QLabel's automatic format uses Qt::mightBeRichText to decide. So a label shows its text as
    // written either when forced to plain or when the heuristic would not take the text as markup.
    return label.textFormat() == Qt::PlainText || !Qt::mightBeRichText(label.text());
}

// The text and title of the next message box, answered with the given button.
struct Answered {
    // These stay as they were unless a message box actually appeared.
    QString text, title;
    bool plain = false; // its text laid out as plain text
};
void AnswerNextMessage(Answered& seen, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    // The timer has no parent and frees itself with deleteLater once done. It polls every 5 ms
    // because the box opens modally inside the caller's trigger, which does not return until the
    // box is answered.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // Gives up after ten seconds, so that a box that never came answers no later test.
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, button, ticks = 0]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box && ++ticks < 2000)
            return;
        timer->stop();
        timer->deleteLater();
        if (box) {
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            // qt_msgbox_label is the object name QMessageBox gives its text label. If no such
            // label is found, plain stays false.
            seen = {box->text(), box->windowTitle(), label && ShowsAsPlainText(*label)};
            box->button(button)->click();
        }
    });
    timer->start();
}

class OutputAndViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        picture2 = window.findChild<DrawingSurfaceWidget*>("Picture2");
        ASSERT_NE(picture2, nullptr);
    }

    // EXPECT is used rather than ASSERT because ASSERT cannot be used in a function that returns a
    // value. A missing action still returns null.
    QAction* Action(const char* name) const
    {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    // A top-level menu's own item, which carries its enabled and visible state.
    QAction* Menu(const char* name) const
    {
        auto* menu = window.findChild<QMenu*>(QString::fromLatin1(name));
        EXPECT_NE(menu, nullptr) << name;
        return menu ? menu->menuAction() : nullptr;
    }
    template <class Widget>
    Widget* Child(const char* name) const
    {
        return window.findChild<Widget*>(QString::fromLatin1(name));
    }

    // The picture goes straight to the window's paste, with no clipboard involved.
    void Paste(const QImage& image) { window.PastePicture(std::make_shared<BitmapPicture>(image)); }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(picture2, button, {}, at); }
    void MoveTo(QPoint at, Qt::MouseButtons held = Qt::NoButton)
    {
        // The event is built by hand because QTest::mouseMove cannot say which buttons are held
        // during a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), picture2->mapToGlobal(QPointF(at)), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(picture2, &move);
    }
    // Chooses the construction-line tool, then clicks once at each end.
    void ConstructionLine(QPoint from, QPoint to)
    {
        Child<QPushButton>("Command1")->click();
        Click(from);
        Click(to);
    }
    // Chooses a name in the save dialog, as typed.
    void SaveAs(const QString& path)
    {
        // Uses the same polling as AnswerNextMessage. The name is typed into the dialog's field
        // named fileNameEdit and accepted as a user would.
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, path] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        timer->start();
        // The timer is started first because the dialog runs modally inside this trigger.
        Action("mnuFileSaveAs")->trigger();
    }

    // Members are built in declaration order. The directory exists before the PDF path is taken
    // from it, and the printer exists before the window gets a pointer to it. The window is
    // destroyed first, before the printer.
    QTemporaryDir dir;
    QString pdf = dir.filePath("page.pdf");
    platform::qt::QtPrinter printer{pdf};
    frmMain window{nullptr, nullptr, &printer};
    DrawingSurfaceWidget* picture2 = nullptr;
};

} // namespace

TEST_F(OutputAndViewsTest, SaveAsWritesTheSurfaceWithItsLinesAndBandThatAnotherProgramReadsBack)
{
    // ImageMagick reads the saved file back independently of Qt's readers.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    ASSERT_FALSE(convert.isEmpty()) << "ImageMagick's convert is part of the set-up";
    Paste(Noise(97, 61, 7));
    Action("mnuZoom2")->trigger();
    // 97x61 at zoom 2 gives 194x122.
    ASSERT_EQ(picture2->Bitmap().size(), QSize(194, 122));
    ConstructionLine({10, 10}, {150, 90});
    Child<QPushButton>("Command1")->click();
    Click({20, 100});
    const QRgb underBand = picture2->Bitmap().pixel(100, 100);
    MoveTo({180, 100}); // the band, inverted on the surface
    // ~ flips every bit, alpha included, and the OR restores full alpha. So only the colour bits
    // are inverted, as the band does.
    ASSERT_EQ(picture2->Bitmap().pixel(100, 100), ~underBand | 0xFF000000u);

    // No extension: none is added. The name reads as markup to anything that looks for it.
    const QString path = dir.filePath("measured a<b>c");
    SaveAs(path);
    ASSERT_TRUE(QFile::exists(path));
    const auto* status = window.statusBar()->findChild<QLabel*>("lblInstruction");
    EXPECT_EQ(status->text(), path + " saved");
    ASSERT_TRUE(Qt::mightBeRichText(status->text())) << "the name looks like markup";
    EXPECT_TRUE(ShowsAsPlainText(*status));

    const QString png = dir.filePath("read-back.png");
    // The "bmp:" prefix tells convert to read the extensionless file as BMP.
    ASSERT_EQ(QProcess::execute(convert, {"bmp:" + path, png}), 0);
    QImage readBack = QImage(png).convertToFormat(QImage::Format_RGB32);
    readBack.setColorSpace({}); // ImageMagick tags its PNG as sRGB; the pixels are what count
    EXPECT_EQ(readBack, picture2->Bitmap());
}

TEST_F(OutputAndViewsTest, AFailedSaveOverAnExistingFileLeavesItAndSaysWhy)
{
    Paste(Noise(400, 300, 3));
    const QString path = dir.filePath("earlier a<b>c.bmp");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the user's earlier picture");
    old.close();

    Answered seen;
    {
        // The limit is 64 << 10 = 65536 bytes. A 400x300 picture is 120000 pixels, which exceeds
        // it at 8 or more bits a pixel. The limit ends with this block, before the file is read
        // back.
        const support::FileSizeLimit full(rlim_t{64} << 10);
        // The answerer is set before SaveAs because the failure report opens inside its trigger.
        AnswerNextMessage(seen);
        SaveAs(path);
    }

    // The earlier file must hold exactly what was written to it above.
    EXPECT_EQ(ReadAll(path), QByteArray("the user's earlier picture"));
    EXPECT_EQ(seen.title, "Save As") << "the only box is the report: replacing asks nothing";
    EXPECT_TRUE(seen.text.contains(path)) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains("File too large")) << seen.text.toStdString();
    ASSERT_TRUE(Qt::mightBeRichText(seen.text)) << "the name looks like markup";
    EXPECT_TRUE(seen.plain) << "the name shown as it is written";
}

TEST_F(OutputAndViewsTest, CopyOffersTheSurfaceToOtherProgramsAsBitmapAndPng)
{
    Paste(Noise(83, 41, 9));
    ConstructionLine({5, 5}, {70, 30});
    // Text goes on the clipboard first. If it is absent after the copy, Copy replaced the
    // clipboard contents rather than adding to them.
    QApplication::clipboard()->setText("older text");
    Action("mnuEditCopy")->trigger();
    const QMimeData* offered = QApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    EXPECT_FALSE(offered->hasText()) << "cleared first";
    // Each offered format is decoded on its own and must match the surface pixel for pixel.
    for (const char* type : {"image/bmp", "image/png"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(QImage::fromData(offered->data(type)).convertToFormat(QImage::Format_RGB32), picture2->Bitmap());
    }
    EXPECT_EQ(Action("mnuEditCopy")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
}

TEST_F(OutputAndViewsTest, PrintPutsTheSurfaceFiftyTwipsDownAtItsOwnSizeSoZoomTwoPrintsTwiceAsLarge)
{
    Paste(Plain(192, 96, Qt::darkCyan));
    auto* txtComment = Child<QLineEdit>("txtComment");
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    struct Case {
        const char* zoom;
        double width, height; // points: 96 pixels make an inch of 72 points
    };
    // At 96 pixels to 72 points, 192x96 pixels print as 144x72 points at zoom 1. Zoom 2 doubles
    // the surface to 384x192 pixels, which prints as 288x144 points.
    for (const Case& c : {Case{"mnuZoom1", 144, 72}, Case{"mnuZoom2", 288, 144}}) {
        SCOPED_TRACE(c.zoom);
        Action(c.zoom)->trigger();
        txtComment->setText("typed by the user");
        Action("mnuFilePrint")->trigger();
        // Printing replaces whatever was typed in the comment box with the hint about zooming.
        EXPECT_EQ(txtComment->text(), "Scale the printed picture with the Zoom menu if needed");

        // Twenty twips make a point, so 50 twips is the 2.5 points expected for top. Each check
        // allows 0.07 points either way.
        const std::vector<fixtures::Placed> placed = fixtures::PlacedImages(ReadAll(pdf));
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_NEAR(placed[0].left, 0, 0.07);
        EXPECT_NEAR(placed[0].top, 2.5, 0.07); // 50 twips
        EXPECT_NEAR(placed[0].width, c.width, 0.07);
        EXPECT_NEAR(placed[0].height, c.height, 0.07);

        // Poppler's view of the same page: the surface's pixels at 96 per inch.
        if (!pdfimages.isEmpty()) {
            QProcess list;
            list.start(pdfimages, {"-list", pdf});
            ASSERT_TRUE(list.waitForFinished());
            const QList<QByteArray> row = list.readAllStandardOutput().split('\n').value(2).simplified().split(' ');
            EXPECT_EQ(row.value(3).toInt(), picture2->Bitmap().width());
            EXPECT_EQ(row.value(4).toInt(), picture2->Bitmap().height());
            EXPECT_EQ(row.value(12).toInt(), 96) << "x-ppi";
        }
    }
}

TEST_F(OutputAndViewsTest, PrintWithAPrinterThatFailsSaysWhyAndTheWindowGoesOn)
{
    // The directory does not exist, so this printer cannot write its page. A second window is
    // built around it, apart from the fixture's.
    platform::qt::QtPrinter unwritable(dir.filePath("no/such/dir/page.pdf"));
    frmMain other(nullptr, nullptr, &unwritable);
    Answered seen;
    AnswerNextMessage(seen);
    other.findChild<QAction*>("mnuFilePrint")->trigger();
    EXPECT_TRUE(seen.text.contains("could not be printed")) << seen.text.toStdString();
    EXPECT_EQ(other.findChild<QLineEdit*>("txtComment")->text(), "Printing failed");
}

TEST_F(OutputAndViewsTest, AfterClearAtEveryZoomAPressLandsOnThePixelPressed)
{
    Paste(Plain(64, 48, Qt::white));
    // Twelve zoom items, from a quarter to four times.
    static const char* const zooms[] = {"mnuZoom1_4",  "mnuZoom1_2", "mnuZoom3_4",  "mnuZoom1",
                                        "mnuZoom1_25", "mnuZoom1_5", "mnuZoom1_75", "mnuZoom2",
                                        "mnuZoom2_5",  "mnuZoom3",   "mnuZoom3_5",  "mnuZoom4"};
    for (const char* zoom : zooms) {
        SCOPED_TRACE(zoom);
        Action(zoom)->trigger();
        const QSize size = picture2->Bitmap().size();
        // The diagonal runs corner to corner, so Clear has something to erase at every size.
        ConstructionLine({0, 0}, {size.width() - 1, size.height() - 1});
        Action("mnuClear")->trigger();
        ASSERT_EQ(picture2->Bitmap().size(), size);
        ASSERT_EQ(picture2->Bitmap(), Plain(size.width(), size.height(), Qt::white)) << "every line is gone";

        // At width 1 the line is exactly one pixel tall, so the pixels just above and below it can
        // be checked for white.
        Child<QComboBox>("cboLineWidth")->setEditText("1");
        // The ends are at x = 1 and width - 2, so the pixels just beyond each end lie inside the
        // bitmap and must stay white.
        const int y = size.height() / 2, right = size.width() - 2;
        ConstructionLine({1, y}, {right, y});
        const QImage& bitmap = picture2->Bitmap();
        EXPECT_EQ(bitmap.pixel(1, y), qRgb(0, 0, 0));
        EXPECT_EQ(bitmap.pixel(right, y), qRgb(0, 0, 0));
        EXPECT_EQ(bitmap.pixel(0, y), qRgb(255, 255, 255));
        EXPECT_EQ(bitmap.pixel(right + 1, y), qRgb(255, 255, 255));
        EXPECT_EQ(bitmap.pixel(1, y - 1), qRgb(255, 255, 255));
        EXPECT_EQ(bitmap.pixel(1, y + 1), qRgb(255, 255, 255));
    }
}

TEST_F(OutputAndViewsTest, CloseAsksAndOnlyOkBlanksTheSurfaceAndDisablesTheMenus)
{
    const QImage photo = Noise(90, 70, 4);
    Paste(photo);
    Answered seen;
    // Cancel first: the picture and the menus must stay as they were.
    AnswerNextMessage(seen, QMessageBox::Cancel);
    Action("mnuFileClose")->trigger();
    EXPECT_EQ(seen.title, "This action will erase the current file from memory");
    EXPECT_TRUE(Menu("mnuZoom")->isEnabled());
    EXPECT_TRUE(Menu("mnuView")->isEnabled());
    EXPECT_EQ(picture2->Bitmap(), photo);

    AnswerNextMessage(seen, QMessageBox::Ok);
    Action("mnuFileClose")->trigger();
    EXPECT_FALSE(Menu("mnuZoom")->isEnabled());
    EXPECT_FALSE(Menu("mnuView")->isEnabled());
    EXPECT_EQ(picture2->Bitmap(), Plain(90, 70, Qt::white)) << "blank at the size it had";
    EXPECT_EQ(window.Document().CurrentPicture.FileName, "");
}

TEST_F(OutputAndViewsTest, ClearWithNoPictureSaysSoAndTheWindowStays)
{
    Answered seen;
    AnswerNextMessage(seen);
    Action("mnuClear")->trigger();
    EXPECT_EQ(seen.text, "No picture is loaded, first load a picture");
    EXPECT_EQ(seen.title, "ERROR: Blank page");
    EXPECT_TRUE(window.isVisible());
}

TEST_F(OutputAndViewsTest, FullScreenAndBackWithAPanInBetweenThenAResizeKeepsThePlace)
{
    // The picture is larger than the viewport, so the vertical bar's minimum becomes negative once
    // the window is maximized.
    Paste(Noise(1500, 1100, 5));
    auto* vScroll1 = Child<QScrollBar>("VScroll1");
    auto* hScroll1 = Child<QScrollBar>("HScroll1");
    auto* picture3 = Child<QWidget>("Picture3");
    EXPECT_TRUE(Action("mnuMaximize")->isEnabled());
    EXPECT_FALSE(Action("mnuFullScreen")->isEnabled());

    Action("mnuMaximize")->trigger();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_FALSE(Action("mnuMaximize")->isEnabled());
    ASSERT_TRUE(Action("mnuFullScreen")->isEnabled());
    ASSERT_LT(vScroll1->minimum(), 0) << "the picture is larger than the viewport";
    // Centred means the value is the minimum divided by 2.25, clamped to a coordinate.
    EXPECT_EQ(vScroll1->value(), measure::ToCoordinateClamped(vScroll1->minimum() / 2.25)) << "centred";

    // The view is moved away from the centre so that restoring this place can be told apart from
    // centring.
    vScroll1->setValue(vScroll1->minimum() + 100);
    const int v = vScroll1->value(), h = hScroll1->value();
    Answered seen;
    AnswerNextMessage(seen);
    Action("mnuFullScreen")->trigger();
    EXPECT_EQ(seen.text, "Click on the picture to restore the normal view");
    EXPECT_EQ(seen.title, "Instruction");
    EXPECT_FALSE(window.menuBar()->isVisible());
    EXPECT_FALSE(picture3->isVisible());
    EXPECT_FALSE(vScroll1->isVisible() || hScroll1->isVisible());
    EXPECT_EQ(window.Module().State.ToolMode, -20);
    EXPECT_EQ(std::make_pair(vScroll1->value(), hScroll1->value()), std::make_pair(v, h));

    // The middle button drags the picture like a sheet.
    const QPoint surfaceAt = picture2->pos();
    QTest::mousePress(picture2, Qt::MiddleButton, {}, {300, 300});
    MoveTo({280, 270}, Qt::MiddleButton);
    QTest::mouseRelease(picture2, Qt::MiddleButton, {}, {280, 270});
    // The drag from (300,300) to (280,270) is (-20,-30), and the surface moves by exactly that.
    EXPECT_EQ(picture2->pos(), surfaceAt + QPoint(-20, -30));
    EXPECT_EQ(picture2->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window.Module().State.ToolMode, -20);

    const QImage before = picture2->Bitmap();
    // A press in full screen only restores the normal view, so the bitmap is checked as unchanged
    // below.
    Click({300, 300}, Qt::RightButton);
    EXPECT_EQ(window.Module().State.ToolMode, 0);
    EXPECT_TRUE(window.menuBar()->isVisible());
    EXPECT_TRUE(picture3->isVisible());
    EXPECT_TRUE(vScroll1->isVisible() && hScroll1->isVisible());
    EXPECT_EQ(std::make_pair(vScroll1->value(), hScroll1->value()), std::make_pair(v, h)) << "as saved on entering";
    EXPECT_EQ(picture2->Bitmap(), before) << "the press draws nothing";

    // From now on a resize keeps the place instead of centring.
    vScroll1->setValue(v + 50);
    window.showNormal();
    QTRY_VERIFY(!window.isMaximized());
    EXPECT_EQ(vScroll1->value(), v + 50);
    EXPECT_TRUE(Action("mnuMaximize")->isEnabled());
    EXPECT_FALSE(Action("mnuFullScreen")->isEnabled());
}

TEST_F(OutputAndViewsTest, ADroppedPictureComesInAsAPasteAndTheScaleToolFollows)
{
    // The enter event goes first so the surface can take the drag, and then the drop is sent at
    // the same point.
    const auto drop = [this](QMimeData* data) {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture2, &enter);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture2, &event);
        QApplication::processEvents(); // the paste runs once the other program is let go
    };
    const QImage first = Noise(50, 40, 1);
    QMimeData png;
    // The PNG is encoded in memory through a QBuffer and offered under image/png, as another
    // program would.
    png.setData("image/png", [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        first.save(&buffer, "png");
        return bytes;
    }());
    drop(&png);
    EXPECT_EQ(picture2->Bitmap(), first) << "no question with nothing loaded";
    EXPECT_EQ(window.Module().State.ToolMode, 20) << "the scale tool";
    EXPECT_TRUE(Menu("mnuZoom")->isEnabled());

    // A file from a file manager, with a picture loaded: the paste's question first.
    const QString path = dir.filePath("second.bmp");
    Noise(30, 20, 2).save(path, "bmp");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    Answered seen;
    AnswerNextMessage(seen, QMessageBox::Cancel);
    // The tool mode is reset so that it shows whether the cancelled drop chose the scale tool
    // again.
    window.Module().State.ToolMode = 0;
    drop(&file);
    EXPECT_EQ(seen.title, "This action will erase the current file from memory");
    EXPECT_EQ(picture2->Bitmap(), first) << "Cancel keeps the picture";
    EXPECT_EQ(window.Module().State.ToolMode, 0);

    AnswerNextMessage(seen, QMessageBox::Ok);
    drop(&file);
    EXPECT_EQ(picture2->Bitmap(), Noise(30, 20, 2));
    EXPECT_EQ(window.Module().State.ToolMode, 20);
}

TEST_F(OutputAndViewsTest, ADropIsTakenOnlyAsACopyAndDataThatHoldsNoPictureIsNotRefusedInSilence)
{
    Paste(Noise(50, 40, 1));
    const QImage before = picture2->Bitmap();
    auto* status = window.statusBar()->findChild<QLabel*>("lblInstruction");

    // The drag proposes a move, as a file manager does with Shift held; the event says
    // whether the surface took it, and as what.
    struct Outcome {
        bool accepted;
        Qt::DropAction action;
    };
    // The proposed action is forced to a move and the event pre-accepted before sending. So a
    // refusal or a copy can only come from the surface changing them.
    const auto send = [this](QDropEvent&& event) {
        event.setDropAction(Qt::MoveAction);
        event.setAccepted(true); // a refusal must say so
        QApplication::sendEvent(picture2, &event);
        return Outcome{event.isAccepted(), event.dropAction()};
    };
    // Qt hands the move and the drop only to a widget that took the drag's entry.
    const auto dragOver = [&](QMimeData* data) {
        const Outcome entered = send(
            QDragEnterEvent(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::ShiftModifier));
        if (!entered.accepted)
            return entered;
        return send(
            QDragMoveEvent(QPoint(25, 25), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::ShiftModifier));
    };
    const auto drop = [&](QMimeData* data) {
        EXPECT_TRUE(dragOver(data).accepted);
        const Outcome outcome =
            send(QDropEvent(QPointF(25, 25), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::ShiftModifier));
        QApplication::processEvents(); // the paste runs once the other program is let go
        return outcome;
    };
    const auto fileData = [](const QString& path) {
        // The returned pointer owns the data. In the loop it is freed at the end of each full
        // expression, after the drag events have used it.
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        return std::unique_ptr<QMimeData>(data);
    };

    // Data that cannot be a picture is refused while the drag passes over the window.
    const QString folder = dir.filePath("a folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = dir.filePath("a fifo");
    // A FIFO is neither a folder nor a regular file. It is made owner-only with mode 0600.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString empty = dir.filePath("empty.png");
    QFile(empty).open(QIODevice::WriteOnly);
    // Four cases: a folder, a FIFO, an empty file and a path with nothing at it. Each must be
    // refused while the drag is over the window.
    for (const QString& path : {folder, fifo, empty, dir.filePath("gone.png")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(dragOver(fileData(path).get()).accepted);
    }

    // A text file named as a picture passes over as a copy; dropped, the paste's question
    // comes first, and Cancel changes nothing.
    const QString junk = dir.filePath("dropped junk.jpg");
    QFile text(junk);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all\n");
    text.close();
    const auto junkData = fileData(junk);
    const Outcome over = dragOver(junkData.get());
    EXPECT_TRUE(over.accepted);
    // The drag proposed a move, but the surface takes it only as a copy.
    EXPECT_EQ(over.action, Qt::CopyAction);
    const QString statusBefore = status->text();
    Answered seen;
    AnswerNextMessage(seen, QMessageBox::Cancel);
    // With Cancel the drop reports that nothing was taken. The status line and the picture stay as
    // they were.
    EXPECT_FALSE(drop(junkData.get()).accepted) << "nothing was taken";
    EXPECT_EQ(seen.title, "This action will erase the current file from memory");
    EXPECT_EQ(status->text(), statusBefore);
    EXPECT_EQ(picture2->Bitmap(), before);

    // OK: then the box Paste shows for data that is no picture, with the reader's
    // reason on the status line, and the picture stays.
    Answered report;
    AnswerNextMessage(seen, QMessageBox::Ok);
    // The report's answerer is started from a zero-delay timer, once the event loop runs. The
    // question's answerer is already waiting.
    QTimer::singleShot(0, [&report] { AnswerNextMessage(report); });
    drop(junkData.get());
    EXPECT_EQ(report.title, "Unsuspected format");
    EXPECT_EQ(report.text, "Format of file not supported");
    EXPECT_TRUE(status->text().startsWith("The picture was not pasted: ")) << status->text().toStdString();
    EXPECT_EQ(picture2->Bitmap(), before);

    // A file that goes between the drag and the drop is not refused in silence either.
    const QString vanishing = dir.filePath("vanishing.png");
    Noise(10, 10, 3).save(vanishing, "png");
    const auto vanishingData = fileData(vanishing);
    ASSERT_TRUE(dragOver(vanishingData.get()).accepted);
    // The file is removed after the drag was accepted but before the drop.
    QFile::remove(vanishing);
    report = {};
    AnswerNextMessage(seen, QMessageBox::Ok);
    QTimer::singleShot(0, [&report] { AnswerNextMessage(report); });
    // The drop is sent alone: the drag already entered and moved above, so it goes straight to the
    // surface.
    EXPECT_FALSE(send(QDropEvent(QPointF(25, 25), Qt::CopyAction | Qt::MoveAction, vanishingData.get(), Qt::LeftButton,
                                 Qt::ShiftModifier))
                     .accepted);
    QApplication::processEvents();
    EXPECT_EQ(report.title, "Unsuspected format");
    EXPECT_EQ(picture2->Bitmap(), before);

    // A picture is taken as a copy, whatever the other program proposed.
    const QString path = dir.filePath("second.bmp");
    Noise(30, 20, 2).save(path, "bmp");
    AnswerNextMessage(seen, QMessageBox::Ok);
    const Outcome taken = drop(fileData(path).get());
    EXPECT_TRUE(taken.accepted);
    // A move was proposed, and still the picture is taken as a copy.
    EXPECT_EQ(taken.action, Qt::CopyAction);
    EXPECT_EQ(picture2->Bitmap(), Noise(30, 20, 2));
}
