#pragma once
// The system services: pictures in and out, the clipboard, the printer, the process
// and a timer. Every failure is reported by throwing platform::Failure.

#include "platform/Picture.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // A picture with its size; throws Failure for a file that cannot be read as one.
    virtual PicturePtr Load(const std::string& path) = 0;
};

class PictureSaver {
public:
    virtual ~PictureSaver() = default;
    // Writes the picture as a Windows bitmap at exactly this path, whatever its extension.
    virtual void SaveBitmap(const Picture& picture, const std::string& path) = 0;
};

// Writes a whole file, replacing any file of that name only once the new one is
// complete; throws Failure with the system's reason.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    virtual void WriteFile(const std::string& path, const std::string& bytes) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    // asBitmap: put the picture as a bitmap; otherwise in its own kind.
    virtual void SetPicture(const Picture& picture, bool asBitmap) = 0;
    // Whatever picture the clipboard offers; throws Failure when it holds none.
    virtual PicturePtr GetPicture() = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    // The name the print queue and the printed document show for the next document.
    virtual void SetDocumentName(const std::string& name) = 0;
    // Draws the picture at its own physical size (96 pixels per inch) with its top-left
    // corner at (x, y) in twips (1/1440 inch) from the top-left of the page.
    virtual void PaintPicture(const Picture& picture, double xTwips, double yTwips) = 0;
    // Ends the document, which sends the page.
    virtual void EndDoc() = 0;
};

// Printing a page that the program lays out (Measure > Print to Scale): a printer
// chosen in the system's dialog, the picture at a size given in millimetres, and a
// footer. File > Print keeps to Printer above.
class ScaledPrinter {
public:
    virtual ~ScaledPrinter() = default;
    // The print dialog: printer, copies, paper. False when the user cancels.
    virtual bool ChoosePrinter() = 0;
    // How the picture is to be printed: 0 to fit the page, N for 1:N. offerRatio: 1:N
    // may be chosen (the picture has a scale with a length unit); proposed: the N shown
    // first. Nothing when the user cancels.
    virtual std::optional<int> ChoosePrintScale(bool offerRatio, int proposed) = 0;
    // The chosen paper's printable area, in millimetres from its top-left corner.
    struct Area {
        double left = 0, top = 0, width = 0, height = 0;
    };
    virtual Area PrintableArea() const = 0;
    // Prints the picture into the rectangle (millimetres from the paper's top-left
    // corner, clipped to the printable area) with the footer's line at the foot of the
    // printable area, and sends the page. Failure when the printer cannot.
    virtual void PrintPage(const Picture& picture, const Area& placed, const std::string& footer) = 0;
};

class Process {
public:
    virtual ~Process() = default;
    // The command-line text after the program name.
    virtual std::string CommandLine() const = 0;
    virtual int ScreenWidth() const = 0;  // pixels
    virtual int ScreenHeight() const = 0; // pixels
    virtual int OpenWindowCount() const = 0;
    virtual void CloseOtherWindows() = 0;
    // Ends the process: nothing of the program runs after the current handler returns.
    virtual void End() = 0;
};

class Timer {
public:
    virtual ~Timer() = default;
    // Calls tick every intervalMs milliseconds on the user-interface thread.
    virtual void Start(int intervalMs, std::function<void()> tick) = 0;
    virtual void Stop() = 0;
};

} // namespace platform
