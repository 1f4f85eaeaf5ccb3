// WMF: libwmf's player walks the records and keeps the device context; this file is the
// drawing layer it calls, painting with QPainter into an image of the asked size. We use
// the light player only, with our own font metrics, so no font files of libwmf's own
// are needed and its SVG and GD devices, which mangle colours and text, stay out.

#include "Renderers.h"

#include "PlayerInput.h"
#include "platform/formats/MetafileFormat.h"
#include "platform/formats/PackedDib.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>

// After Qt: libwmf's headers define short macro names that Qt's own headers use.
#include <libwmf/api.h>
#include <libwmf/ipa.h>

namespace metafile {

namespace {

struct Canvas {
    QPainter* painter = nullptr;
    // Player coordinates to image pixels.
    double scaleX = 1, scaleY = 1;

    // The part of the drawing asked for, in image pixels of the whole drawing.
    QRectF shown;

    QPointF Map(const wmfD_Coord& c) const { return {c.x * scaleX, c.y * scaleY}; }
    QRectF Map(const wmfD_Coord& tl, const wmfD_Coord& br) const { return QRectF(Map(tl), Map(br)).normalized(); }
};

// A shape whose bounds, widened by its pen (a mitre reaches out twice its width) and a
// pixel of smoothing, miss the part asked for is not drawn: it would change none of the
// part's pixels, and stroking a large curve costs the same however little of it shows.
bool Unseen(const Canvas& canvas, QRectF bounds, const wmfDC* dc, bool withPen)
{
    double margin = 2;
    if (withPen && (dc->pen->lopnStyle & 0x000F) != 5) // not PS_NULL
        margin += 2 * dc->pen->width * std::fabs(canvas.scaleX);
    return !bounds.adjusted(-margin, -margin, margin, margin).intersects(canvas.shown);
}

QRectF Bounds(const QPolygonF& polygon)
{
    // boundingRect() of a single point or a level line is empty: give it a width.
    const QRectF box = polygon.boundingRect();
    return box.adjusted(0, 0, box.width() > 0 ? 0 : 1, box.height() > 0 ? 0 : 1);
}

Canvas& CanvasOf(wmfAPI* api) { return *static_cast<Canvas*>(api->device_data); }

QColor Colour(const wmfRGB& rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// GDI pen and brush styles, as the player hands them over.
QPen PenOf(const Canvas& canvas, const wmfDC* dc)
{
    const wmfPen* pen = dc->pen;
    const int style = pen->lopnStyle & 0x000F;
    if (style == 5) // PS_NULL
        return Qt::NoPen;
    QPen result(Colour(pen->lopnColor));
    const double width = pen->width * std::fabs(canvas.scaleX);
    // GDI draws widths 0 and 1 one pixel wide. Not with Qt's line walker, which Qt takes
    // for any pen up to a pixel wide: it walks a line from where it enters the image, so
    // a part drawn alone would put the line's pixels, and its dashes, out of step with
    // the whole drawing. A pen a little wider is stroked as an outline and filled, the
    // same wherever the part lies.
    constexpr double Thinnest = 1.01;
    result.setWidthF(std::max(width, Thinnest));
    switch (style) {
    case 1: result.setStyle(Qt::DashLine); break;
    case 2: result.setStyle(Qt::DotLine); break;
    case 3: result.setStyle(Qt::DashDotLine); break;
    case 4: result.setStyle(Qt::DashDotDotLine); break;
    default: result.setStyle(Qt::SolidLine); break;
    }
    switch (pen->lopnStyle & 0x0F00) {
    case 0x0100: result.setCapStyle(Qt::SquareCap); break;
    case 0x0200: result.setCapStyle(Qt::FlatCap); break;
    default: result.setCapStyle(Qt::RoundCap); break;
    }
    switch (pen->lopnStyle & 0xF000) {
    case 0x1000: result.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: result.setJoinStyle(Qt::MiterJoin); break;
    default: result.setJoinStyle(Qt::RoundJoin); break;
    }
    return result;
}

QBrush BrushOf(const wmfDC* dc)
{
    const wmfBrush* brush = dc->brush;
    switch (brush->lbStyle) {
    case 1: // BS_NULL
        return Qt::NoBrush;
    case 2: { // BS_HATCHED
        static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const int hatch = brush->lbHatch < 6 ? brush->lbHatch : 0;
        return QBrush(Colour(brush->lbColor), hatches[hatch]);
    }
    case 3: // BS_PATTERN
    case 5: // BS_DIBPATTERN
    case 6: // BS_DIBPATTERNPT
        if (const auto* image = static_cast<const QImage*>(brush->bmp.data); image && !image->isNull())
            return QBrush(*image);
        return QBrush(Colour(brush->lbColor));
    default: return QBrush(Colour(brush->lbColor));
    }
}

// Sets the painter up for the current device context: pen, brush, background and the
// binary raster operation of the pen.
void Prepare(Canvas& canvas, const wmfDC* dc, bool withPen, bool withBrush)
{
    QPainter& p = *canvas.painter;
    p.setPen(withPen ? PenOf(canvas, dc) : QPen(Qt::NoPen));
    p.setBrush(withBrush ? BrushOf(dc) : QBrush(Qt::NoBrush));
    p.setBackgroundMode(dc->bgmode == 2 ? Qt::OpaqueMode : Qt::TransparentMode); // OPAQUE
    p.setBackground(Colour(dc->bgcolor));
    switch (dc->ROPmode) {
    case 6: p.setCompositionMode(QPainter::RasterOp_NotDestination); break;       // R2_NOT
    case 7: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break; // R2_XORPEN
    default: p.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    }
}

Qt::FillRule FillRuleOf(const wmfDC* dc) { return dc->polyfillmode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }

QPolygonF Polygon(const Canvas& canvas, const wmfD_Coord* points, int count)
{
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << canvas.Map(points[i]);
    return polygon;
}

// Arcs: the player gives the bounding box and the two end points relative to its
// centre, ordered so that the arc runs clockwise on the page from start to end (the
// file's counter-clockwise arc, from its other end). Qt's angles run counter-clockwise,
// so the arc begins at the player's end point.
void Arc(wmfAPI* api, wmfDrawArc_t* arc, int kind)
{
    Canvas& canvas = CanvasOf(api);
    const QRectF box = canvas.Map(arc->TL, arc->BR);
    if (Unseen(canvas, box.adjusted(0, 0, 1, 1), arc->dc, true))
        return;
    const double from = std::atan2(-arc->end.y * canvas.scaleY, arc->end.x * canvas.scaleX) * 180 / M_PI;
    const double to = std::atan2(-arc->start.y * canvas.scaleY, arc->start.x * canvas.scaleX) * 180 / M_PI;
    double span = to - from;
    if (span <= 0)
        span += 360;
    const int a = int(std::lround(from * 16)), s = int(std::lround(span * 16));
    Prepare(canvas, arc->dc, true, kind != 0);
    if (kind == 0)
        canvas.painter->drawArc(box, a, s);
    else if (kind == 1)
        canvas.painter->drawPie(box, a, s);
    else
        canvas.painter->drawChord(box, a, s);
}

void DeviceOpen(wmfAPI*) {}
void DeviceClose(wmfAPI*) {}
void DeviceBegin(wmfAPI*) {}
void DeviceEnd(wmfAPI*) {}
void Flood(wmfAPI*, wmfFlood_t*) {} // flood fills read back device pixels; drawings do not use them

void DrawPixel(wmfAPI* api, wmfDrawPixel_t* pixel)
{
    Canvas& canvas = CanvasOf(api);
    const QPointF at = canvas.Map(pixel->pt);
    canvas.painter->fillRect(QRectF(at, QSizeF(std::max(1.0, pixel->pixel_width * canvas.scaleX),
                                               std::max(1.0, pixel->pixel_height * canvas.scaleY))),
                             Colour(pixel->color));
}

void DrawPie(wmfAPI* api, wmfDrawArc_t* arc) { Arc(api, arc, 1); }
void DrawChord(wmfAPI* api, wmfDrawArc_t* arc) { Arc(api, arc, 2); }
void DrawArc(wmfAPI* api, wmfDrawArc_t* arc) { Arc(api, arc, 0); }

void DrawEllipse(wmfAPI* api, wmfDrawArc_t* arc)
{
    Canvas& canvas = CanvasOf(api);
    const QRectF box = canvas.Map(arc->TL, arc->BR);
    if (Unseen(canvas, box.adjusted(0, 0, 1, 1), arc->dc, true))
        return;
    Prepare(canvas, arc->dc, true, true);
    canvas.painter->drawEllipse(box);
}

void DrawLine(wmfAPI* api, wmfDrawLine_t* line)
{
    Canvas& canvas = CanvasOf(api);
    const QPointF from = canvas.Map(line->from), to = canvas.Map(line->to);
    if (Unseen(canvas, Bounds(QPolygonF{from, to}), line->dc, true))
        return;
    Prepare(canvas, line->dc, true, false);
    canvas.painter->drawLine(from, to);
}

void PolyLine(wmfAPI* api, wmfPolyLine_t* poly)
{
    Canvas& canvas = CanvasOf(api);
    const QPolygonF polygon = Polygon(canvas, poly->pt, poly->count);
    if (Unseen(canvas, Bounds(polygon), poly->dc, true))
        return;
    Prepare(canvas, poly->dc, true, false);
    canvas.painter->drawPolyline(polygon);
}

void DrawPolygon(wmfAPI* api, wmfPolyLine_t* poly)
{
    Canvas& canvas = CanvasOf(api);
    const QPolygonF polygon = Polygon(canvas, poly->pt, poly->count);
    if (Unseen(canvas, Bounds(polygon), poly->dc, true))
        return;
    Prepare(canvas, poly->dc, true, true);
    canvas.painter->drawPolygon(polygon, FillRuleOf(poly->dc));
}

void DrawPolyPolygon(wmfAPI* api, wmfPolyPoly_t* poly)
{
    Canvas& canvas = CanvasOf(api);
    QPainterPath path;
    path.setFillRule(FillRuleOf(poly->dc));
    for (int i = 0; i < poly->npoly; ++i) {
        QPolygonF polygon = Polygon(canvas, poly->pt[i], poly->count[i]);
        if (!polygon.isEmpty()) {
            polygon << polygon.first();
            path.addPolygon(polygon);
        }
    }
    if (Unseen(canvas, path.boundingRect().adjusted(0, 0, 1, 1), poly->dc, true))
        return;
    Prepare(canvas, poly->dc, true, true);
    canvas.painter->drawPath(path);
}

void DrawRectangle(wmfAPI* api, wmfDrawRectangle_t* rect)
{
    Canvas& canvas = CanvasOf(api);
    const QRectF box = canvas.Map(rect->TL, rect->BR);
    if (Unseen(canvas, box.adjusted(0, 0, 1, 1), rect->dc, true))
        return;
    Prepare(canvas, rect->dc, true, true);
    if (rect->width > 0 || rect->height > 0)
        canvas.painter->drawRoundedRect(box, rect->width / 2 * std::fabs(canvas.scaleX),
                                        rect->height / 2 * std::fabs(canvas.scaleY), Qt::AbsoluteSize);
    else
        canvas.painter->drawRect(box);
}

// PATBLT: the raster operations that drawings use, on the brush.
void RopDraw(wmfAPI* api, wmfROP_Draw_t* rop)
{
    Canvas& canvas = CanvasOf(api);
    QPainter& p = *canvas.painter;
    const QRectF box = canvas.Map(rop->TL, rop->BR);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    switch (rop->ROP) {
    case 0x00000042: p.fillRect(box, Qt::black); break; // BLACKNESS
    case 0x00FF0062: p.fillRect(box, Qt::white); break; // WHITENESS
    case 0x00550009:                                    // DSTINVERT
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(box, Qt::white);
        break;
    case 0x005A0049: // PATINVERT
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(box, BrushOf(rop->dc));
        break;
    case 0x00AA0029: break;                            // D: nothing
    default: p.fillRect(box, BrushOf(rop->dc)); break; // PATCOPY and the rest
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Bitmaps come as packed DIBs: with a file header in front, Qt's bitmap reader takes them.
void BmpRead(wmfAPI*, wmfBMP_Read_t* read)
{
    read->bmp.data = nullptr;
    if (!read->buffer || read->length <= 0)
        return;
    const std::span<const std::uint8_t> dib(read->buffer, std::size_t(read->length));
    const auto fileHeader = formats::BitmapFileHeaderFor(dib);
    if (!fileHeader)
        return;
    QByteArray bytes(reinterpret_cast<const char*>(fileHeader->data()), qsizetype(fileHeader->size()));
    bytes.append(reinterpret_cast<const char*>(dib.data()), qsizetype(dib.size()));
    auto image = std::make_unique<QImage>();
    if (!image->loadFromData(bytes, "bmp") || image->isNull() || image->width() > 65535 || image->height() > 65535)
        return;
    read->bmp.width = quint16(image->width());
    read->bmp.height = quint16(image->height());
    read->bmp.data = image.release();
}

void BmpFree(wmfAPI*, wmfBMP* bmp)
{
    delete static_cast<QImage*>(bmp->data);
    bmp->data = nullptr;
}

void BmpDraw(wmfAPI* api, wmfBMP_Draw_t* draw)
{
    const auto* image = static_cast<const QImage*>(draw->bmp.data);
    if (!image)
        return;
    Canvas& canvas = CanvasOf(api);
    // The crop counts rows from the bottom, as the bitmap is stored.
    const QRect source(draw->crop.x, image->height() - draw->crop.y - draw->crop.h, draw->crop.w, draw->crop.h);
    const QPointF topLeft = canvas.Map(draw->pt);
    const QRectF target(topLeft, QSizeF(draw->crop.w * draw->pixel_width * canvas.scaleX,
                                        draw->crop.h * draw->pixel_height * canvas.scaleY));
    canvas.painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    canvas.painter->drawImage(target.normalized(), *image, source);
}

void DrawText(wmfAPI* api, wmfDrawText_t* text)
{
    Canvas& canvas = CanvasOf(api);
    QPainter& p = *canvas.painter;
    const wmfFont* font = text->dc->font;
    const double pixelHeight = text->font_height * std::fabs(canvas.scaleY);
    // Text wider or taller than any picture we draw is left out: Qt's glyph rasteriser
    // fails on glyphs of absurd size (a null buffer it then copies from).
    constexpr double MaxTextPixels = 65536;
    const double widthRatio = text->font_ratio > 0 ? text->font_ratio : 1.0;
    if (!text->str || !(pixelHeight >= 0.5) || pixelHeight > MaxTextPixels
        || !(pixelHeight * widthRatio <= MaxTextPixels))
        return;
    QFont qfont(QString::fromLatin1(font->lfFaceName ? font->lfFaceName : "Sans"));
    qfont.setPixelSize(std::max(1, int(std::lround(pixelHeight))));
    qfont.setWeight(QFont::Weight(std::clamp(int(font->lfWeight), 100, 900)));
    qfont.setItalic(font->lfItalic);
    qfont.setUnderline(font->lfUnderline);
    qfont.setStrikeOut(font->lfStrikeOut);

    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(qfont);
    p.setPen(Colour(text->dc->textcolor));
    // Qt turns the text's origin into 1/64 pixels by dropping the rest toward zero, so
    // an origin left of or above a part drawn alone (negative there) would land on
    // another 1/64 than in the whole drawing: the origin goes onto that grid first.
    const QPointF origin = canvas.Map(text->pt);
    p.translate(std::floor(origin.x() * 64) / 64, std::floor(origin.y() * 64) / 64);
    p.rotate(-font->lfEscapement / 10.0);
    const bool stretched = text->font_ratio > 0 && std::fabs(text->font_ratio - 1) > 0.01;
    if (stretched)
        p.scale(text->font_ratio, 1);
    const QString string = QString::fromLatin1(text->str);
    if (text->dc->bgmode == 2) { // OPAQUE: the text box takes the background colour
        const QFontMetricsF metrics(qfont);
        p.fillRect(QRectF(0, -metrics.ascent(), metrics.horizontalAdvance(string), metrics.height()),
                   Colour(text->dc->bgcolor));
    }
    if (stretched) {
        // Drawn as outlines: Qt's glyph cache fails on glyphs stretched far out of shape
        // (it copies from a null buffer), and a stretched font is rare enough to afford it.
        QPainterPath outline;
        outline.addText(QPointF(0, 0), qfont, string);
        p.fillPath(outline, Colour(text->dc->textcolor));
    } else {
        p.drawText(QPointF(0, 0), string);
    }
    p.restore();
}

void UserData(wmfAPI*, wmfUserData_t*) {}

// Regions: lists of rectangles.
void RegionFrame(wmfAPI* api, wmfPolyRectangle_t* region)
{
    Canvas& canvas = CanvasOf(api);
    const QBrush brush = BrushOf(region->dc);
    const double w = region->width * std::fabs(canvas.scaleX), h = region->height * std::fabs(canvas.scaleY);
    for (unsigned i = 0; i < region->count; ++i) {
        const QRectF box = canvas.Map(region->TL[i], region->BR[i]);
        canvas.painter->fillRect(QRectF(box.left(), box.top(), box.width(), h), brush);
        canvas.painter->fillRect(QRectF(box.left(), box.bottom() - h, box.width(), h), brush);
        canvas.painter->fillRect(QRectF(box.left(), box.top(), w, box.height()), brush);
        canvas.painter->fillRect(QRectF(box.right() - w, box.top(), w, box.height()), brush);
    }
}

void RegionPaint(wmfAPI* api, wmfPolyRectangle_t* region)
{
    Canvas& canvas = CanvasOf(api);
    const QBrush brush = BrushOf(region->dc);
    for (unsigned i = 0; i < region->count; ++i)
        canvas.painter->fillRect(canvas.Map(region->TL[i], region->BR[i]), brush);
}

void RegionClip(wmfAPI* api, wmfPolyRectangle_t* region)
{
    Canvas& canvas = CanvasOf(api);
    if (region->count == 0) {
        canvas.painter->setClipping(false);
        return;
    }
    QPainterPath clip;
    for (unsigned i = 0; i < region->count; ++i)
        clip.addRect(canvas.Map(region->TL[i], region->BR[i]));
    canvas.painter->setClipPath(clip);
}

// libwmf asks for string widths in points at a size of one point.
float StringWidth(wmfAPI*, wmfFont* font, char* string)
{
    QFont qfont(QString::fromLatin1(font->lfFaceName ? font->lfFaceName : "Sans"));
    qfont.setPixelSize(1000);
    return float(QFontMetricsF(qfont).horizontalAdvance(QString::fromLatin1(string)) / 1000.0);
}

void MapFont(wmfAPI*, wmfFont*) {}

void InstallDevice(wmfAPI* api)
{
    auto* functions = static_cast<wmfFunctionReference*>(wmf_malloc(api, sizeof(wmfFunctionReference)));
    if (!functions)
        return;
    *functions = wmfFunctionReference{DeviceOpen, DeviceClose, DeviceBegin,     DeviceEnd,     Flood,       Flood,
                                      DrawPixel,  DrawPie,     DrawChord,       DrawArc,       DrawEllipse, DrawLine,
                                      PolyLine,   DrawPolygon, DrawPolyPolygon, DrawRectangle, RopDraw,     BmpDraw,
                                      BmpRead,    BmpFree,     DrawText,        UserData,      UserData,    UserData,
                                      UserData,   RegionFrame, RegionPaint,     RegionClip};
    api->function_reference = functions;
}

struct Player {
    wmfAPI* api = nullptr;
    ~Player()
    {
        if (api)
            wmf_lite_destroy(api);
    }
};

} // namespace

bool RenderWmf(std::span<const std::uint8_t> bytes, int width, int height, Area area, std::FILE* out)
{
    const auto header = ReadHeader(bytes);
    if (!header || header->format != Format::Wmf)
        return false;
    // Fonts need a GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tessamark-metafile-helper";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    static wmfFontData fontData{MapFont, StringWidth, nullptr};
    wmfAPI_Options options{};
    options.function = InstallDevice;
    Player player;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_lite_create(&player.api, flags, &options) != wmf_E_None || !player.api->function_reference)
        return false;
    player.api->font_data = &fontData;

    Canvas canvas;
    player.api->device_data = &canvas;
    std::vector<unsigned char> data = WmfForPlayer(bytes, header->wmf);
    wmfD_Rect box{};
    if (data.empty() || wmf_mem_open(player.api, data.data(), long(data.size())) != wmf_E_None
        || wmf_scan(player.api, 0, &box) != wmf_E_None)
        return false;

    QImage image(area.width, area.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The whole drawing moved by whole pixels: every edge falls on the same place in
        // its pixel as in the whole drawing, so the rectangle's pixels are the same.
        painter.translate(-area.left, -area.top);
        canvas.painter = &painter;
        // The current window fills the player's device square, which fills the image.
        canvas.scaleX = width / WmfDeviceUnits;
        canvas.scaleY = height / WmfDeviceUnits;
        canvas.shown = QRectF(area.left, area.top, area.width, area.height);
        const wmf_error_t played = wmf_play(player.api, 0, &box);
        canvas.painter = nullptr;
        if (played != wmf_E_None)
            return false;
    }
    wmf_mem_close(player.api);
    for (int y = 0; y < area.height; ++y)
        if (std::fwrite(image.constScanLine(y), 4, std::size_t(area.width), out) != std::size_t(area.width))
            return false;
    return true;
}

} // namespace metafile
