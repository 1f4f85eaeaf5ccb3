/*
 * Holds the one picture and the steps that bring it in and show it at a zoom. Open and the three
 * paste commands end in ShowNewPicture. All the paste commands go through Paste with a function
 * that is called inside its try, so a picture that cannot be taken raises the same status line and
 * box. ShowNewPicture checks the picture before touching the surface, paints it at 100%, tells the
 * listener, and resets the view and tools. A zoom runs from ZoomTo through ApplyZoom and
 * RenderPictureAtZoom to PaintAtFactor. A failed paint falls back to 100% and leaves its reason in
 * renderFailure. keptAnchor carries over between anchored zooms.
 */
#include "document/PictureDocument.h"

#include "measure/NumberText.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cmath>

namespace document {

namespace {

using platform::Failure;
using platform::MessageBox;
using platform::PointerShape;

// Gives pastes a non-empty file name, so the next Open or Paste asks before discarding the
// picture.
constexpr const char* kPastedFile = "Pasted file";

} // namespace

PictureDocument::PictureDocument(measure::MeasureModule& m, Viewport& viewport, platform::MainWindowControls& controls)
    : module(m), view(viewport), ui(controls)
{
}

bool PictureDocument::ConfirmDiscard()
{
    // An empty name means nothing is loaded, so there is nothing to lose and no question is asked.
    if (CurrentPicture.FileName.empty())
        return true;
    return ui.MsgBox.Show("If the current file is not saved, it will be lost - Cancel if you first want to save the "
                          "current file",
                          "This action will erase the current file from memory", MessageBox::Buttons::OkCancel)
           == MessageBox::Ok;
}

void PictureDocument::mnuFileOpen_Click()
{
    if (!ConfirmDiscard())
        return;
    try {
        ui.CommonDialog1.SetDialogTitle("Open");
        ui.CommonDialog1.SetFilter(kOpenFilter);
        ui.CommonDialog1.ShowOpen();
    } catch (const Failure&) {
        return; // cancelled, or the dialog failed: nothing changes
    }
    const std::string path = ui.CommonDialog1.FileName();
    // An empty path leaves the current picture and its name untouched.
    if (path.empty())
        return;
    CurrentPicture.FileName = path;
    try {
        // The menus are enabled before the load, so they stay enabled if it fails.
        ui.mnuZoom.SetEnabled(true);
        ui.mnuView.SetEnabled(true);
        view.SetPixelUnits();
        ShowNewPicture(ui.Loader.Load(path), false);
        module.SetInstruction("File is loaded");
    } catch (const Failure& failure) {
        module.SetInstruction(kNotOpened + std::string(failure.what()));
        ui.MsgBox.Show("Format of file not supported", "Unsuspected format", MessageBox::Buttons::Ok);
    }
}

void PictureDocument::mnuEditPaste_Click()
{
    Paste([this] { return ui.Clipboard.GetPicture(); });
}

void PictureDocument::PastePicture(const platform::PicturePtr& picture)
{
    Paste([&picture] { return picture; });
}

void PictureDocument::PasteUnreadable(const std::string& reason)
{
    // The throw happens inside Paste's try, so it is handled like a clipboard that holds no
    // picture: the status line shows kNotPasted followed by the reason.
    Paste([&reason]() -> platform::PicturePtr { throw Failure(reason); });
}

void PictureDocument::Paste(const std::function<platform::PicturePtr()>& take)
{
    if (!ConfirmDiscard())
        return;
    CurrentPicture.FileName = kPastedFile;
    try {
        view.SetPixelUnits();
        ShowNewPicture(take(), true);
        module.SetInstruction("Picture is pasted from another application");
    } catch (const Failure& failure) {
        module.SetInstruction(kNotPasted + std::string(failure.what()));
        ui.MsgBox.Show("Format of file not supported", "Unsuspected format", MessageBox::Buttons::Ok);
    }
}

void PictureDocument::ShowNewPicture(const platform::PicturePtr& picture, bool pasted)
{
    // Both checks run before the surface is cleared, so a rejected picture leaves the previous one
    // showing.
    if (!picture)
        throw Failure("no picture");
    const float width = float(picture->Width()), height = float(picture->Height());
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        throw Failure("picture too large for the surface");
    CurrentPicture.Picture = picture;
    // Cleared first, so that no part of the previous picture shows through a picture
    // with transparent parts.
    ui.Picture2.Clear();
    ui.Picture2.Move(ui.Picture2.Left(), ui.Picture2.Top(), width, height);
    ui.Picture2.PaintPicture(*picture);
    if (Drawings)
        Drawings->DrawingsDiscarded();
    // The scale sizes start out equal to the real size. PaintAtFactor stretches the painted
    // picture from them.
    CurrentPicture.Width = CurrentPicture.ScaleWidth = width;
    CurrentPicture.Height = CurrentPicture.ScaleHeight = height;
    if (pasted) {
        // Paste enables the menus only once its picture stands on the surface.
        ui.mnuZoom.SetEnabled(true);
        ui.mnuView.SetEnabled(true);
    }
    // The zoom is reset before the layout, so the view is laid out at 100%.
    module.State.ZoomFactor = 1;
    view.LayoutViewport();
    module.ResetLineStyleAndResults();
    view.ShowScrollBars();
    view.CentrePicture();
    MarkCurrentZoomItem();
    module.SetScaleToolsEnabled(false);
    module.ForgetPointsUnderWay();
    // An anchor kept from the previous picture must not steer the next zoom.
    keptAnchor.reset();
}

void PictureDocument::mnuZoom_Click(int item) { ZoomTo(item, std::nullopt); }

void PictureDocument::ZoomTo(int item, std::optional<ZoomAnchor> anchor)
{
    // at() throws std::out_of_range for an item outside 0 to 11.
    module.State.ZoomFactor = kZoomFactors.at(std::size_t(item));
    ApplyZoom(anchor);
}

std::optional<int> PictureDocument::CurrentZoomItem() const
{
    // Exact float equality works because the table's factors are exact and the zoom is only set
    // from the table or to 1.
    for (std::size_t i = 0; i < kZoomFactors.size(); ++i)
        if (module.State.ZoomFactor == kZoomFactors[i])
            return int(i);
    return std::nullopt;
}

bool PictureDocument::ZoomFits(int item) const
{
    const double factor = kZoomFactors.at(std::size_t(item));
    // With no picture nothing fits, which stops any step.
    return CurrentPicture.Picture && double(CurrentPicture.Width) * factor <= kMaxSurfaceSide
           && double(CurrentPicture.Height) * factor <= kMaxSurfaceSide;
}

void PictureDocument::ZoomStep(int steps, std::optional<ZoomAnchor> anchor)
{
    const auto current = CurrentZoomItem();
    if (!current || !CurrentPicture.Picture || !ui.mnuZoom.IsEnabled())
        return;
    // Worked example: a picture 10000 wide at 2 (item 7) with +3 steps targets item 10. 2.5
    // (25000) and 3 (30000) fit, but 3.5 (35000) does not, so the zoom goes to item 9 and the
    // status line says so.
    const int target = std::clamp(*current + steps, 0, int(kZoomFactors.size()) - 1);
    int item = *current;
    // Towards the target as far as the surface can be had: the step stops at the last
    // factor that fits, and says so where the menu would show its box.
    while (item != target && ZoomFits(item + (target > item ? 1 : -1)))
        item += target > item ? 1 : -1;
    // Not even one step fits: only the message is shown and the zoom is unchanged.
    if (item != target && item == *current) {
        module.SetInstruction("The picture cannot be shown larger than "
                              + measure::SingleText(module.State.ZoomFactor, ui.Locale)
                              + " times: the surface would be too big");
        return;
    }
    if (item != *current)
        ZoomTo(item, anchor);
    if (item != target)
        module.SetInstruction("Zoomed to " + measure::SingleText(module.State.ZoomFactor, ui.Locale)
                              + " times: a larger surface would be too big");
}

void PictureDocument::ApplyZoom(std::optional<ZoomAnchor> anchor)
{
    // The picture point under the anchor, in picture pixels, before the surface changes.
    const float oldZoom = anchor ? float(anchor->zoom) : 0.0f;
    // Converts the anchor from surface pixels at the old zoom to picture pixels. viewX/viewY give
    // its place in the viewport.
    double pictureX = anchor ? anchor->x / oldZoom : 0, pictureY = anchor ? anchor->y / oldZoom : 0;
    const double viewX = anchor ? ui.Picture2.Left() + anchor->x : 0,
                 viewY = anchor ? ui.Picture2.Top() + anchor->y : 0;
    // The exact picture point from the last step is reused only when the anchor's viewport place,
    // the surface's left and top, and the zoom all match what that step left.
    if (anchor && keptAnchor && keptAnchor->viewX == viewX && keptAnchor->viewY == viewY
        && keptAnchor->left == ui.Picture2.Left() && keptAnchor->top == ui.Picture2.Top()
        && keptAnchor->zoom == oldZoom) {
        pictureX = keptAnchor->pictureX;
        pictureY = keptAnchor->pictureY;
    }
    // Reset on every zoom and stored again only when anchored, so an unanchored zoom drops it.
    keptAnchor.reset();
    RenderPictureAtZoom();
    // The listener is told after the fresh paint, so kept drawings are drawn over the new picture.
    if (Drawings)
        Drawings->PictureZoomed();
    view.LayoutViewport();
    module.UpdateResultsPanel();
    if (anchor) {
        // Example: anchor x = 300 at zoom 1.5 is picture point 200. At zoom 2 that is surface
        // point 400, which is put back at the same viewX.
        view.PlaceSurfacePoint(pictureX * module.State.ZoomFactor, pictureY * module.State.ZoomFactor, viewX, viewY);
        // Records the surface place after PlaceSurfacePoint has moved it, so the next step's
        // comparison sees the result.
        keptAnchor = KeptAnchor{
            viewX, viewY, pictureX, pictureY, ui.Picture2.Left(), ui.Picture2.Top(), module.State.ZoomFactor};
    } else {
        view.CentrePicture();
    }
    module.ApplyZoomRelation();
    module.CarryMeasurementToZoom();
    MarkCurrentZoomItem();
    module.SetInstruction("Picture is zoomed to " + measure::SingleText(module.State.ZoomFactor, ui.Locale)
                          + " times it original size");
    // On a fallback, the failure reason replaces the zoom message just set.
    if (!renderFailure.empty())
        module.SetInstruction(kNotZoomed + renderFailure);
}

void PictureDocument::PaintAtFactor(float factor)
{
    // Looked for before the surface is touched: with no picture there is nothing to size
    // it for, and a surface of 0 x 0 would leave the user nothing to press on.
    if (!CurrentPicture.Picture)
        throw Failure("no picture to paint");
    // The surface is cleared before the size check, so a size failure leaves it blank until the
    // fallback paints it again.
    ui.Picture2.Clear();
    const double width = double(CurrentPicture.Width) * factor, height = double(CurrentPicture.Height) * factor;
    // Beyond 16 bits no point of the surface could be held: as good as no memory.
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        throw Failure("surface too large");
    ui.Picture2.Move(ui.Picture2.Left(), ui.Picture2.Top(), float(width), float(height));
    // The painted size is the scale size times the factor, rounded to whole pixels.
    ui.Picture2.PaintPicture(*CurrentPicture.Picture, int(std::lround(double(CurrentPicture.ScaleWidth) * factor)),
                             int(std::lround(double(CurrentPicture.ScaleHeight) * factor)));
    ui.frmMain.SetPointer(PointerShape::Default);
    ui.Picture2.SetPointer(PointerShape::Default);
}

void PictureDocument::RenderPictureAtZoom()
{
    // Cleared first so RenderFailure stays empty after a paint that succeeds.
    renderFailure.clear();
    try {
        PaintAtFactor(module.State.ZoomFactor);
        return;
    } catch (const Failure& failure) {
        renderFailure = failure.what();
    }
    ui.MsgBox.Show("File too big, choose a smaller magnification", "File too big", MessageBox::Buttons::Ok);
    // The fallback order is: the box, zoom back to 1, the hourglass during the repaint, then the
    // default pointer.
    module.State.ZoomFactor = 1;
    ui.frmMain.SetPointer(PointerShape::Hourglass);
    ui.Picture2.SetPointer(PointerShape::Hourglass);
    try {
        PaintAtFactor(1);
    } catch (const Failure&) {
        // No picture was ever taken in (a first Open that failed): the surface stays
        // empty and white, at the size it had, and the program goes on.
        ui.Picture2.Clear();
    }
    ui.frmMain.SetPointer(PointerShape::Default);
    ui.Picture2.SetPointer(PointerShape::Default);
}

void PictureDocument::MarkCurrentZoomItem()
{
    // Every item is enabled, then only the one matching the zoom is disabled. A zoom outside the
    // table leaves them all enabled.
    for (platform::MenuItem* item : ui.mnuZoomItems)
        item->SetEnabled(true);
    const double zoom = module.State.ZoomFactor;
    for (std::size_t i = 0; i < kZoomFactors.size(); ++i) {
        if (zoom == double(kZoomFactors[i])) {
            ui.mnuZoomItems[i]->SetEnabled(false);
            return;
        }
    }
}

} // namespace document
