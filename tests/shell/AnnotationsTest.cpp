// What the Measure menu adds to the picture, in the real main window, offscreen: the
// drawings kept across a zoom, the results' labels, the scale bar and printing to fit or
// to scale; and, with all of them off, the saved picture exactly as before them.

#include "Modal.h"
#include "NoisePicture.h"

#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/QtPicture.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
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

class AnnotationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        picture2 = window.findChild<DrawingSurfaceWidget*>("Picture2");
        ASSERT_NE(picture2, nullptr);
    }

    QAction* Action(const char* name) const
    {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    QPushButton* Button(const char* name) const { return window.findChild<QPushButton*>(QString::fromLatin1(name)); }

    void Paste(const QImage& image) { window.PastePicture(std::make_shared<BitmapPicture>(image)); }
    void MoveTo(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), picture2->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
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

    QTemporaryDir dir;
    frmMain window;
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
