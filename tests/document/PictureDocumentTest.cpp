/*
 * Opening, pasting and zooming a picture are driven through PictureDocument's menu handlers on a
 * fake main window. The fixture hooks the fake scroll bars and line-width box to the Viewport and
 * MeasureModule handlers, runs InitialiseMainWindow, and gives the fake loader two picture files.
 * Tests then read the document's current picture, the fake controls, the log of message boxes
 * shown, and MeasureModule's state. Once a file name is set, Open and Paste ask before replacing
 * it; tests queue the answer in ui.MsgBox.answers beforehand.
 */
#include "FakePlatform.h"

#include "document/MainWindowInitialiser.h"
#include "document/PictureDocument.h"
#include "document/PictureOutput.h"
#include "measure/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using platform::MessageBox;

namespace {

class PictureDocumentTest : public ::testing::Test {
protected:
    // Members are built in declaration order: ui first, so ui.controls exists, then m, then view
    // on m, then doc on both. photo is ready before the body registers it.
    PictureDocumentTest() : m(ui.controls), view(m, ui.controls), doc(m, view, ui.controls)
    {
        // Setting a bar's value through these hooks runs the viewport's change handler.
        ui.HScroll1.onChange = [this] { view.HScroll1_Change(); };
        ui.VScroll1.onChange = [this] { view.VScroll1_Change(); };
        ui.cboLineWidth.onChange = [this] { m.cboLineWidth_Change(); };
        document::InitialiseMainWindow(m, view, doc, ui.controls);
        // Only these two paths are registered; any other path, such as broken.gif below, makes the
        // fake loader fail.
        ui.loader.files["/pics/a.jpg"] = photo;
        ui.loader.files["/pics/b.bmp"] = std::make_shared<fake::SizedPicture>(800, 600);
    }

    // The path is queued as the dialog's choice before the click; with none queued the dialog
    // counts as cancelled.
    void Open(const std::string& path)
    {
        ui.CommonDialog1.chosenPaths.push_back(path);
        doc.mnuFileOpen_Click();
    }

    // The index of the single disabled item among the 12, or -100 - count otherwise: -100 when
    // none is disabled, -102 when two are.
    int DisabledZoomItem() const
    {
        int disabled = -1, count = 0;
        for (int i = 0; i < 12; ++i)
            if (!ui.zoomItems[i].enabled)
                disabled = i, ++count;
        return count == 1 ? disabled : -100 - count;
    }

    bool ScaleToolsEnabled() const
    {
        // True if any of the four tools that need a scale can still be pressed.
        return ui.Command4.enabled || ui.Command6.enabled || ui.Command7.enabled || ui.Command8.enabled;
    }

    std::size_t Messages() const { return ui.MsgBox.shown.size(); }

    // Tests compare this pointer by identity to tell which picture the document holds.
    platform::PicturePtr photo = std::make_shared<fake::SizedPicture>(300, 200);
    fake::MainWindow ui;
    measure::MeasureModule m;
    document::Viewport view;
    document::PictureDocument doc;
};

} // namespace

TEST_F(PictureDocumentTest, OpenShowsThePictureAtItsOwnSizeAndResetsTheView)
{
    // State set beforehand to show what Open resets and what it keeps.
    ui.Command4.enabled = true;
    m.State.LastDistance = 9;
    m.State.ToolMode = 21;
    ui.cboLineWidth.SetText("7");
    Open("/pics/a.jpg");
    EXPECT_TRUE(ui.MsgBox.shown.empty()) << "the first Open asks nothing";
    EXPECT_EQ(ui.CommonDialog1.title, "Open");
    EXPECT_EQ(ui.CommonDialog1.filter, document::kOpenFilter);
    EXPECT_EQ(doc.CurrentPicture.FileName, "/pics/a.jpg");
    EXPECT_EQ(doc.CurrentPicture.Picture, photo);
    EXPECT_EQ(doc.CurrentPicture.Width, 300.0f);
    EXPECT_EQ(doc.CurrentPicture.ScaleHeight, 200.0f);
    // The surface takes the picture's own 300 x 200 at factor 1.
    EXPECT_EQ(std::tie(ui.Picture2.w, ui.Picture2.h), std::make_tuple(300.0f, 200.0f));
    ASSERT_EQ(ui.Picture2.paints.size(), 1u);
    EXPECT_EQ(ui.Picture2.paints[0].width, 300);
    EXPECT_EQ(m.State.ZoomFactor, 1.0f);
    EXPECT_EQ(DisabledZoomItem(), 3) << "100% is the one item disabled";
    EXPECT_TRUE(ui.mnuZoom.enabled && ui.mnuView.enabled);
    EXPECT_FALSE(ScaleToolsEnabled());
    EXPECT_EQ(ui.Picture2.width, 3);
    EXPECT_EQ(ui.lblCurrentZoom.caption, "");
    EXPECT_EQ(m.State.LastDistance, 9.0f) << "loading clears no result";
    EXPECT_EQ(m.State.ToolMode, 21) << "nor the tool";
    EXPECT_EQ(m.State.InstructionText, "File is loaded");
    EXPECT_EQ(ui.VScroll1.Value(), measure::ToCoordinateClamped(ui.VScroll1.Max() / 2.25)) << "centred";
}

