/*
 * Builds WMF and EMF files byte by byte for the tests and supplies the fixture pictures drawn with
 * them. Each writer's drawing calls append finished records to records_ and return the writer, so
 * calls chain. Finish then puts a header in front, with sizes and counts taken from what was
 * recorded, and appends the end-of-file record; it leaves the writer unchanged. Each brush, pen or
 * font that is created is selected at once, objects are numbered in creation order, and none is
 * ever deleted. DrawPens sends one call sequence to either writer.
 */
#include "MetafileFixtures.h"

#include <QtEndian>

#include <climits>
#include <cmath>

namespace fixtures {

namespace {

// Writes the low 16 bits little-endian whatever the host order; negative values come out as two's
// complement, and values above 65535 lose their high bits.
void Add16(QByteArray& out, int value)
{
    const auto v = qToLittleEndian(quint16(value));
    out.append(reinterpret_cast<const char*>(&v), 2);
}
// Accepts qint64, which holds byte counts and constants such as the placeable key, and writes only
// its low 32 bits little-endian.
void Add32(QByteArray& out, qint64 value)
{
    const auto v = qToLittleEndian(quint32(value));
    out.append(reinterpret_cast<const char*>(&v), 4);
}
// COLORREF: 0x00BBGGRR.
quint32 ColorRef(QRgb c) { return quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16); }

} // namespace

WmfWriter& WmfWriter::Record(std::uint16_t function, std::initializer_list<std::int16_t> words)
{
    // A WMF record's size counts 16-bit words and includes its own 6-byte head (a 32-bit size and
    // the function), hence 3 plus the parameters; MapMode's record is 3 + 1 = 4 words.
    const int size = 3 + int(words.size());
    Add32(records_, size);
    Add16(records_, function);
    for (const auto w : words)
        Add16(records_, w);
    // The header's largest-record field needs the maximum over all records; it starts at 3, the
    // size of the closing empty record.
    largestRecordWords_ = std::max(largestRecordWords_, size);
    return *this;
}

WmfWriter& WmfWriter::Window(int x, int y, int width, int height)
{
    // WMF parameters run in reverse order, so the origin is written y then x, and the extent
    // height then width.
    Record(0x020B, {std::int16_t(y), std::int16_t(x)});
    return Record(0x020C, {std::int16_t(height), std::int16_t(width)});
}

WmfWriter& WmfWriter::MapMode(int mode) { return Record(0x0103, {std::int16_t(mode)}); }

WmfWriter& WmfWriter::Brush(QRgb colour, int style, int hatch)
{
    const quint32 ref = ColorRef(colour);
    Record(0x02FC, {std::int16_t(style), std::int16_t(ref & 0xFFFF), std::int16_t(ref >> 16), std::int16_t(hatch)});
    // With no deletes, the nth object created takes slot n - 1 of the object table, which is the
    // number selected here.
    return Record(0x012D, {std::int16_t(objects_++)});
}

WmfWriter& WmfWriter::NullPen()
{
    // Width and colour are zero only to fill the record's fixed five-word layout; a null pen draws
    // nothing.
    Record(0x02FA, {5, 0, 0, 0, 0}); // PS_NULL
    return Record(0x012D, {std::int16_t(objects_++)});
}

WmfWriter& WmfWriter::Pen(int width, QRgb colour, int style)
{
    const quint32 ref = ColorRef(colour);
    // The width goes in the x of the pen's width point, with y left 0; the colour is split into
    // the low and high words of the COLORREF.
    Record(0x02FA, {std::int16_t(style), std::int16_t(width), 0, std::int16_t(ref & 0xFFFF), std::int16_t(ref >> 16)});
    return Record(0x012D, {std::int16_t(objects_++)});
}

WmfWriter& WmfWriter::Line(int x0, int y0, int x1, int y1)
{
    Record(0x0214, {std::int16_t(y0), std::int16_t(x0)});        // MOVETO: y, then x
    return Record(0x0213, {std::int16_t(y1), std::int16_t(x1)}); // LINETO
}

WmfWriter& WmfWriter::Rectangle(int left, int top, int right, int bottom)
{
    // Reversed like the other WMF parameter lists: bottom, right, top, left.
    return Record(0x041B, {std::int16_t(bottom), std::int16_t(right), std::int16_t(top), std::int16_t(left)});
}

WmfWriter& WmfWriter::Ellipse(int left, int top, int right, int bottom)
{
    return Record(0x0418, {std::int16_t(bottom), std::int16_t(right), std::int16_t(top), std::int16_t(left)});
}

