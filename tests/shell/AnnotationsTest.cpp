// What the Measure menu adds to the picture, in the real main window, offscreen: the
// drawings kept across a zoom, the results' labels, the scale bar and printing to fit or
// to scale; and, with all of them off, the saved picture exactly as before them.

#include "Modal.h"
#include "NoisePicture.h"

#include "document/Annotations.h"
#include "document/PrintToScale.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtScaledPrinter.h"
#include "platform/qt/QtSettings.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using platform::qt::BitmapPicture;
using platform::qt::DrawingSurfaceWidget;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QImage Plain(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// TESSAMARK_KEEP_OUTPUT names a folder where the files the tests make are kept for a look.
void KeepForALook(const QString& path, const QString& name)
{
    if (const QString folder = qEnvironmentVariable("TESSAMARK_KEEP_OUTPUT"); !folder.isEmpty()) {
        QFile::remove(folder + "/" + name);
        QFile::copy(path, folder + "/" + name);
    }
}

bool Dark(const QImage& grey, int x, int y) { return grey.constScanLine(y)[x] < 128; }

// What a program of another team says: its exit code must be 0.
QString RunTool(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    EXPECT_FALSE(path.isEmpty()) << program.toStdString() << " is part of the set-up";
    QProcess process;
    process.start(path, arguments);
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class AnnotationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        picture2 = window.findChild<DrawingSurfaceWidget*>("Picture2");
        ASSERT_NE(picture2, nullptr);
    }
    // The options are remembered: the next test starts with them off again.
    void TearDown() override
    {
        platform::qt::QtSettings settings;
        settings.SetValue(document::kKeepDrawingsKey, "false");
        settings.SetValue(document::kLabelResultsKey, "false");
        settings.SetValue(document::kPrintScaleKey, "");
    }

    QAction* Action(const char* name) const
    {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    QPushButton* Button(const char* name) const { return window.findChild<QPushButton*>(QString::fromLatin1(name)); }

    // A paste over a picture asks first; OK.
    void Paste(const QImage& image)
    {
        if (!window.Document().CurrentPicture.FileName.empty())
            WhenModalShows([](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click(); });
        window.PastePicture(std::make_shared<BitmapPicture>(image));
    }
    void MoveTo(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), picture2->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(picture2, &move);
    }
    // The pointer goes to the point, drawing the band there, and the button goes down.
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        MoveTo(at);
        QTest::mouseClick(picture2, button, {}, at);
    }
    // A press that ends a measurement: its box is answered with OK.
    void PressForResult(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        WhenModalShows([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::Ok)->click();
        });
        Press(at, button);
    }
    // Answers the next input box with the text.
    static void Answer(const QString& text)
    {
        WhenModalShows([text](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(input, nullptr);
            input->setTextValue(text);
            input->accept();
        });
    }
    // A scale of `answer` over the 300 pixels from (10, 10) to (310, 10).
    void Calibrate(const QString& answer)
    {
        Button("Command3")->click();
        Press({10, 10});
        Answer(answer);
        Press({310, 10});
    }
    void Distance2D(QPoint from, QPoint to)
    {
        WhenModalShows([](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Cancel)->click(); });
        Button("Command4")->click();
        Press(from);
        PressForResult(to);
    }
    void Angle(QPoint a, QPoint vertex, QPoint b)
    {
        Button("Command2")->click();
        Press(a);
        Press(vertex);
        PressForResult(b);
    }
    void ConstructionLine(QPoint from, QPoint to)
    {
        Button("Command1")->click();
        Press(from);
        Press(to);
    }
    // A site plan of 30 m over 300 pixels with a construction line, a distance, an angle
    // and an outline on it, the last band left hanging.
    void MeasureSitePlan()
    {
        Paste(Noise(360, 240, 23));
        Calibrate("30 m");
        ConstructionLine({20, 200}, {340, 40});
        Distance2D({30, 60}, {230, 60});
        Angle({60, 180}, {120, 120}, {200, 150});
        Button("Command7")->click();
        Press({250, 100});
        Press({330, 100});
        Press({330, 200});
        PressForResult({250, 200}, Qt::RightButton);
        Button("Command1")->click();
        Press({40, 220});
        MoveTo({150, 230});
    }
    void SaveAs(const QString& path)
    {
        WhenModalShows([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Action("mnuFileSaveAs")->trigger();
    }

    // Scale Bar..., answered with the length, then the press that places the bar.
    void ScaleBar(const QString& length, QPoint at)
    {
        emit window.findChild<QMenu*>(QStringLiteral("mnuMeasure"))->aboutToShow();
        ASSERT_TRUE(Action("mnuScaleBar")->isEnabled());
        Answer(length);
        Action("mnuScaleBar")->trigger();
        Press(at);
    }
    void SetLineWidth(int width)
    {
        window.findChild<QComboBox*>(QStringLiteral("cboLineWidth"))->setEditText(QString::number(width));
    }
    // Print to Scale, with 0 for "Fit to page" or N for 1:N.
    void PrintToScale(int ratio)
    {
        WhenModalShows([ratio](QWidget* modal) {
            ASSERT_EQ(modal->objectName(), "PrintScaleDialog");
            if (ratio == 0) {
                modal->findChild<QRadioButton*>(QStringLiteral("optFitToPage"))->setChecked(true);
            } else {
                modal->findChild<QRadioButton*>(QStringLiteral("optRatio"))->setChecked(true);
                modal->findChild<QSpinBox*>(QStringLiteral("spnRatio"))->setValue(ratio);
            }
            qobject_cast<QDialog*>(modal)->accept();
        });
        Action("mnuPrintToScale")->trigger();
    }
    // The printed page drawn by poppler at the resolution, grey.
    QImage PrintedPage(int dotsPerInch)
    {
        RunTool(QStringLiteral("pdftoppm"),
                {"-r", QString::number(dotsPerInch), "-gray", "-png", "-singlefile", pdf, dir.filePath("page")});
        return QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_Grayscale8);
    }

    QTemporaryDir dir;
    QString pdf = dir.filePath("page.pdf");
    platform::qt::QtScaledPrinter scaledPrinter{nullptr, pdf};
    frmMain window{nullptr, nullptr, nullptr, &scaledPrinter};
    DrawingSurfaceWidget* picture2 = nullptr;
};

} // namespace