TEST_F(PictureDocumentTest, OpenAsksFirstOnceADocumentIsOpenAndCancelChangesNothing)
{
    Open("/pics/a.jpg");
    // Cancel answers the question the second Open asks.
    ui.MsgBox.answers.push_back(MessageBox::Cancel);
    Open("/pics/b.bmp");
    ASSERT_EQ(Messages(), 1u);
    EXPECT_EQ(ui.MsgBox.shown[0].title, "This action will erase the current file from memory");
    EXPECT_EQ(ui.MsgBox.shown[0].prompt,
              "If the current file is not saved, it will be lost - Cancel if you first want to save the current file");
    EXPECT_EQ(doc.CurrentPicture.FileName, "/pics/a.jpg");

    // No answer is queued, and the question counts as confirmed. The empty path list then cancels
    // the dialog, and no further box follows.
    ui.CommonDialog1.chosenPaths.clear();
    doc.mnuFileOpen_Click(); // confirmed, then the dialog is cancelled
    EXPECT_EQ(doc.CurrentPicture.FileName, "/pics/a.jpg");
    EXPECT_EQ(doc.CurrentPicture.Picture, photo);
    EXPECT_EQ(Messages(), 2u) << "a cancelled dialog is silent";
}

TEST_F(PictureDocumentTest, AnUnreadableFileKeepsThePreviousPictureButNotItsName)
{
    Open("/pics/a.jpg");
    const auto paintsBefore = ui.Picture2.paints.size();
    // This Open's question is confirmed by default; the unregistered path then fails to load.
    Open("/pics/broken.gif");
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "Format of file not supported");
    EXPECT_EQ(ui.MsgBox.shown.back().title, "Unsuspected format");
    EXPECT_EQ(m.State.InstructionText, "The picture was not opened: cannot read /pics/broken.gif")
        << "the box's text is fixed; the status line gives the loader's reason";
    // The name is taken even though the picture stays the old one.
    EXPECT_EQ(doc.CurrentPicture.FileName, "/pics/broken.gif");
    EXPECT_EQ(doc.CurrentPicture.Picture, photo);
    EXPECT_EQ(ui.Picture2.paints.size(), paintsBefore);

    // A first Open that fails still enables the menus, and leaves a name to confirm.
    fake::MainWindow fresh;
    measure::MeasureModule m2(fresh.controls);
    document::Viewport view2(m2, fresh.controls);
    document::PictureDocument doc2(m2, view2, fresh.controls);
    document::InitialiseMainWindow(m2, view2, doc2, fresh.controls);
    fresh.CommonDialog1.chosenPaths.push_back("/nowhere.jpg");
    doc2.mnuFileOpen_Click();
    EXPECT_TRUE(fresh.mnuZoom.enabled && fresh.mnuView.enabled);
    EXPECT_EQ(doc2.CurrentPicture.Picture, nullptr);

    // ...and a zoom then finds no picture: the message, then the empty white surface at
    // factor 1, still at its size, so there is something to press on.
    const float blankWidth = fresh.Picture2.w, blankHeight = fresh.Picture2.h;
    // Item 7 is 200%.
    doc2.mnuZoom_Click(7);
    EXPECT_EQ(fresh.MsgBox.shown.back().prompt, "File too big, choose a smaller magnification");
    EXPECT_EQ(m2.State.ZoomFactor, 1.0f);
    EXPECT_TRUE(fresh.Picture2.paints.empty());
    EXPECT_GT(fresh.Picture2.clears, 0);
    EXPECT_EQ(fresh.Picture2.w, blankWidth);
    EXPECT_EQ(fresh.Picture2.h, blankHeight);
}

