// The cost of one rubber-band move event (engine + surface: two inverted lines of about
// 300 pixels at width 3 and the repaint request of their bounding rectangle) on a
// 0.3-megapixel and on a 48-megapixel surface, in the same run, with the heap
// allocations made inside the move counted by a replaced global operator new.
//
// Each surface shows a picture at 200%. The very first move, which makes the tiles
// under the band from the picture, is reported on its own; the rounds after it are the
// steady state, where a move must allocate nothing.
//
// Prints the median nanoseconds per move for each surface, the ratio, and the
// allocations per move.
//
// Then the same moves with the loupe on: each move also tells the loupe where the pointer
// is and the loupe paints its frame (the surface around the pointer, magnified, with the
// crosshair) before the next move, as when the moves come no faster than the frames. The
// loupe's frame against the band move alone is the worst case: at a higher rate of moves
// the loupe paints once a frame, not once a move. Median nanoseconds per move with the
// loupe on each surface, their ratio, and the ratio to the move without the loupe.

#include "FakePlatform.h"

#include "bench/Timing.h"
#include "measure/MeasureModule.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/Loupe.h"
#include "platform/qt/QtPicture.h"

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// One surface in a small window, as in the real viewport (so the window's backing
// store does not grow with the picture), and the engine over it; the other controls
// are fakes.
class BandBench {
public:
    BandBench(int width, int height) : surface(&window)
    {
        window.resize(800, 600);
        surface.Move(0, 0, float(width), float(height));
        QImage picture(width / 2, height / 2, QImage::Format_RGB32);
        picture.fill(qRgb(90, 120, 150));
        surface.PaintPicture(platform::qt::BitmapPicture(picture), width, height);
        window.show();
        QApplication::processEvents();
        surface.SetDrawWidth(3);
        auto& r = module.State.Registers;
        module.State.ToolMode = 2;
        r.AnchorX = r.BandX[0] = 20;
        r.AnchorY = r.BandY[0] = 20;
        // Band ends on a quarter circle of radius 300 around the anchor, every line
        // whole on both surfaces.
        for (int i = 0; i <= 720; ++i) {
            const double angle = i * M_PI / 1440;
            ends.emplace_back(20 + 300 * std::cos(angle), 20 + 300 * std::sin(angle));
        }
    }

    // One move of the band's end, in nanoseconds.
    double Move(QPointF end)
    {
        counting = true;
        const auto start = std::chrono::steady_clock::now();
        module.RubberBand(float(end.x()), float(end.y()));
        const auto stop = std::chrono::steady_clock::now();
        counting = false;
        QApplication::processEvents(); // the repaint itself is not the move's cost
        return double(std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count());
    }

    // One move of the band's end painted as a frame shows it: the surface repaints
    // where the band was and is, and with the loupe on, the loupe follows the pointer
    // and paints its own frame.
    double ShownMove(QPointF end, bool withLoupe)
    {
        const auto start = std::chrono::steady_clock::now();
        module.RubberBand(float(end.x()), float(end.y()));
        const QRect band = QRectF(QPointF(20, 20), end).normalized().toAlignedRect().adjusted(-2, -2, 2, 2);
        surface.repaint(band.united(lastBand));
        if (withLoupe) {
            loupe.Follow(float(end.x()), float(end.y()));
            loupe.repaint();
        }
        const auto stop = std::chrono::steady_clock::now();
        lastBand = band;
        QApplication::processEvents();
        return double(std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count());
    }

    // One round over the circle: the mean nanoseconds of a move; with `shown`, of a
    // move painted as a frame shows it, with or without the loupe.
    double Round(bool shown = false, bool withLoupe = false)
    {
        if (withLoupe && loupe.isHidden()) {
            loupe.show();
            QApplication::processEvents();
        }
        double total = 0;
        for (const QPointF& end : ends)
            total += shown ? ShownMove(end, withLoupe) : Move(end);
        moves += long(ends.size());
        return total / double(ends.size());
    }

