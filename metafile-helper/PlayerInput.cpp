/*
 * Rewrites metafile bytes before the parsing libraries read them. WmfForPlayer builds a new WMF
 * from three parts: the original headers; three records that make the frame an anisotropic window,
 * with the header counts grown to cover them; and the file's own records, with each SETMAPMODE
 * forced to anisotropic and each viewport record disarmed. WidenCreatedPens edits an EMF in place
 * and restyles each pen creation record. Both walks stop at the first record that does not fit.
 */
#include "PlayerInput.h"

#include "platform/formats/ByteOrder.h"

namespace metafile {

namespace {

using formats::Le16;
using formats::Le32;
using formats::PutLe16;
using formats::PutLe32;

void Append16(std::vector<std::uint8_t>& out, int v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(unsigned(v) >> 8));
}
// A WMF record is its size in 16-bit words, written as two words with the low one first, then the
// function and its parameters. Two parameters give 3 + 2 = 5 words, or 10 bytes.
void AppendRecord(std::vector<std::uint8_t>& out, std::uint16_t function, std::initializer_list<int> words)
{
    const auto size = std::uint32_t(3 + words.size());
    Append16(out, int(size & 0xFFFF));
    Append16(out, int(size >> 16));
    Append16(out, function);
    for (const int w : words)
        Append16(out, w);
}

constexpr std::uint16_t SetMapMode = 0x0103, SetStretchBltMode = 0x0107, SetWindowOrg = 0x020B, SetWindowExt = 0x020C,
                        SetViewportOrg = 0x020D, SetViewportExt = 0x020E, OffsetViewportOrg = 0x0211,
                        ScaleViewportExt = 0x0412;
constexpr int Anisotropic = 8;

} // namespace

std::vector<std::uint8_t> WmfForPlayer(std::span<const std::uint8_t> bytes, const WmfFrame& frame)
{
    const bool placeable = bytes.size() >= 4 && Le32(bytes, 0) == WmfPlaceableKey;
    const std::size_t header = (placeable ? WmfPlaceableSize : 0) + WmfHeaderSize;
    if (bytes.size() < header)
        return {};
    std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + std::ptrdiff_t(header));
    // Window first: anisotropic with no window yet is an error to the player.
    const std::size_t before = out.size();
    // Parameters go y before x, as WMF records store them.
    AppendRecord(out, SetWindowOrg, {frame.top, frame.left});
    AppendRecord(out, SetWindowExt, {frame.height, frame.width});
    AppendRecord(out, SetMapMode, {Anisotropic});
    const auto addedWords = std::uint32_t((out.size() - before) / 2);

    std::uint8_t* wmfHeader = out.data() + header - WmfHeaderSize;
    // The header's size in words grows by the 14 added words (5 + 5 + 4). The largest-record field
    // is raised to 5 so that it covers the window records.
    PutLe32(wmfHeader + 6, Le32(bytes, header - WmfHeaderSize + 6) + addedWords);
    if (Le32(bytes, header - WmfHeaderSize + 12) < 5)
        PutLe32(wmfHeader + 12, 5);

    std::size_t at = out.size();
    out.insert(out.end(), bytes.begin() + std::ptrdiff_t(header), bytes.end());
    // The record chain was checked by ReadHeader; stop at anything that does not fit.
    while (at + 6 <= out.size()) {
        const std::uint64_t size = std::uint64_t(Le32(out, at)) * 2;
        const std::uint16_t function = Le16(out, at + 4);
        // Size counts words, so the walk stops at a record under 3 words, a record running past
        // the end, or function 0, the end record.
        if (size < 6 || at + size > out.size() || function == 0)
            break;
        if (function == SetMapMode && size >= 8)
            PutLe16(out.data() + at + 6, Anisotropic);
        if (function == SetViewportOrg || function == SetViewportExt || function == OffsetViewportOrg
            || function == ScaleViewportExt)
            PutLe16(out.data() + at + 4, SetStretchBltMode); // a record the player reads and ignores
        at += size;
    }
    return out;
}

void WidenCreatedPens(std::span<std::uint8_t> emf)
{
    constexpr std::uint32_t CreatePen = 38, Eof = 14;
    constexpr std::uint32_t Geometric = 0x00010000, StyleMask = 0x0F;
    std::size_t at = 0;
    while (at + 8 <= emf.size()) {
        const std::uint32_t type = Le32(emf, at), size = Le32(emf, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > emf.size() || type == Eof)
            break;
        // EMR_CREATEPEN: type, size, ihPen, then LOGPEN: style, width (x, y), colour.
        if (type == CreatePen && size >= 28) {
            std::uint32_t style = Le32(emf, at + 12);
            const auto width = std::int32_t(Le32(emf, at + 16));
            const std::uint32_t dash = style & StyleMask;
            // Example: a dashed pen (style 1) of width 3 becomes geometric and solid. At width 1
            // it keeps its dash and only gains the geometric flag. At width 0 it stays cosmetic.
            if (width >= 1 && dash != 5) { // PS_NULL draws nothing at any width
                style |= Geometric;
                if (width > 1 && dash >= 1 && dash <= 4)
                    style &= ~StyleMask; // PS_SOLID
                PutLe32(emf.data() + at + 12, style);
            }
        }
        at += size;
    }
}

} // namespace metafile
