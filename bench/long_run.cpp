// Long runs in the real main window: a million rubber-band moves and a thousand zoom
// changes, with the heap in use (glibc's mallinfo2: the arena and the mapped blocks)
// and the resident size measured before and after each, once a warm-up has visited
// every zoom and made every lazy allocation. Growth beyond a page-sized margin is a leak
// and fails the run.
//
// Usage: bench_long_run [moves] [zoom changes]

#include "platform/qt/DrawingSurfaceWidget.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct Memory {
    long long heap; // bytes handed out by malloc and not freed
    long long rss;  // resident bytes
};

Memory Now()
{
    const struct mallinfo2 info = mallinfo2();
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return {static_cast<long long>(info.uordblks + info.hblkhd), resident * 4096LL};
}

void Send(QWidget* surface, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, surface->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(surface, &event);
}

// The growth a leak of a few bytes a move or a zoom would pass: 256 KB.
constexpr long long Margin = 256 << 10;

bool Report(const char* what, const Memory& before, const Memory& after)
{
    const long long heapGrowth = after.heap - before.heap;
    std::printf("%s: heap in use %.2f MB before, %.2f MB after (%+lld bytes); resident %.1f MB before, %.1f MB "
                "after\n",
                what, before.heap / 1048576.0, after.heap / 1048576.0, heapGrowth, before.rss / 1048576.0,
                after.rss / 1048576.0);
    return heapGrowth <= Margin;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long moves = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const int zooms = argc > 2 ? std::atoi(argv[2]) : 1000;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long-run.png"));
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.save(path);

    frmMain window;
    window.show();
    QApplication::processEvents();
    window.PastePicture(window.Loader().Load(path.toStdString()));
    auto* surface = window.findChild<platform::qt::DrawingSurfaceWidget*>(QStringLiteral("Picture2"));
    auto* constructionLine = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    if (!surface || !constructionLine) {
        std::fprintf(stderr, "the main window has no Picture2 or Command1\n");
        return 2;
    }

    // The band follows the pointer from the first end of a construction line, over a
    // circle of radius 250 around it.
    const QPointF anchor(400, 300);
    constructionLine->click();
    Send(surface, QEvent::MouseButtonPress, anchor, Qt::LeftButton);
    Send(surface, QEvent::MouseButtonRelease, anchor, Qt::LeftButton);
    if (window.Module().State.ToolMode != 2) {
        std::fprintf(stderr, "the construction line did not start: tool code %d\n",
                     int(window.Module().State.ToolMode));
        return 2;
    }
    const auto bandMoves = [&](long count) {
        QPointF end;
        for (long i = 0; i < count; ++i) {
            const double angle = double(i % 3600) * M_PI / 1800;
            end = anchor + 250 * QPointF(std::cos(angle), std::sin(angle));
            Send(surface, QEvent::MouseMove, end);
            if (i % 512 == 0)
                QApplication::processEvents(); // the frame clock's repaints
        }
        QApplication::processEvents();
        return end;
    };
    // Zoom items 0 (25%) to 11 (400%), 3 is 100%; each change to the next item.
    int item = 3;
    const auto zoomChanges = [&](int count) {
        for (int i = 0; i < count; ++i) {
            item = (item + 1) % 12;
            window.Document().mnuZoom_Click(item);
            QApplication::processEvents();
        }
    };

    // The warm-up: every zoom level, back to 100%, and some moves.
    zoomChanges(12);
    bandMoves(20'000);
    const Memory start = Now();
    bandMoves(moves);
    const Memory afterMoves = Now();
    // Whole rounds of the twelve items end at 100%, where the run started, so that the
    // surface has the same size before and after.
    const int zoomRounds = (zooms + 11) / 12;
    zoomChanges(zoomRounds * 12);
    const Memory afterZooms = Now();

    // The band still follows the pointer after all this: its middle, on white picture,
    // is drawn. Looked at only now, because reading the surface may allocate.
    const QPointF end = bandMoves(1801);
    if (window.Module().State.ToolMode != 2 || qGray(surface->Bitmap().pixel(((anchor + end) / 2).toPoint())) >= 128) {
        std::fprintf(stderr, "the band no longer follows the pointer\n");
        return 2;
    }

    std::printf("%ld rubber-band moves, %d zoom changes on an 800 x 600 picture\n", moves, zoomRounds * 12);
    const bool movesKept = Report("band moves", start, afterMoves);
    const bool zoomsKept = Report("zoom changes", afterMoves, afterZooms);
    if (!movesKept || !zoomsKept) {
        std::printf("the heap grew by more than %lld bytes\n", Margin);
        return 1;
    }
    return 0;
}
