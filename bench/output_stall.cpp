// How long Copy and Print hold the window still, on a 24-megapixel surface (6000 x 4000):
//   - Copy, read back by another program: `xclip -o -selection clipboard -t image/png`
//     asks for PNG, which is encoded when asked; against the same encoding done on the
//     window's own thread, which is how long the window would freeze without the worker;
//   - Print into a PDF file, against drawing the page on the window's own thread.
// The stall is the longest gap between the ticks of a 1 ms timer on the window's thread;
// a frame is 16.7 ms. Needs an X display and xclip: under Xvfb, DISPLAY=:N.

#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/PictureLoader.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <random>

namespace {

// The longest gap between ticks of a 1 ms timer while work runs, in milliseconds.
class StallMeter {
public:
    StallMeter()
    {
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.nsecsElapsed() / 1e6);
            clock_.restart();
        });
    }
    double Measure(const std::function<void()>& work)
    {
        longest_ = 0;
        tick_.start();
        clock_.start();
        QApplication::processEvents();
        clock_.restart();
        work();
        QApplication::processEvents();
        tick_.stop();
        // The gap still open when the work ended counts too.
        return std::max(longest_, clock_.nsecsElapsed() / 1e6);
    }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    double longest_ = 0;
};

QImage Surface()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    std::mt19937 random(11);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x / 16) & 0xFF, (y / 16) & 0xFF, int(random() % 32));
    }
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("needs an X display (DISPLAY=:N under Xvfb), not the %s platform\n",
                    qPrintable(QGuiApplication::platformName()));
        return 1;
    }
    const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    if (xclip.isEmpty()) {
        std::printf("xclip is not installed\n");
        return 1;
    }
    QTemporaryDir dir;
    platform::qt::DrawingSurfaceWidget surface;
    surface.Move(0, 0, 6000, 4000);
    surface.PaintPicture(platform::qt::BitmapPicture(Surface()));
    surface.Line(10, 10, 5000, 3000, 0);
    StallMeter meter;
    std::printf("24-megapixel surface (6000 x 4000); stall = longest gap of a 1 ms timer on the window's thread\n\n");
    // What the machine itself costs the timer: a second with nothing to do.
    const double idle = meter.Measure([] {
        QElapsedTimer second;
        second.start();
        while (second.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    });
    std::printf("Idle for a second: longest gap %.1f ms\n", idle);

    // Copy, then another program reads it back as PNG.
    platform::qt::QtPictureLoader loader;
    platform::qt::QtClipboard clipboard(loader);
    QElapsedTimer whole;
    QByteArray readBack;
    double readMs = 0;
    const double copyStall = meter.Measure([&] {
        clipboard.Clear();
        clipboard.SetPicture(*surface.Image(), true);
        // Into a file, so that reading the pipe adds nothing to this thread.
        QProcess reader;
        reader.setStandardOutputFile(dir.filePath("read-back.png"));
        whole.start();
        reader.start(xclip, {"-o", "-selection", "clipboard", "-t", "image/png"});
        while (reader.state() != QProcess::NotRunning && whole.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        readMs = double(whole.elapsed());
    });
    QFile file(dir.filePath("read-back.png"));
    file.open(QIODevice::ReadOnly);
    readBack = file.readAll();
    const bool same = QImage::fromData(readBack, "png").convertToFormat(QImage::Format_RGB32)
                      == platform::qt::AsQtPicture(*surface.Image()).ToImage();
    // The same request from inside the program: the encoding's wait alone, with no
    // transfer to another program.
    const double requestHere = meter.Measure([&] {
        clipboard.SetPicture(*surface.Image(), true);
        QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png"));
    });
    const double encodeHere = meter.Measure([&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(90);
        writer.write(platform::qt::AsQtPicture(*surface.Image()).ToImage());
    });
    std::printf("Copy read back by xclip as PNG: %.0f ms in all, %.1f MiB, %s\n", readMs,
                double(readBack.size()) / (1 << 20), same ? "the surface's pixels" : "NOT the surface's pixels");
    std::printf("  longest stall of the window: %6.1f ms   encoding on the window's thread: %6.1f ms   ratio %.3f\n",
                copyStall, encodeHere, copyStall / encodeHere);
    std::printf("  the same request from inside the program (no transfer to X): longest stall %.1f ms\n", requestHere);

    // The clipboard keeps its snapshot of the surface: the next line drawn on the
    // surface makes the surface's own copy of its pixels.
    const double lineAfterCopy = meter.Measure([&] { surface.Line(20, 20, 40, 40, 0); });
    const double lineAgain = meter.Measure([&] { surface.Line(20, 40, 40, 20, 0); });
    std::printf("  the first line drawn after Copy: longest stall %.1f ms (the next one: %.1f ms)\n", lineAfterCopy,
                lineAgain);

    // Print into a PDF file.
    const QString pdf = dir.filePath("page.pdf");
    platform::qt::QtPrinter printer(pdf);
    const double printStall = meter.Measure([&] {
        printer.PaintPicture(*surface.Image(), 0, 50);
        printer.EndDoc();
    });
    const double printHere = meter.Measure([&] {
        QPrinter direct(QPrinter::HighResolution);
        direct.setOutputFormat(QPrinter::PdfFormat);
        direct.setOutputFileName(dir.filePath("direct.pdf"));
        direct.setFullPage(true);
        QPainter painter(&direct);
        const double dpi = direct.resolution();
        painter.drawImage(QRect(0, int(50 / 1440.0 * dpi), int(6000 / 96.0 * dpi), int(4000 / 96.0 * dpi)),
                          platform::qt::AsQtPicture(*surface.Image()).ToImage());
    });
    std::printf("Print into a PDF: longest stall of the window: %6.1f ms   drawn on the window's thread: %6.1f ms   "
                "ratio %.3f\n",
                printStall, printHere, printStall / printHere);
    return same ? 0 : 1;
}