TEST_F(PictureDocumentTest, PasteTakesTheClipboardsPictureOrReportsThatThereIsNone)
{
    doc.mnuEditPaste_Click(); // nothing on the clipboard
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "Format of file not supported");
    EXPECT_EQ(m.State.InstructionText, "The picture was not pasted: no picture on the clipboard");
    // Even a failed paste names the document, so the next paste must ask first.
    EXPECT_EQ(doc.CurrentPicture.FileName, "Pasted file");
    EXPECT_FALSE(ui.mnuZoom.enabled) << "Paste enables the menus only after its picture is shown";

    ui.clipboard.picture = photo;
    ui.MsgBox.answers.push_back(MessageBox::Ok); // the confirmation: "Pasted file" is a name
    doc.mnuEditPaste_Click();
    EXPECT_EQ(ui.MsgBox.shown.back().title, "This action will erase the current file from memory");
    EXPECT_EQ(doc.CurrentPicture.Picture, photo);
    EXPECT_TRUE(ui.mnuZoom.enabled && ui.mnuView.enabled);
    EXPECT_EQ(DisabledZoomItem(), 3);
    EXPECT_EQ(m.State.InstructionText, "Picture is pasted from another application");
}

TEST_F(PictureDocumentTest, DataThatHoldsNoPictureGoesThroughThePastesStepsAndThePictureStays)
{
    // A drop of a text file, say: the question first, and Cancel changes nothing at all.
    Open("/pics/a.jpg");
    const auto paintsBefore = ui.Picture2.paints.size();
    const std::string instructionBefore = m.State.InstructionText;
    ui.MsgBox.answers.push_back(MessageBox::Cancel);
    // The reason is passed in and only reaches the status line if the user confirms.
    doc.PasteUnreadable("JPEG data is damaged");
    ASSERT_EQ(Messages(), 1u);
    EXPECT_EQ(ui.MsgBox.shown[0].title, "This action will erase the current file from memory");
    EXPECT_EQ(doc.CurrentPicture.FileName, "/pics/a.jpg");
    EXPECT_EQ(m.State.InstructionText, instructionBefore);

    // OK: then Paste's box, with the reader's reason beside it, and the picture stays.
    doc.PasteUnreadable("JPEG data is damaged");
    // Three boxes: the cancelled question, this call's question confirmed by default, then the
    // format box.
    ASSERT_EQ(Messages(), 3u);
    EXPECT_EQ(ui.MsgBox.shown[2].prompt, "Format of file not supported");
    EXPECT_EQ(ui.MsgBox.shown[2].title, "Unsuspected format");
    EXPECT_EQ(m.State.InstructionText, "The picture was not pasted: JPEG data is damaged");
    EXPECT_EQ(doc.CurrentPicture.Picture, photo);
    EXPECT_EQ(ui.Picture2.paints.size(), paintsBefore);
    EXPECT_EQ(doc.CurrentPicture.FileName, "Pasted file") << "as a paste that failed leaves it";
}

