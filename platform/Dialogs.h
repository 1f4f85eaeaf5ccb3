#pragma once
// Modal dialogs: each call waits for the user's answer. While one is open, no other
// event of the main window is handled; only repaints and timers run.

#include "platform/Colour.h"

#include <optional>
#include <string>

namespace platform {

class MessageBox {
public:
    enum class Buttons { Ok, OkCancel };
    static constexpr int Ok = 1;
    static constexpr int Cancel = 2;

    virtual ~MessageBox() = default;
    // Returns 1 for OK and 2 for Cancel (closing the box counts as Cancel, or as OK
    // when OK is the only button).
    virtual int Show(const std::string& prompt, const std::string& title, Buttons buttons) = 0;
};

class InputBox {
public:
    virtual ~InputBox() = default;
    // The field starts empty; returns the typed text, or the empty text when cancelled.
    virtual std::string Ask(const std::string& prompt, const std::string& title) = 0;
    // The same with the field holding a proposed answer, which the user may take as it
    // stands. A box that cannot propose asks with the field empty.
    virtual std::string AskProposing(const std::string& prompt, const std::string& title, const std::string& proposed)
    {
        static_cast<void>(proposed);
        return Ask(prompt, title);
    }
};

// The one dialog object behind the open, save and colour dialogs: its title, filter,
// file name and colour persist between uses. Cancel throws Failure.
class CommonDialog {
public:
    virtual ~CommonDialog() = default;

    virtual void SetDialogTitle(const std::string& title) = 0;
    virtual std::string DialogTitle() const = 0;
    // Pairs of description and patterns: "Bitmaps (*.bmp)|*.bmp|All Files (*.*)|*.*",
    // with ";" between the patterns of one pair.
    virtual void SetFilter(const std::string& filter) = 0;
    virtual std::string Filter() const = 0;
    virtual void SetFileName(const std::string& path) = 0;
    virtual std::string FileName() const = 0;
    virtual void SetColour(Colour colour) = 0;
    virtual Colour GetColour() const = 0;

    // Each returns when the user has chosen; the choice is then the object's FileName
    // or Colour. Throws Failure on cancel.
    virtual void ShowOpen() = 0;
    virtual void ShowSave() = 0;
    virtual void ShowColor() = 0;
};

// A save dialog of its own for the additions' files, so that they leave the common
// dialog's remembered name and filter to Save As.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;
    // filter as CommonDialog's; start: the folder, or the path, proposed. Nothing on cancel.
    virtual std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& filter,
                                                       const std::string& start) = 0;
};

} // namespace platform