    // The first move of all, over tiles not made yet.
    double FirstMove() { return Move(ends.back()); }
    int Tiles() const { return surface.Pixels().TileCount(); }

    long moves = 0;

private:
    QWidget window;
    platform::qt::DrawingSurfaceWidget surface;
    fake::MainWindow others{{}, &surface};
    measure::MeasureModule module{others.controls};
    platform::qt::Loupe loupe{surface, &window};
    std::vector<QPointF> ends;
    QRect lastBand;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    BandBench small(640, 480);   // 0.3 megapixels
    BandBench large(8000, 6000); // 48 megapixels
    const double smallFirst = small.FirstMove();
    const double largeFirst = large.FirstMove();
    const long firstAllocations = allocations.exchange(0);
    std::printf("first move, over untouched tiles: 0.3 MP %.0f ns, 48 MP %.0f ns; %ld heap allocations in the two\n",
                smallFirst, largeFirst, firstAllocations);
    // One round makes every tile the circle reaches; the rounds measured find them made.
    const double smallMaking = small.Round(), largeMaking = large.Round();
    std::printf("first round, making the tiles: 0.3 MP %.0f ns/move, 48 MP %.0f ns/move; %ld heap allocations, %d and "
                "%d tiles\n",
                smallMaking, largeMaking, allocations.exchange(0), small.Tiles(), large.Tiles());
    small.moves = large.moves = 0;
    // Rounds alternate between the two, so that whatever else the machine does
    // weighs on both alike.
    std::vector<double> smallRounds, largeRounds;
    for (int round = 0; round < 41; ++round) {
        smallRounds.push_back(small.Round());
        largeRounds.push_back(large.Round());
    }
    const double smallNs = bench::Median(smallRounds), largeNs = bench::Median(largeRounds);
    const double allocationsPerMove = double(allocations.load()) / double(small.moves + large.moves);
    std::printf("band move, 0.3 MP surface: %8.0f ns/move (median of %zu rounds)\n", smallNs, smallRounds.size());
    std::printf("band move, 48 MP surface:  %8.0f ns/move\n", largeNs);
    std::printf("ratio 48 MP / 0.3 MP: %.2f (target at most 1.2)\n", largeNs / smallNs);
    std::printf("heap allocations in the move path: %.4f per move\n", allocationsPerMove);

    // The loupe: rounds with it and without it alternate on both surfaces, each move
    // painted as its frame shows it.
    std::vector<double> smallLoupe, largeLoupe, smallBare, largeBare;
    for (int round = 0; round < 41; ++round) {
        smallLoupe.push_back(small.Round(true, true));
        largeLoupe.push_back(large.Round(true, true));
        smallBare.push_back(small.Round(true, false));
        largeBare.push_back(large.Round(true, false));
    }
    const double smallLoupeNs = bench::Median(smallLoupe), largeLoupeNs = bench::Median(largeLoupe);
    const double smallBareNs = bench::Median(smallBare), largeBareNs = bench::Median(largeBare);
    std::printf("band move and its frame with the loupe, 0.3 MP surface: %8.0f ns/move (without the loupe: %.0f)\n",
                smallLoupeNs, smallBareNs);
    std::printf("band move and its frame with the loupe, 48 MP surface:  %8.0f ns/move (without the loupe: %.0f)\n",
                largeLoupeNs, largeBareNs);
    std::printf("ratio with the loupe 48 MP / 0.3 MP: %.2f (target at most 1.2)\n", largeLoupeNs / smallLoupeNs);
    std::printf("ratio with / without the loupe: 0.3 MP %.2f, 48 MP %.2f (target at most 2)\n",
                smallLoupeNs / smallBareNs, largeLoupeNs / largeBareNs);
    std::printf("the loupe's frame alone: 0.3 MP %.0f ns, 48 MP %.0f ns, %.1f and %.1f times the band move without a "
                "frame\n",
                smallLoupeNs - smallBareNs, largeLoupeNs - largeBareNs, (smallLoupeNs - smallBareNs) / smallNs,
                (largeLoupeNs - largeBareNs) / largeNs);
    return 0;
}