TEST_F(AnnotationsTest, WithEveryOptionOffAMeasuredPictureSavesTheSameBytesAsBeforeTheOptionsCame)
{
    MeasureSitePlan();
    const QString path = dir.filePath("site.bmp");
    SaveAs(path);
    const QByteArray saved = ReadAll(path);
    ASSERT_FALSE(saved.isEmpty());
    // The reference was saved by the program as it stood before the Measure menu's
    // drawing options; TESSAMARK_REFERENCE_OUT writes this run's file for a look.
    if (const QString out = qEnvironmentVariable("TESSAMARK_REFERENCE_OUT"); !out.isEmpty())
        QFile::copy(path, out);
    EXPECT_TRUE(saved == ReadAll(QStringLiteral(TESSAMARK_SHELL_FIXTURES "/measured-site-plan.bmp")));
}

TEST_F(AnnotationsTest, KeptDrawingsComeBackAfterAZoomAsTheyWereDrawnAtTheirZoom)
{
    Action("mnuKeepDrawings")->trigger();
    Action("mnuLabelResults")->trigger();
    Paste(Noise(360, 240, 5));
    Calibrate("30 m");
    ConstructionLine({20, 200}, {340, 40});
    window.Module().State.LineColour = 0xFF0000; // as the colour dialog leaves it
    SetLineWidth(6);
    Distance2D({30, 60}, {230, 60});
    SetLineWidth(2);
    window.Module().State.LineColour = 0x00C0FF;
    Angle({60, 180}, {120, 120}, {200, 150});
    ScaleBar("10 m", {40, 215});
    const QImage drawn = picture2->Bitmap().copy();

    Action("mnuZoom2_5")->trigger();
    ASSERT_EQ(picture2->Bitmap().size(), QSize(900, 600));
    EXPECT_EQ(picture2->Bitmap().pixel(450, 300), 0xFF000000) << "the construction line's middle at 250%";
    EXPECT_EQ(picture2->Bitmap().pixel(325, 150), 0xFFFF0000) << "the distance's middle, in its colour";
    EXPECT_EQ(picture2->Bitmap().pixel(150 + 125, 537), 0xFF00C0FF) << "the 10 m bar, 250 pixels long now";
    Action("mnuZoom1")->trigger();
    EXPECT_TRUE(picture2->Bitmap() == drawn) << "what was drawn at 100% is back, pixel for pixel";

    // Clear construction lines clears what is kept too.
    Action("mnuClear")->trigger();
    Action("mnuZoom2")->trigger();
    Action("mnuZoom1")->trigger();
    EXPECT_TRUE(picture2->Bitmap() == Noise(360, 240, 5));
}

