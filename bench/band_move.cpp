// The cost of one rubber-band move event (engine + surface: two inverted lines of about
// 300 pixels at width 3 and the repaint request of their bounding rectangle) on a
// 0.3-megapixel and on a 48-megapixel surface, in the same run, with the heap
// allocations made inside the move counted by a replaced global operator new.
//
// Prints the median nanoseconds per move for each surface, the ratio, and the
// allocations per move.

#include "measure/MeasureModule.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "tests/fake/FakePlatform.h"
#include "bench/Timing.h"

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

    // One round over the circle: the mean nanoseconds of a move.
    double Round()
    {
        std::chrono::nanoseconds total{0};
        for (const QPointF& end : ends) {
            counting = true;
            const auto start = std::chrono::steady_clock::now();
            module.RubberBand(float(end.x()), float(end.y()));
            const auto stop = std::chrono::steady_clock::now();
            counting = false;
            total += stop - start;
            QApplication::processEvents(); // the repaint itself is not the move's cost
        }
        moves += long(ends.size());
        return double(total.count()) / double(ends.size());
    }

    long moves = 0;

private:
    QWidget window;
    platform::qt::DrawingSurfaceWidget surface;
    fake::MainWindow others{{}, &surface};
    measure::MeasureModule module{others.controls};
    std::vector<QPointF> ends;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    BandBench small(640, 480);   // 0.3 megapixels
    BandBench large(8000, 6000); // 48 megapixels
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
    return 0;
}
