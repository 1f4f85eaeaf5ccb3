/*
 * Save As, Copy, Print, Clear and Close are driven through the fixture's PictureOutput on a fake
 * main window. Each test either pastes a picture or uses the blank surface of a new window. It
 * then clicks one menu handler and reads what reached the fake saver, clipboard or printer, the
 * log of message boxes and the status text. Queued message box answers decide Close's question.
 */
#include "DocumentFixture.h"

#include "measure/NumberText.h"

#include <tuple>

using platform::MessageBox;

namespace {

// The question Close asks, the same one Open and Paste ask before replacing a file.
const std::string kCloseQuestion =
    "If the current file is not saved, it will be lost - Cancel if you first want to save the current file";

class PictureOutputTest : public DocumentFixture {};

} // namespace

TEST_F(PictureOutputTest, SaveAsWritesTheSurfaceUnderTheNameExactlyAsChosen)
{
    Paste(std::make_shared<fake::SizedPicture>(300, 200));
    ui.zoomItems[7].enabled = true;
    doc.mnuZoom_Click(7); // 200%
    ui.CommonDialog1.chosenPaths.push_back("/home/u/measured");
    output.mnuFileSaveAs_Click();

    EXPECT_EQ(ui.CommonDialog1.filter, "Bitmap files (*.bmp)|*.bmp");
    ASSERT_EQ(ui.saver.saved.size(), 1u);
    EXPECT_EQ(ui.saver.saved[0].path, "/home/u/measured") << "no extension is added";
    // 300 x 200 at 200% is saved as 600 x 400.
    EXPECT_EQ(std::tie(ui.saver.saved[0].width, ui.saver.saved[0].height), std::make_tuple(600, 400))
        << "the surface at the current zoom";
    EXPECT_EQ(m.State.InstructionText, "/home/u/measured saved");
    EXPECT_EQ(doc.CurrentPicture.FileName, "Pasted file");
    EXPECT_TRUE(ui.MsgBox.shown.empty()) << "a save that works says nothing";
}

TEST_F(PictureOutputTest, SaveAsIsSilentWhenCancelledAndReportsAWriteThatFails)
{
    const auto messages = ui.MsgBox.shown.size();
    // With no path queued, the dialog counts as cancelled; an empty name is treated the same, and
    // neither writes or shows anything.
    output.mnuFileSaveAs_Click(); // cancelled
    ui.CommonDialog1.chosenPaths.push_back("");
    output.mnuFileSaveAs_Click(); // an empty name
    EXPECT_TRUE(ui.saver.saved.empty());
    EXPECT_EQ(ui.MsgBox.shown.size(), messages);

    // The fake saver fails for this path with this reason; the box must name both.
    ui.saver.failures["/full/disk.bmp"] = "No space left on device";
    ui.CommonDialog1.chosenPaths.push_back("/full/disk.bmp");
    const std::string instruction = m.State.InstructionText;
    output.mnuFileSaveAs_Click();
    ASSERT_EQ(ui.MsgBox.shown.size(), messages + 1);
    const auto& message = ui.MsgBox.shown.back();
    EXPECT_NE(message.prompt.find("/full/disk.bmp"), std::string::npos) << message.prompt;
    EXPECT_NE(message.prompt.find("No space left on device"), std::string::npos) << message.prompt;
    EXPECT_EQ(m.State.InstructionText, instruction) << "nothing was saved";
}

TEST_F(PictureOutputTest, CopyClearsTheClipboardThenPutsTheSurfaceThereAsABitmap)
{
    // Something is on the clipboard first, so the clear before the copy can be seen.
    ui.clipboard.picture = std::make_shared<fake::SizedPicture>(5, 5);
    output.mnuEditCopy_Click();
    EXPECT_EQ(ui.clipboard.clears, 1);
    ASSERT_TRUE(ui.clipboard.picture);
    EXPECT_TRUE(ui.clipboard.putAsBitmap);
    EXPECT_EQ(ui.clipboard.picture->Width(), 473) << "the blank surface of a new window";
    EXPECT_TRUE(ui.MsgBox.shown.empty());

    // The clipboard now refuses the picture: a box is shown, and since it was cleared first, it
    // ends up empty.
    ui.clipboard.refuse = true;
    output.mnuEditCopy_Click();
    ASSERT_EQ(ui.MsgBox.shown.size(), 1u);
    EXPECT_EQ(ui.MsgBox.shown[0].prompt, "This file format is not suppported");
    EXPECT_EQ(ui.MsgBox.shown[0].title, "Unsupported type of file");
    EXPECT_FALSE(ui.clipboard.picture) << "the clipboard stays empty";
}