WmfWriter& WmfWriter::Polygon(std::initializer_list<QPoint> points)
{
    QByteArray params;
    // Polygon points are not reversed: a count, then x,y pairs. The triangle
    // {{110,95},{195,95},{195,10}} gives 7 parameter words and a 10-word record.
    Add16(params, int(points.size()));
    for (const QPoint& p : points) {
        Add16(params, p.x());
        Add16(params, p.y());
    }
    // params is built only from 16-bit words, so its byte size is even and halving it is exact.
    const int size = 3 + int(params.size() / 2);
    Add32(records_, size);
    Add16(records_, 0x0324);
    records_.append(params);
    largestRecordWords_ = std::max(largestRecordWords_, size);
    return *this;
}

WmfWriter& WmfWriter::Font(int height, const char* face, int weight)
{
    QByteArray params;
    // The first five LOGFONT words (height negated, width, escapement, orientation, weight), then
    // four zero words for its eight single-byte fields.
    for (const int word : {-height, 0, 0, 0, weight, 0, 0, 0, 0})
        Add16(params, word);
    QByteArray name(face);
    // The face name takes a fixed 32 bytes: shorter names are padded with zeros and longer ones
    // cut to 32.
    name.resize(32, '\0');
    params.append(name);
    // For any face the record is 3 + (18 + 32) / 2 = 28 words.
    const int size = 3 + int(params.size() / 2);
    Add32(records_, size);
    Add16(records_, 0x02FB); // CREATEFONTINDIRECT
    records_.append(params);
    largestRecordWords_ = std::max(largestRecordWords_, size);
    // Every later Text call then takes its y as the baseline, until another alignment record is
    // written.
    Record(0x012E, {24}); // text aligned on its baseline
    return Record(0x012D, {std::int16_t(objects_++)});
}

WmfWriter& WmfWriter::Text(int x, int y, const QByteArray& text)
{
    QByteArray params;
    Add16(params, int(text.size()));
    params.append(text);
    // Pads the string to a whole word before y and x follow. "Tessamark 1:50" has 14 bytes and
    // needs no padding, giving a record of 3 + (2 + 14 + 4) / 2 = 13 words.
    if (params.size() % 2)
        params.append('\0');
    Add16(params, y);
    Add16(params, x);
    const int size = 3 + int(params.size() / 2);
    Add32(records_, size);
    Add16(records_, 0x0521); // TEXTOUT
    records_.append(params);
    largestRecordWords_ = std::max(largestRecordWords_, size);
    return *this;
}

WmfWriter& WmfWriter::StretchDib(QRect destination, int bitmapWidth, int bitmapHeight, const QByteArray& dib)
{
    QByteArray params;
    Add32(params, 0x00CC0020); // SRCCOPY
    Add16(params, 0);          // colours given as RGB
    // In reversed order: source height and width, source y and x both 0, then destination height,
    // width, y and x, so the whole bitmap is taken from its origin.
    for (const int word :
         {bitmapHeight, bitmapWidth, 0, 0, destination.height(), destination.width(), destination.y(), destination.x()})
        Add16(params, word);
    params.append(dib);
    // A DIB of odd size gets one zero byte, so the record stays a whole number of words.
    if (params.size() % 2)
        params.append('\0');
    const int size = 3 + int(params.size() / 2);
    Add32(records_, size);
    Add16(records_, 0x0F43); // STRETCHDIB
    records_.append(params);
    largestRecordWords_ = std::max(largestRecordWords_, size);
    return *this;
}

QByteArray WmfWriter::Finish(std::optional<QRect> placeableBounds, int inch) const
{
    QByteArray out;
    // The placeable header comes before the standard header and is not counted in its word total.
    if (placeableBounds) {
        QByteArray placeable;
        Add32(placeable, 0x9AC6CDD7);
        Add16(placeable, 0);
        Add16(placeable, placeableBounds->left());
        Add16(placeable, placeableBounds->top());
        // Right and bottom are written as left + width and top + height, one past QRect::right()
        // and bottom(); for TestWmf that gives 0, 0, 200, 100.
        Add16(placeable, placeableBounds->left() + placeableBounds->width());
        Add16(placeable, placeableBounds->top() + placeableBounds->height());
        Add16(placeable, inch);
        Add32(placeable, 0);
        quint16 checksum = 0;
        // The checksum is the XOR of the ten words before it, from the key through the reserved
        // field; it is appended after the loop, so it does not include itself.
        for (int i = 0; i < 20; i += 2)
            checksum ^= qFromLittleEndian<quint16>(placeable.constData() + i);
        Add16(placeable, checksum);
        out.append(placeable);
    }
    // File size in words: the 9-word header, the records, and the 3-word end record.
    const qint64 totalWords = 9 + records_.size() / 2 + 3;
    Add16(out, 1); // in memory
    Add16(out, 9); // header words
    Add16(out, 0x0300);
    Add32(out, totalWords);
    // No object is ever deleted, so the table needs one slot per object created.
    Add16(out, objects_);
    Add32(out, largestRecordWords_);
    Add16(out, 0);
    out.append(records_);
    Add32(out, 3); // EOF
    Add16(out, 0);
    return out;
}

