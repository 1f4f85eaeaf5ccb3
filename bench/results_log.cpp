// The results log at a hundred thousand rows, with the Results window showing it: the
// cost of adding one more row (the log's row, the model's insertion and the view's scroll
// to it; target at most 1 ms, median), and apart from it the window's repaint of the rows
// on screen, against the same repaint with 100 rows; the memory a row costs; exporting
// the whole log as CSV through the program's file writer, against writing the same bytes
// with fwrite in the same run (target at most 1 s and at most 2x).

#include "Timing.h"

#include "measure/ResultsLog.h"
#include "platform/qt/QtFileWriter.h"
#include "shell/ResultsWindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>

namespace {

constexpr std::size_t kRows = 100000;

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Results as a working session makes them: mostly distances, some outlines.
measure::Measurement Result(std::size_t i)
{
    measure::Measurement m;
    m.Unit.assign(1, 'm');
    m.Zoom = 2.5f;
    m.UnitsPerPixel = 0.0173f;
    const auto point = [i](int k) {
        const auto x = std::int16_t((i * 7 + std::size_t(k) * 131) % 30000);
        const auto y = std::int16_t((i * 13 + std::size_t(k) * 71) % 20000);
        return measure::MeasuredPoint{x, y, x / 2.5, y / 2.5};
    };
    if (i % 10 == 9) {
        m.Kind = measure::MeasurementKind::HydraulicRadius;
        for (int k = 0; k < 6; ++k)
            m.Points.push_back(point(k));
        m.Value = 1.2493f + float(i % 100) / 1000;
        m.Area = 12.51234f;
        m.Perimeter = 10.0113f;
        m.ClosingLength = 3.1111f;
        m.WettedPerimeter = 6.9002f;
        m.WettedHydraulicRadius = 1.8133f;
    } else {
        m.Kind = measure::MeasurementKind::Distance2D;
        m.Points = {point(0), point(1)};
        m.Value = 150.21789f + float(i % 1000) / 7;
    }
    return m;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    measure::ResultsLog log;
    shell::ResultsDock dock(log, nullptr);
    dock.resize(1200, 300);
    dock.show();
    QApplication::processEvents();

    const auto picture = std::make_shared<const std::string>("site plan 2026-12 north,east.png");
    const std::size_t heapBefore = HeapInUse();
    for (std::size_t i = 0; i < kRows; ++i)
        log.Add(Result(i), picture);
    QApplication::processEvents();
    const std::size_t heapAfter = HeapInUse();
    std::printf("memory per row: %.0f bytes (%zu rows, the Results window showing them)\n",
                double(heapAfter - heapBefore) / double(kRows), kRows);

    std::vector<double> adds;
    for (std::size_t i = 0; i < 501; ++i) {
        const measure::Measurement m = Result(kRows + i);
        adds.push_back(bench::Milliseconds([&] {
            log.Add(m, picture);
            QApplication::processEvents();
        }));
    }
    std::vector<double> addsAlone;
    for (std::size_t i = 0; i < 501; ++i) {
        const measure::Measurement m = Result(kRows + i);
        addsAlone.push_back(bench::Milliseconds([&] { log.Add(m, picture); }));
    }
    // The window's repaint after a row comes: the rows on screen, whatever the log holds.
    const auto repaint = [&dock] {
        std::vector<double> paints;
        for (int i = 0; i < 101; ++i)
            paints.push_back(bench::Milliseconds([&dock] { dock.Table().viewport()->repaint(); }));
        return bench::Median(paints);
    };
    const double paintFull = repaint();
    measure::ResultsLog small;
    shell::ResultsDock smallDock(small, nullptr);
    smallDock.resize(dock.size());
    smallDock.show();
    for (std::size_t i = 0; i < 100; ++i)
        small.Add(Result(i), picture);
    QApplication::processEvents();
    std::vector<double> smallPaints;
    for (int i = 0; i < 101; ++i)
        smallPaints.push_back(bench::Milliseconds([&smallDock] { smallDock.Table().viewport()->repaint(); }));
    std::printf("adding a row at %zu rows: median %.3f ms (target <= 1 ms); with the window's repaint that follows "
                "it: median %.3f ms, worst %.3f ms\n",
                kRows, bench::Median(addsAlone), bench::Median(adds), *std::max_element(adds.begin(), adds.end()));
    std::printf("the table's repaint (1200 x 300): %.3f ms at %zu rows, %.3f ms at 100 rows, ratio %.2f\n", paintFull,
                log.Size(), bench::Median(smallPaints), paintFull / bench::Median(smallPaints));

    QTemporaryDir dir;
    const std::string exportPath = (dir.path() + QStringLiteral("/export.csv")).toStdString();
    const std::string fwritePath = (dir.path() + QStringLiteral("/fwrite.csv")).toStdString();
    platform::qt::QtFileWriter writer;
    std::vector<double> exports, fwrites;
    std::size_t bytes = 0;
    for (int run = 0; run < 9; ++run) {
        exports.push_back(bench::Milliseconds([&] { writer.WriteFile(exportPath, log.Csv()); }));
        const std::string same = log.Csv();
        bytes = same.size();
        fwrites.push_back(bench::Milliseconds([&] {
            std::FILE* f = std::fopen(fwritePath.c_str(), "wb");
            std::fwrite(same.data(), 1, same.size(), f);
            std::fclose(f);
        }));
    }
    const double exportMs = bench::Median(exports), fwriteMs = bench::Median(fwrites);
    std::printf("export of %zu rows (%.1f MB): median %.1f ms; fwrite of the same bytes %.1f ms; ratio %.2f "
                "(target <= 1000 ms and <= 2)\n",
                log.Size(), double(bytes) / 1e6, exportMs, fwriteMs, exportMs / fwriteMs);
    return 0;
}