TEST_F(PictureOutputTest, PrintPlacesTheSurfaceFiftyTwipsDownAndSaysWhatHappened)
{
    Paste(std::make_shared<fake::SizedPicture>(300, 200));
    ui.txtComment.text = "the user's note";
    output.mnuFilePrint_Click();
    ASSERT_EQ(ui.printer.placed.size(), 1u);
    const auto& page = ui.printer.placed[0];
    // The surface's own size, placed at the left edge and 50 down.
    EXPECT_EQ(std::tie(page.width, page.height, page.x, page.y), std::make_tuple(300, 200, 0.0, 50.0));
    EXPECT_EQ(ui.printer.documents, 1);
    // After a print that works, the comment box holds a hint in place of the user's note.
    EXPECT_EQ(ui.txtComment.text, "Scale the printed picture with the Zoom menu if needed");

    // The text in the box while the page is drawn.
    ui.printer.failure = "no printer is set up on this computer";
    std::string whileFailing;
    // The comment box's text is read while the error box is up, to see what the box showed during
    // printing.
    ui.MsgBox.whileShown = [&] { whileFailing = ui.txtComment.text; };
    output.mnuFilePrint_Click();
    EXPECT_EQ(whileFailing, "Printing started");
    ASSERT_FALSE(ui.MsgBox.shown.empty());
    EXPECT_NE(ui.MsgBox.shown.back().prompt.find("no printer is set up on this computer"), std::string::npos);
    EXPECT_EQ(ui.txtComment.text, "Printing failed");
    // The count stays at the first print's 1.
    EXPECT_EQ(ui.printer.documents, 1) << "no page was sent";
}

TEST_F(PictureOutputTest, PrintNamesTheDocumentAfterThePicture)
{
    Paste(std::make_shared<fake::SizedPicture>(30, 20));
    output.mnuFilePrint_Click();
    EXPECT_EQ(ui.printer.documentName, "Tessamark - Pasted file");

    // Only the file's own name goes into the document name; an empty name leaves the bare program
    // name.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/photos/photo.jpg", "Tessamark - photo.jpg"}, // its own name, not its folder
        {"photo 2.jpg", "Tessamark - photo 2.jpg"},
        {"", "Tessamark"}, // closed
    };
    for (const auto& [fileName, name] : cases) {
        doc.CurrentPicture.FileName = fileName;
        output.mnuFilePrint_Click();
        EXPECT_EQ(ui.printer.documentName, name);
    }
}

TEST_F(PictureOutputTest, ClearWithNoPictureSaysSoAndTheProgramGoesOn)
{
    output.mnuClear_Click();
    ASSERT_EQ(ui.MsgBox.shown.size(), 1u);
    EXPECT_EQ(ui.MsgBox.shown[0].prompt, "No picture is loaded, first load a picture");
    EXPECT_EQ(ui.MsgBox.shown[0].title, "ERROR: Blank page");
    // Clear with no picture shows a box and goes on: the process is not ended and nothing is
    // painted.
    EXPECT_FALSE(ui.process.ended);
    EXPECT_TRUE(ui.Picture2.paints.empty());
}