EmfWriter::EmfWriter(QRect bounds, std::optional<QRect> frame) : bounds_(bounds)
{
    // 0.01 mm at 96 pixels per inch.
    auto mm100 = [](int px) { return int(std::lround(px * 2540.0 / 96.0)); };
    // For the default frame, each edge is converted at 2540/96 hundredths of a millimetre per
    // pixel and rounded; for bounds 300 x 225 the far corner becomes lround(7937.5) = 7938 and
    // lround(5953.125) = 5953.
    frame_ =
        frame.value_or(QRect(QPoint(mm100(bounds.left()), mm100(bounds.top())),
                             QPoint(mm100(bounds.left() + bounds.width()), mm100(bounds.top() + bounds.height()))));
}

EmfWriter& EmfWriter::Record(std::uint32_t type, const QByteArray& payload)
{
    Add32(records_, type);
    // EMF sizes count bytes, including the 8-byte type and size; recordCount_ feeds the header's
    // record count.
    Add32(records_, 8 + payload.size());
    records_.append(payload);
    ++recordCount_;
    return *this;
}

EmfWriter& EmfWriter::Brush(QRgb colour, int style, int hatch)
{
    QByteArray brush;
    // Handle 0 of an EMF handle table stands for the metafile itself, so created objects are
    // numbered from 1, and Finish writes objects_ + 1 handles.
    Add32(brush, ++objects_);
    Add32(brush, style);
    Add32(brush, ColorRef(colour));
    Add32(brush, hatch);
    Record(39, brush); // EMR_CREATEBRUSHINDIRECT
    QByteArray select;
    Add32(select, objects_);
    return Record(37, select); // EMR_SELECTOBJECT
}

EmfWriter& EmfWriter::NullPen()
{
    QByteArray select;
    // Stock objects are selected by an index with the high bit set and need no creation record, so
    // objects_ is left unchanged.
    Add32(select, 0x80000008); // stock NULL_PEN
    return Record(37, select);
}

EmfWriter& EmfWriter::Pen(int width, QRgb colour, int style)
{
    QByteArray pen;
    Add32(pen, ++objects_);
    Add32(pen, style);
    // The width is stored as a POINTL whose x holds the width and whose y is 0.
    Add32(pen, width);
    Add32(pen, 0);
    Add32(pen, ColorRef(colour));
    Record(38, pen); // EMR_CREATEPEN
    QByteArray select;
    Add32(select, objects_);
    return Record(37, select);
}

EmfWriter& EmfWriter::Line(int x0, int y0, int x1, int y1)
{
    QByteArray from, to;
    Add32(from, x0);
    Add32(from, y0);
    Add32(to, x1);
    Add32(to, y1);
    Record(27, from);      // EMR_MOVETOEX
    return Record(54, to); // EMR_LINETO
}

EmfWriter& EmfWriter::Ellipse(int left, int top, int right, int bottom)
{
    QByteArray box;
    for (const int v : {left, top, right, bottom})
        Add32(box, v);
    return Record(42, box); // EMR_ELLIPSE
}

EmfWriter& EmfWriter::Rectangle(int left, int top, int right, int bottom)
{
    QByteArray box;
    Add32(box, left);
    Add32(box, top);
    Add32(box, right);
    Add32(box, bottom);
    return Record(43, box); // EMR_RECTANGLE
}

EmfWriter& EmfWriter::Polygon(std::initializer_list<QPoint> points)
{
    QByteArray payload;
    // The bounds are the points' minimum and maximum; the triangle {{170,20},{280,20},{280,90}}
    // gives 170, 20, 280, 90. With no points they stay INT_MAX and INT_MIN.
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (const QPoint& p : points) {
        l = std::min(l, p.x());
        t = std::min(t, p.y());
        r = std::max(r, p.x());
        b = std::max(b, p.y());
    }
    Add32(payload, l);
    Add32(payload, t);
    Add32(payload, r);
    Add32(payload, b);
    Add32(payload, qint64(points.size()));
    for (const QPoint& p : points) {
        Add16(payload, p.x());
        Add16(payload, p.y());
    }
    if (payload.size() % 4)
        Add16(payload, 0);
    return Record(86, payload); // EMR_POLYGON16
}