TEST_F(AnnotationsTest, WithKeepDrawingsOffAZoomErasesAsBefore)
{
    Paste(Noise(200, 120, 9));
    ConstructionLine({10, 10}, {190, 110});
    Action("mnuZoom2")->trigger();
    Action("mnuKeepDrawings")->trigger(); // turned on only now: the zoom has erased the line
    Action("mnuZoom1")->trigger();
    EXPECT_TRUE(picture2->Bitmap() == Noise(200, 120, 9));
}

TEST_F(AnnotationsTest, ALabelIsReadBackFromTheSavedPictureInItsColourOnItsHalo)
{
    struct Case {
        const char* name;
        QColor picture;
        QRgb line, halo;
    };
    const Case cases[] = {
        {"black on white", Qt::white, 0x000000, 0xFFFFFF},
        {"red on black", Qt::black, 0xFF0000, 0xFFFFFF},
        {"yellow on white", Qt::white, 0xFFFF00, 0x000000},
        {"white on black", Qt::black, 0xFFFFFF, 0x000000},
    };
    Action("mnuLabelResults")->trigger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paste(Plain(400, 200, c.picture));
        Calibrate("30 m");
        Action("mnuClear")->trigger(); // the scale's line off the picture; the scale stays
        window.Module().State.LineColour = c.line;
        Distance2D({50, 150}, {351, 150}); // 301 pixels: 30.1 m
        const QString path = dir.filePath("labelled.bmp");
        SaveAs(path);

        // The label lies above the middle of its line: its box is where the saved picture
        // shows anything but the picture's colour.
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(saved.size(), QSize(400, 200));
        QRect box;
        bool inLineColour = false, onHalo = false;
        for (int y = 0; y < 146; ++y) {
            for (int x = 0; x < 400; ++x) {
                const QRgb pixel = saved.pixel(x, y) & 0xFFFFFF;
                if (pixel == (c.picture.rgb() & 0xFFFFFF))
                    continue;
                box |= QRect(x, y, 1, 1);
                inLineColour |= pixel == c.line;
                onHalo |= pixel == c.halo;
            }
        }
        EXPECT_TRUE(inLineColour);
        // (A white halo on a white picture is the picture's colour: nothing to see.)
        EXPECT_TRUE(onHalo || c.halo == (c.picture.rgb() & 0xFFFFFF));
        EXPECT_NEAR(box.center().x(), 200, 3);
        EXPECT_GT(box.top(), 110);
        EXPECT_LT(box.width(), 120);

        // Another program reads it: an OCR engine, on the label's part of the file with
        // the pixels of the line's colour made black and all others white, enlarged.
        const QString crop = dir.filePath("label.png");
        const QString colour = QColor(c.line).name();
        RunTool(QStringLiteral("convert"),
                {"bmp:" + path, "-crop",   "200x60+100+90", "+repage", "-fuzz",   "20%",     "-fill",
                 "#123456",     "+opaque", colour,          "-fill",   "black",   "-opaque", colour,
                 "-fill",       "white",   "-opaque",       "#123456", "-resize", "400%",    crop});
        KeepForALook(path, QString::fromLatin1(c.name).replace(' ', '-') + ".bmp");
        const QString read = RunTool(QStringLiteral("tesseract"), {crop, "-", "--psm", "7"}).trimmed();
        EXPECT_EQ(read, "30.1 m");
    }
}

