#include "document/PictureOutput.h"

#include "platform/Failure.h"

namespace document {

namespace {

using platform::Failure;
using platform::MessageBox;

} // namespace

PictureOutput::PictureOutput(measure::MeasureModule& m, Viewport& viewport, PictureDocument& doc,
                             platform::MainWindowControls& controls)
    : module(m), view(viewport), document(doc), ui(controls)
{
}

void PictureOutput::mnuFileSaveAs_Click()
{
    std::string path;
    try {
        ui.CommonDialog1.SetFilter(kSaveFilter);
        ui.CommonDialog1.ShowSave();
        path = ui.CommonDialog1.FileName();
    } catch (const Failure&) {
        return; // cancelled: nothing to say
    }
    if (path.empty())
        return;
    try {
        // Taken whole as the dialog gave it: no extension is added.
        ui.Saver.SaveBitmap(*ui.Picture2.Image(), path);
    } catch (const Failure& failure) {
        // A picture the user believes saved and is not would be lost on Close.
        ui.MsgBox.Show("The picture could not be saved as " + path + ": " + failure.what(), "Save As",
                       MessageBox::Buttons::Ok);
        return;
    }
    module.SetInstruction(path + " saved");
}

void PictureOutput::mnuEditCopy_Click()
{
    // Cleared first, so that a failed copy leaves nothing older there to paste by mistake.
    ui.Clipboard.Clear();
    try {
        ui.Clipboard.SetPicture(*ui.Picture2.Image(), true);
    } catch (const Failure&) {
        ui.MsgBox.Show("This file format is not suppported", "Unsupported type of file", MessageBox::Buttons::Ok);
    }
}

void PictureOutput::mnuFilePrint_Click()
{
    ui.txtComment.SetText("Printing started");
    // The queue and the printed file are named after the picture, as a user looks for
    // them: by the file's own name, not its folder.
    const std::string& source = document.CurrentPicture.FileName;
    ui.Printer.SetDocumentName(source.empty() ? "Tessamark" : "Tessamark - " + source.substr(source.rfind('/') + 1));
    try {
        // 50 twips down from the paper's edge, at the surface's own size: the zoom sets
        // the printed size.
        ui.Printer.PaintPicture(*ui.Picture2.Image(), 0, 50);
        ui.Printer.EndDoc();
    } catch (const Failure& failure) {
        ui.MsgBox.Show(std::string("The picture could not be printed: ") + failure.what(), "Print",
                       MessageBox::Buttons::Ok);
        ui.txtComment.SetText("Printing failed");
        return;
    }
    ui.txtComment.SetText("Scale the printed picture with the Zoom menu if needed");
}

void PictureOutput::mnuClear_Click()
{
    view.SetPixelUnits();
    const PictureRecord& record = document.CurrentPicture;
    if (!record.Picture) {
        // Nothing has been taken in since the start: there is nothing to restore, and the
        // window with everything on it stays.
        ui.MsgBox.Show("No picture is loaded, first load a picture", "ERROR: Blank page", MessageBox::Buttons::Ok);
        return;
    }
    // The surface works in pixels at every size, so there is no extent to keep in step;
    // the stored picture is painted straight at the current zoom over a cleared surface,
    // which removes everything drawn.
    document.RenderPictureAtZoom();
    module.ForgetPointsUnderWay();
    view.LayoutViewport();
    view.ShowScrollBars();
    view.CentrePicture();
    module.SetInstruction(document.RenderFailure().empty() ? "Lines is cleared, original picture restored"
                                                           : kNotZoomed + document.RenderFailure());
}

void PictureOutput::mnuFileClose_Click()
{
    const int answer = ui.MsgBox.Show(
        "If the current file is not saved, it will be lost - Cancel if you first want to save the current file",
        "This action will erase the current file from memory", MessageBox::Buttons::OkCancel);
    if (answer != MessageBox::Ok)
        return; // the picture stays, and with it its Zoom and View menus
    ui.mnuZoom.SetEnabled(false);
    ui.mnuView.SetEnabled(false);
    document.CurrentPicture.FileName.clear();
    // Blank and white at the size it had: the stored picture stays for Clear.
    ui.Picture2.Clear();
    module.ForgetPointsUnderWay();
}

} // namespace document
