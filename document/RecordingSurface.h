/*
 * Wraps a surface as a decorator: every call is forwarded to it, and Line also reports to the kept
 * drawings. A checkpoint wraps the inner surface's checkpoint together with the number of drawings
 * kept so far. Restore unwraps it, restores the inner surface, then cuts the kept drawings back to
 * that number. WithSurface copies the window's controls with this surface in Picture2's place, so
 * any part built over the copy draws through the recorder.
 */
#pragma once
// The drawing surface as the program's parts see it: every call goes through to the
// window's surface, and each line drawn in copy mode is told to the kept drawings, so
// that the tools keep what they draw without knowing of it.

#include "document/KeptDrawings.h"
#include "platform/DrawingSurface.h"
#include "platform/MainWindowControls.h"

#include <memory>
#include <utility>

namespace document {

// The wrapped surface is held by reference and must outlive this object.
class RecordingSurface final : public platform::DrawingSurface {
public:
    explicit RecordingSurface(platform::DrawingSurface& surface) : s(surface) {}
    // Where the lines go; none until it is given.
    void KeepInto(KeptDrawings& drawings) { kept = &drawings; }

    void Clear() override { s.Clear(); }
    void PaintPicture(const platform::Picture& picture) override { s.PaintPicture(picture); }
    void PaintPicture(const platform::Picture& picture, int width, int height) override
    {
        s.PaintPicture(picture, width, height);
    }
    platform::PicturePtr Image() const override { return s.Image(); }
    void SetDrawMode(platform::DrawMode mode) override { s.SetDrawMode(mode); }
    platform::DrawMode GetDrawMode() const override { return s.GetDrawMode(); }
    void SetDrawWidth(int pixels) override { s.SetDrawWidth(pixels); }
    int DrawWidth() const override { return s.DrawWidth(); }
    void Line(int x1, int y1, int x2, int y2, platform::Colour colour) override
    {
        s.Line(x1, y1, x2, y2, colour);
        // Checked after drawing, and the width is read from the surface at that moment; lines
        // drawn in any mode other than Copy are not kept.
        if (kept && s.GetDrawMode() == platform::DrawMode::Copy)
            kept->LineDrawn(x1, y1, x2, y2, colour, s.DrawWidth());
    }
    void Text(int x, int y, const std::string& text, int pixelHeight, platform::Colour colour,
              platform::Colour halo) override
    {
        // Text is passed through but never kept.
        s.Text(x, y, text, pixelHeight, colour, halo);
    }
    // A checkpoint also remembers how much was kept, so that taking a point back takes
    // its segment out of the kept drawings too.
    std::shared_ptr<const platform::SurfaceCheckpoint> Checkpoint() const override
    {
        // A checkpoint taken before KeepInto records 0 kept drawings, so restoring it later cuts
        // every kept drawing.
        return std::make_shared<Recorded>(s.Checkpoint(), kept ? kept->Drawings().size() : 0);
    }
    void Restore(const platform::SurfaceCheckpoint& checkpoint) override
    {
        // The checkpoint must come from this recorder's Checkpoint; any other kind makes the
        // reference cast throw std::bad_cast.
        const auto& recorded = dynamic_cast<const Recorded&>(checkpoint);
        // The surface is restored before the kept drawings are cut back.
        s.Restore(*recorded.inner);
        DropDrawingsSince(checkpoint);
    }
    void DropDrawingsSince(const platform::SurfaceCheckpoint& checkpoint) override
    {
        // With no kept drawings given, a restore touches only the surface.
        if (kept)
            kept->CutTo(dynamic_cast<const Recorded&>(checkpoint).keptCount);
    }
    void SetPointer(platform::PointerShape shape) override { s.SetPointer(shape); }
    platform::PointerShape Pointer() const override { return s.Pointer(); }

    float Left() const override { return s.Left(); }
    float Top() const override { return s.Top(); }
    float Width() const override { return s.Width(); }
    float Height() const override { return s.Height(); }
    void Move(float left, float top) override { s.Move(left, top); }
    void Move(float left, float top, float width, float height) override { s.Move(left, top, width, height); }
    void SetVisible(bool visible) override { s.SetVisible(visible); }
    bool IsVisible() const override { return s.IsVisible(); }

private:
    // The inner surface's checkpoint, paired with the number of kept drawings at the moment it was
    // taken.
    struct Recorded final : platform::SurfaceCheckpoint {
        Recorded(std::shared_ptr<const platform::SurfaceCheckpoint> i, std::size_t k)
            : inner(std::move(i)), keptCount(k)
        {
        }
        std::shared_ptr<const platform::SurfaceCheckpoint> inner;
        std::size_t keptCount;
    };

    // Every call is forwarded to this surface.
    platform::DrawingSurface& s;
    // Null until KeepInto, and while null nothing is recorded or cut.
    KeptDrawings* kept = nullptr;
};

// The window's controls with another surface in Picture2's place.
inline platform::MainWindowControls WithSurface(const platform::MainWindowControls& c,
                                                platform::DrawingSurface& surface)
{
    // clang-format off
    return {
        .frmMain = c.frmMain,
        .Picture1 = c.Picture1,
        .Picture2 = surface,
        .VScroll1 = c.VScroll1,
        .HScroll1 = c.HScroll1,
        .txtCover = c.txtCover,
        .Command1 = c.Command1,
        .Command2 = c.Command2,
        .Command3 = c.Command3,
        .Command4 = c.Command4,
        .Command6 = c.Command6,
        .Command7 = c.Command7,
        .Command8 = c.Command8,
        .cmdColour = c.cmdColour,
        .cboLineWidth = c.cboLineWidth,
        .lblLastAngle = c.lblLastAngle,
        .lblLastDistance = c.lblLastDistance,
        .lblLastSurface = c.lblLastSurface,
        .lblLastHR = c.lblLastHR,
        .lblCurrentZoom = c.lblCurrentZoom,
        .lblCurrentColor = c.lblCurrentColor,
        .mnuView = c.mnuView,
        .mnuMaximize = c.mnuMaximize,
        .mnuFullScreen = c.mnuFullScreen,
        .mnuZoom = c.mnuZoom,
        .mnuZoomItems = c.mnuZoomItems,
        .CommonDialog1 = c.CommonDialog1,
        .MsgBox = c.MsgBox,
        .InputBox = c.InputBox,
        .Locale = c.Locale,
        .Loader = c.Loader,
        .Clipboard = c.Clipboard,
        .Picture3 = c.Picture3,
        .txtComment = c.txtComment,
        .mnuFile = c.mnuFile,
        .mnuEdit = c.mnuEdit,
        .mnuHelp = c.mnuHelp,
        .mnuMeasure = c.mnuMeasure,
        .mnuUndoPoint = c.mnuUndoPoint,
        .mnuAbandon = c.mnuAbandon,
        .Saver = c.Saver,
        .Printer = c.Printer,
        .Process = c.Process,
        .Settings = c.Settings,
        .SaveDialog = c.SaveDialog,
        .Files = c.Files,
        .ScaledPrinter = c.ScaledPrinter,
    };
    // clang-format on
}

} // namespace document