TEST_F(AnnotationsTest, AFiftyMetreBarPrintedAtOneToFiveHundredMeasuresATenthOfAMetreOnThePaper)
{
    Paste(Plain(700, 300, Qt::white));
    Calibrate("30 m");
    Action("mnuClear")->trigger();
    ScaleBar("50 m", {100, 150});
    PrintToScale(500);
    ASSERT_TRUE(QFile::exists(pdf));
    KeepForALook(pdf, "bar-at-1-500.pdf");
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
        << info.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, "-"});
    EXPECT_TRUE(text.contains("Pasted file")) << text.toStdString();
    EXPECT_TRUE(text.contains("Scale 1:500")) << text.toStdString();

    // The bar's end ticks are the only marks taller than 3 mm: the distance between
    // their middles on the page.
    constexpr int kDots = 400;
    const QImage page = PrintedPage(kDots);
    ASSERT_FALSE(page.isNull());
    const int tall = int(3.0 / 25.4 * kDots);
    std::vector<int> ticks;
    for (int x = 0; x < page.width(); ++x) {
        int run = 0, longest = 0;
        for (int y = 0; y < page.height(); ++y) {
            run = Dark(page, x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= tall)
            ticks.push_back(x);
    }
    ASSERT_GE(ticks.size(), 2u);
    std::vector<double> middles;
    for (std::size_t i = 0, first = 0; i < ticks.size(); ++i) {
        if (i + 1 == ticks.size() || ticks[i + 1] != ticks[i] + 1) {
            middles.push_back((ticks[first] + ticks[i]) / 2.0);
            first = i + 1;
        }
    }
    ASSERT_EQ(middles.size(), 2u);
    EXPECT_NEAR((middles[1] - middles[0]) / kDots * 25.4, 100.0, 0.5);
}

TEST_F(AnnotationsTest, FitToPagePutsTheWholePictureOnOneA4Page)
{
    // 3000 pixels: about 794 mm at 96 pixels to the inch, which File > Print would cut.
    // A black frame 60 pixels thick round it, which shows at any size it is printed.
    QImage wide = Plain(3000, 1200, Qt::black);
    for (int y = 60; y < 1140; ++y)
        for (int x = 60; x < 2940; ++x)
            wide.setPixel(x, y, 0xFFFFFFFF);
    Paste(wide);
    PrintToScale(0);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(RunTool(QStringLiteral("pdftotext"), {pdf, "-"}).contains("Fit to page"));

    // The picture's black frame, whole, within the page's 10 mm margins, at its own shape.
    constexpr int kDots = 150;
    const QImage page = PrintedPage(kDots);
    const auto millimetres = [](int dots) { return dots * 25.4 / kDots; };
    QRect frame;
    for (int y = 0; y < page.height() * 2 / 3; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (Dark(page, x, y))
                frame |= QRect(x, y, 1, 1);
    EXPECT_NEAR(millimetres(frame.left()), 10, 0.5);
    EXPECT_NEAR(millimetres(frame.width()), 190, 0.5);
    EXPECT_NEAR(millimetres(frame.height()), 190 / 2.5, 0.5);
    // Both vertical sides are there: nothing was cut.
    EXPECT_TRUE(Dark(page, frame.left() + 2, frame.center().y()));
    EXPECT_TRUE(Dark(page, frame.right() - 2, frame.center().y()));
}