TEST_F(PictureDocumentTest, EveryZoomRepaintsAtItsFactorAndKeepsTheScaleTrue)
{
    Open("/pics/a.jpg");
    // ZoomAtScale 1 means the scale was set at 100%.
    m.State.BaseUnitsPerPixel = m.State.UnitsPerPixel = 0.5f;
    m.State.ZoomAtScale = 1;
    for (int item = 0; item < 12; ++item) {
        const float factor = document::kZoomFactors[std::size_t(item)];
        doc.mnuZoom_Click(item);
        EXPECT_EQ(m.State.ZoomFactor, factor);
        EXPECT_EQ(ui.Picture2.w, 300 * factor);
        EXPECT_EQ(ui.Picture2.paints.back().width, int(std::lround(300 * factor)));
        EXPECT_EQ(ui.Picture2.paints.back().height, int(std::lround(200 * factor)));
        // Units per surface pixel are BaseUnitsPerPixel x ZoomAtScale / factor: at 200%, 0.5 x 1 /
        // 2 = 0.25.
        EXPECT_EQ(m.State.UnitsPerPixel, float(0.5 / factor));
        EXPECT_EQ(DisabledZoomItem(), item);
    }
    doc.mnuZoom_Click(7); // 200%: the 300 x 200 picture fills 600 x 400
    EXPECT_EQ(std::tie(ui.Picture2.w, ui.Picture2.h), std::make_tuple(600.0f, 400.0f));
    EXPECT_EQ(m.State.UnitsPerPixel, 0.25f);
    EXPECT_EQ(ui.lblCurrentZoom.caption, "2");
    EXPECT_EQ(m.State.InstructionText, "Picture is zoomed to 2 times it original size");

    // A scale set at 200% and a return to 100%.
    m.State.ZoomAtScale = 2;
    doc.mnuZoom_Click(3);
    // A scale set at 200% viewed at 100%: 0.5 x 2 / 1 = 1.
    EXPECT_EQ(m.State.UnitsPerPixel, 0.5f * 2);
}

TEST_F(PictureDocumentTest, AZoomWhoseSurfaceCannotBeHadComesBackAtOneHundredPercent)
{
    Open("/pics/a.jpg");
    m.State.BaseUnitsPerPixel = 0.5f;
    m.State.ZoomAtScale = 1;
    // The fake surface refuses any side over 1000; item 11, 400%, would need 1200 x 800.
    ui.Picture2.maxSide = 1000; // 400% would be 1200 x 800
    doc.mnuZoom_Click(11);
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, "File too big, choose a smaller magnification");
    EXPECT_EQ(ui.MsgBox.shown.back().title, "File too big");
    EXPECT_EQ(m.State.ZoomFactor, 1.0f);
    // On failure, everything comes back as at 100%: size, paint, marked item, label and scale.
    EXPECT_EQ(std::tie(ui.Picture2.w, ui.Picture2.h), std::make_tuple(300.0f, 200.0f));
    EXPECT_EQ(ui.Picture2.paints.back().width, 300);
    EXPECT_EQ(DisabledZoomItem(), 3);
    EXPECT_EQ(ui.lblCurrentZoom.caption, "1");
    EXPECT_EQ(m.State.UnitsPerPixel, 0.5f);
    EXPECT_EQ(ui.Picture2.pointer, platform::PointerShape::Default);
    EXPECT_EQ(m.State.InstructionText, "The picture was not zoomed: not enough memory for the surface")
        << "the box's text is fixed; the status line gives the surface's reason";

    // Clear at a zoom that can no longer be had says why too; one that works says it cleared.
    document::PictureOutput output(m, view, doc, ui.controls);
    // The zoom is forced to 400% so that Clear must rebuild a surface that cannot be had.
    m.State.ZoomFactor = 4;
    output.mnuClear_Click();
    EXPECT_EQ(m.State.InstructionText, "The picture was not zoomed: not enough memory for the surface");
    output.mnuClear_Click();
    EXPECT_EQ(m.State.InstructionText, "Lines is cleared, original picture restored");
    doc.mnuZoom_Click(7);
    EXPECT_EQ(m.State.InstructionText, "Picture is zoomed to 2 times it original size");

    // Beyond 32767 pixels a side is too big whatever the memory.
    ui.Picture2.maxSide = 1e9f;
    ui.loader.files["/pics/wide.png"] = std::make_shared<fake::SizedPicture>(9000, 100);
    ui.MsgBox.answers.push_back(MessageBox::Ok);
    Open("/pics/wide.png");
    doc.mnuZoom_Click(11);
    EXPECT_EQ(ui.MsgBox.shown.back().title, "File too big");
    // The wide picture stays at its 100% width of 9000.
    EXPECT_EQ(ui.Picture2.w, 9000.0f);
}

TEST_F(PictureDocumentTest, BeforeAnyPictureEveryZoomItemIsEnabled)
{
    // Before any picture, ZoomFactor is 0, which matches no item, so none is disabled.
    doc.MarkCurrentZoomItem(); // ZoomFactor 0
    EXPECT_EQ(DisabledZoomItem(), -100) << "no item is disabled";
}