TEST_F(PictureOutputTest, ClearPaintsTheStoredPictureAtTheZoomAndKeepsTheRest)
{
    const auto photo = std::make_shared<fake::SizedPicture>(300, 200);
    Paste(photo);
    ui.zoomItems[2].enabled = true;
    // Item 2 is 75%: 300 x 200 becomes 225 x 150.
    doc.mnuZoom_Click(2); // 75%
    // One press of the construction line leaves it waiting for its end through the Clear.
    m.Command1_Click();
    Press(10, 10);
    const auto paints = ui.Picture2.paints.size();
    const auto clears = ui.Picture2.clears;
    // The bars are hidden and one is moved, so that Clear must show them again and centre them.
    view.HideScrollBars();
    ui.HScroll1.SetValue(0);

    output.mnuClear_Click();
    EXPECT_EQ(ui.Picture2.clears, clears + 1) << "everything drawn goes";
    ASSERT_EQ(ui.Picture2.paints.size(), paints + 1);
    EXPECT_EQ(ui.Picture2.paints.back().picture, photo.get());
    EXPECT_EQ(std::tie(ui.Picture2.paints.back().width, ui.Picture2.paints.back().height), std::make_tuple(225, 150));
    EXPECT_EQ(std::tie(ui.Picture2.w, ui.Picture2.h), std::make_tuple(225.0f, 150.0f));
    EXPECT_TRUE(ui.VScroll1.IsVisible() && ui.HScroll1.IsVisible() && ui.txtCover.visible);
    EXPECT_EQ(ui.HScroll1.Value(), measure::ToCoordinateClamped(ui.HScroll1.Max() / 2.15)) << "centred";
    EXPECT_EQ(m.State.ToolMode, 2) << "the construction line still waits for its end";
    EXPECT_EQ(m.State.ZoomFactor, 0.75f);
    EXPECT_EQ(m.State.InstructionText, "Lines is cleared, original picture restored");
    EXPECT_TRUE(ui.MsgBox.shown.empty());
}

TEST_F(PictureOutputTest, CloseWithCancelChangesNothingAndWithOkBlanksTheSurface)
{
    const auto photo = std::make_shared<fake::SizedPicture>(300, 200);
    Paste(photo);
    ASSERT_TRUE(ui.mnuZoom.enabled && ui.mnuView.enabled);
    const auto clears = ui.Picture2.clears;

    ui.MsgBox.answers.push_back(MessageBox::Cancel);
    output.mnuFileClose_Click();
    EXPECT_EQ(ui.MsgBox.shown.back().prompt, kCloseQuestion);
    EXPECT_EQ(ui.MsgBox.shown.back().title, "This action will erase the current file from memory");
    EXPECT_EQ(ui.MsgBox.shown.back().buttons, MessageBox::Buttons::OkCancel);
    EXPECT_TRUE(ui.mnuZoom.enabled && ui.mnuView.enabled) << "Cancel leaves the menus as they were";
    EXPECT_EQ(doc.CurrentPicture.FileName, "Pasted file");
    EXPECT_EQ(ui.Picture2.clears, clears);

    ui.MsgBox.answers.push_back(MessageBox::Ok);
    output.mnuFileClose_Click();
    EXPECT_FALSE(ui.mnuZoom.enabled);
    EXPECT_FALSE(ui.mnuView.enabled);
    EXPECT_EQ(doc.CurrentPicture.FileName, "");
    EXPECT_EQ(ui.Picture2.clears, clears + 1);
    // Close blanks the surface but keeps its size and the stored picture.
    EXPECT_EQ(std::tie(ui.Picture2.w, ui.Picture2.h), std::make_tuple(300.0f, 200.0f)) << "no size is set";
    EXPECT_EQ(doc.CurrentPicture.Picture, photo);

    // Closed: Clear brings the picture back, and the menus stay disabled.
    output.mnuClear_Click();
    EXPECT_EQ(ui.Picture2.paints.back().picture, photo.get());
    EXPECT_EQ(doc.CurrentPicture.FileName, "");
    EXPECT_FALSE(ui.mnuZoom.enabled || ui.mnuView.enabled);

    // With nothing loaded it still asks.
    const auto asked = ui.MsgBox.shown.size();
    // Close asks even when no name is set.
    output.mnuFileClose_Click();
    EXPECT_EQ(ui.MsgBox.shown.size(), asked + 1);
}