QByteArray EmfWriter::Finish() const
{
    QByteArray eof;
    // EMR_EOF payload: no palette entries, a palette offset of 16, and the record's own 20-byte
    // size repeated as its last field.
    Add32(eof, 0);
    Add32(eof, 16);
    Add32(eof, 20);
    // 88 bytes are the fields written below, up to and including the millimetre size: 8 + 16 + 16
    // + 16 + 4 + 12 + 16.
    const qint64 headerSize = 88;
    const qint64 total = headerSize + records_.size() + 8 + eof.size();

    QByteArray out;
    Add32(out, 1);
    Add32(out, headerSize);
    Add32(out, bounds_.left());
    Add32(out, bounds_.top());
    // The bounds are inclusive, so 300 x 225 becomes 0, 0, 299, 224.
    Add32(out, bounds_.left() + bounds_.width() - 1);
    Add32(out, bounds_.top() + bounds_.height() - 1);
    Add32(out, frame_.left());
    Add32(out, frame_.top());
    Add32(out, frame_.right() + 1);
    Add32(out, frame_.bottom() + 1);
    Add32(out, 0x464D4520);
    Add32(out, 0x10000);
    Add32(out, total);
    // The header and the EOF record count as records too.
    Add32(out, recordCount_ + 2);
    Add16(out, objects_ + 1);
    Add16(out, 0);
    Add32(out, 0); // no description
    Add32(out, 0);
    Add32(out, 0);   // no palette
    Add32(out, 960); // device: 960 pixels on 254 mm, that is 96 per inch
    Add32(out, 960);
    Add32(out, 254);
    Add32(out, 254);
    out.append(records_);
    Add32(out, 14);
    Add32(out, 8 + eof.size());
    out.append(eof);
    return out;
}

QByteArray TestWmf(bool placeable)
{
    WmfWriter wmf;
    wmf.Window(0, 0, 200, 100).NullPen();
    wmf.Brush(qRgb(255, 255, 255)).Rectangle(0, 0, 200, 100);
    wmf.Brush(qRgb(255, 0, 0)).Rectangle(0, 0, 100, 100);
    wmf.Brush(qRgb(0, 0, 255)).Polygon({{110, 95}, {195, 95}, {195, 10}});
    // No map mode record is written here. When the file is placeable, its bounds equal the window
    // at the default 96 units per inch.
    return wmf.Finish(placeable ? std::optional(QRect(0, 0, 200, 100)) : std::nullopt);
}

QByteArray TestEmf()
{
    EmfWriter emf(QRect(0, 0, 200, 100));
    emf.NullPen();
    emf.Brush(qRgb(255, 255, 255)).Rectangle(0, 0, 200, 100);
    emf.Brush(qRgb(255, 0, 0)).Rectangle(0, 0, 100, 100);
    emf.Brush(qRgb(0, 0, 255)).Polygon({{110, 95}, {195, 95}, {195, 10}});
    return emf.Finish();
}

QByteArray MappedWmf(WindowOrder order, bool placeable, int penWidth)
{
    WmfWriter wmf;
    // Map mode 8 goes before or after the window records according to order; the two files differ
    // only in that order.
    if (order == WindowOrder::MapModeFirst)
        wmf.MapMode(8).Window(0, 0, 300, 225);
    else
        wmf.Window(0, 0, 300, 225).MapMode(8);
    wmf.Brush(qRgb(255, 255, 200));
    // A width of 0 selects a null pen instead of a zero-width pen, so the shapes are drawn without
    // an outline.
    if (penWidth > 0)
        wmf.Pen(penWidth, qRgb(0, 0, 128));
    else
        wmf.NullPen();
    wmf.Rectangle(0, 0, 300, 225);
    wmf.Brush(qRgb(255, 0, 0)).Ellipse(20, 20, 140, 120);
    wmf.Brush(qRgb(0, 128, 0)).Ellipse(160, 105, 280, 205);
    wmf.Brush(qRgb(0, 0, 255)).Polygon({{170, 20}, {280, 20}, {280, 90}});
    return wmf.Finish(placeable ? std::optional(QRect(0, 0, 300, 225)) : std::nullopt);
}

namespace {

// Both writers take the same calls for the pen picture.
template <typename Writer>
Writer& DrawPens(Writer& writer)
{
    // Uses only the method names and chaining that both writers share; each call returns Writer&,
    // so one template serves either.
    writer.NullPen().Brush(qRgb(255, 255, 200)).Rectangle(0, 0, 300, 225);
    writer.Pen(3, qRgb(0, 0, 128)).Brush(qRgb(255, 0, 0)).Ellipse(20, 20, 140, 120);
    return writer.Pen(8, qRgb(0, 100, 0)).Line(20, 180, 280, 180).Line(160, 30, 280, 110);
}

} // namespace

QByteArray PenEmf()
{
    EmfWriter emf(QRect(0, 0, 300, 225));
    return DrawPens(emf).Finish();
}

QByteArray PenWmf()
{
    WmfWriter wmf;
    // Unlike MappedWmf, this file always puts the map mode first and is always placeable.
    wmf.MapMode(8).Window(0, 0, 300, 225);
    return DrawPens(wmf).Finish(QRect(0, 0, 300, 225));
}

} // namespace fixtures
