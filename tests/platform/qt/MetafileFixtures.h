#pragma once
// A small writer of Windows metafiles for the tests: just the records our fixtures use,
// laid out by the published file formats.

#include <QByteArray>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace fixtures {

class WmfWriter {
public:
    // Logical window: its origin and extent.
    WmfWriter& Window(int x, int y, int width, int height);
    WmfWriter& MapMode(int mode);
    // Creates a solid brush (style 0) or hatched brush and selects it; objects are
    // numbered in creation order.
    WmfWriter& Brush(QRgb colour, int style = 0, int hatch = 0);
    WmfWriter& NullPen();
    // Creates and selects a pen (PS_SOLID is style 0) of this width in logical units.
    WmfWriter& Pen(int width, QRgb colour, int style = 0);
    WmfWriter& Line(int x0, int y0, int x1, int y1);
    WmfWriter& Rectangle(int left, int top, int right, int bottom);
    WmfWriter& Polygon(std::initializer_list<QPoint> points);
    WmfWriter& Ellipse(int left, int top, int right, int bottom);
    // Creates and selects a font of this cell height; then text with its baseline at y.
    WmfWriter& Font(int height, const char* face, int weight = 400);
    WmfWriter& Text(int x, int y, const QByteArray& text);
    // A packed DIB drawn into the destination rectangle (the whole bitmap, copied).
    WmfWriter& StretchDib(QRect destination, int bitmapWidth, int bitmapHeight, const QByteArray& dib);
    WmfWriter& Record(std::uint16_t function, std::initializer_list<std::int16_t> words);
    // The file, with a placeable header when bounds are given (units per inch: inch).
    QByteArray Finish(std::optional<QRect> placeableBounds = std::nullopt, int inch = 96) const;

private:
    QByteArray records_;
    int objects_ = 0;
    int largestRecordWords_ = 3;
};

class EmfWriter {
public:
    // bounds in device pixels; the frame in 0.01 mm follows at 96 pixels per inch
    // unless frame is given.
    explicit EmfWriter(QRect bounds, std::optional<QRect> frame = std::nullopt);
    EmfWriter& Brush(QRgb colour, int style = 0, int hatch = 0);
    EmfWriter& NullPen();
    // EMR_CREATEPEN: a LOGPEN of this width in logical units.
    EmfWriter& Pen(int width, QRgb colour, int style = 0);
    EmfWriter& Line(int x0, int y0, int x1, int y1);
    EmfWriter& Ellipse(int left, int top, int right, int bottom);
    EmfWriter& Rectangle(int left, int top, int right, int bottom);
    EmfWriter& Polygon(std::initializer_list<QPoint> points);
    EmfWriter& Record(std::uint32_t type, const QByteArray& payload);
    QByteArray Finish() const;

private:
    QRect bounds_;
    QRect frame_;
    QByteArray records_;
    int recordCount_ = 0;
    int objects_ = 0;
};

// The picture both writers make in the tests: 200 x 100 units, the left half red, a blue
// right triangle on the right whose slanted edge shows whether a larger size was drawn
// afresh or merely stretched.
QByteArray TestWmf(bool placeable);
QByteArray TestEmf();

// The picture of the window-mapping tests: 300 x 225 units on a pale yellow ground, a red
// ellipse top left, a green one bottom right and a blue triangle top right; outlined with
// a navy pen this wide when penWidth is not 0. The map mode (anisotropic) is set before
// the window records or after them; placeable at 96 units per inch, else framed by the
// window alone.
enum class WindowOrder { MapModeFirst, WindowFirst };
QByteArray MappedWmf(WindowOrder order, bool placeable, int penWidth = 0);

// The picture of the pen tests, 300 x 225 units: a red ellipse outlined with a navy pen 3
// units wide, and two green lines 8 units wide, one level at y = 180 from x = 20 to 280.
QByteArray PenEmf();
// The same picture as a placeable WMF, map mode first.
QByteArray PenWmf();

} // namespace fixtures
