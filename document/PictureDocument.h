#pragma once
// The document: the one picture the program works on, and the ways of taking it in
// (Open, Paste) and of showing it at another zoom. The record keeps the picture as it
// was loaded, so every zoom, and clearing the construction lines, paints it afresh.

#include "document/Viewport.h"
#include "measure/MeasureModule.h"
#include "platform/MainWindowControls.h"
#include "platform/Picture.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace document {

struct PictureRecord {
    platform::PicturePtr Picture; // as loaded or pasted, at its own size
    std::string FileName;         // the path given to Open, "Pasted file", or empty
    float Width = 0, Height = 0;  // size in pixels at 100%
    float ScaleWidth = 0, ScaleHeight = 0;
};

// The factors of the zoom items, in menu order; each is exact as a 32-bit float.
inline constexpr std::array<float, 12> kZoomFactors{0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2.5f, 3, 3.5f, 4};

// The open dialog's filter.
inline constexpr const char* kOpenFilter =
    "All Picture Files|*.bmp;*.dib;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.webp;*.wmf;*.emf;*.ico;*.cur|"
    "Bitmaps (*.bmp,*.dib)|*.bmp;*.dib|"
    "GIF Images (*.gif)|*.gif|JPEG Images (*.jpg)|*.jpg;*.jpeg|Metafiles (*.wmf;*.emf)|*.wmf;*.emf|"
    "Icons (*.ico,*.cur)|*.ico;*.cur|All Files (*.*)|*.*";

// The status line's words, beside the load-error box, before the reason a picture could
// not be taken in: the box's text is fixed, so the reason shows here.
inline constexpr const char* kNotOpened = "The picture was not opened: ";
inline constexpr const char* kNotPasted = "The picture was not pasted: ";
// The same for a zoom that came back at 100% (or a clear that could not repaint the
// zoom): the "File too big" box's text is fixed, the reason shows here.
inline constexpr const char* kNotZoomed = "The picture was not zoomed: ";

// A surface side beyond this cannot hold 16-bit points: such a zoom is "too big".
inline constexpr float kMaxSurfaceSide = 32767;

// A point of the surface that a zoom keeps where it is in the viewport: the pointer
// for the wheel, the viewport's centre for the keys. In surface pixels at `zoom`.
struct ZoomAnchor {
    double x = 0, y = 0;
    float zoom = 1;
};

// Told what becomes of what is drawn on the surface.
class DrawingsListener {
public:
    virtual ~DrawingsListener() = default;
    // Gone for good: a new picture, Clear construction lines, Close.
    virtual void DrawingsDiscarded() = 0;
    // A zoom has just painted the picture afresh, at the new factor, over them.
    virtual void PictureZoomed() = 0;
};

class PictureDocument {
public:
    PictureDocument(measure::MeasureModule& module, Viewport& view, platform::MainWindowControls& controls);

    PictureRecord CurrentPicture;
    DrawingsListener* Drawings = nullptr; // may stay null

    void mnuFileOpen_Click();
    void mnuEditPaste_Click();
    // The paste command with a picture already in hand: the command line's picture
    // comes in this way, so the user's clipboard is left alone.
    void PastePicture(const platform::PicturePtr& picture);
    // The paste command for data that was found to hold no picture before it began (a
    // drop of something else): the same steps, so the question comes first, then the
    // load-error box with the reason on the status line, and the picture stays.
    void PasteUnreadable(const std::string& reason);
    // The Click of a zoom item: index 0 (25%) to 11 (400%).
    void mnuZoom_Click(int item);
    // The zoom item `item` with the menu's steps; with an anchor the picture point under
    // it stays under it, without one the picture is centred as the menu centres it.
    void ZoomTo(int item, std::optional<ZoomAnchor> anchor);
    // Ctrl+wheel and Ctrl+Plus/Minus: `steps` items on through the zoom table, stopping
    // at the last factor whose surface can be had, with a word on the status line and
    // no message box. Nothing without a picture.
    void ZoomStep(int steps, std::optional<ZoomAnchor> anchor);
    // The item of the zoom in force, if it is one of the table's.
    std::optional<int> CurrentZoomItem() const;
    // Whether the surface for that item stays within the sides a surface can have.
    bool ZoomFits(int item) const;

    void ApplyZoom(std::optional<ZoomAnchor> anchor = std::nullopt);
    void RenderPictureAtZoom();
    void MarkCurrentZoomItem();
    // Why the last RenderPictureAtZoom came back at 100%; empty when it did not.
    const std::string& RenderFailure() const { return renderFailure; }

private:
    bool ConfirmDiscard();
    // The paste steps, with the picture taken inside the guarded phase.
    void Paste(const std::function<platform::PicturePtr()>& take);
    // Puts a picture that was just taken in on the surface at 100% and resets the view,
    // the line style and the tools; throws Failure when it cannot be shown.
    void ShowNewPicture(const platform::PicturePtr& picture, bool pasted);
    // Clears the surface, sizes it for the factor and paints the picture stretched.
    void PaintAtFactor(float factor);

    measure::MeasureModule& module;
    Viewport& view;
    platform::MainWindowControls& ui;
    // The picture point the last anchored zoom kept, where it put it, and the surface's
    // place and zoom it left. The surface stands on whole pixels, so the point under
    // the anchor afterwards is off by up to half a pixel: a further step at the same
    // place, with nothing moved since, keeps this point instead, so steps do not drift.
    struct KeptAnchor {
        double viewX, viewY, pictureX, pictureY;
        float left, top, zoom;
    };
    std::optional<KeptAnchor> keptAnchor;
    std::string renderFailure;
};

} // namespace document
