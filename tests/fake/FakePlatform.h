/*
 * Each fake implements one platform interface by keeping what it is given in public fields and
 * handing it back. A test can set up state, drive the engine through the MainWindowControls
 * aggregate, and then read back the lines drawn, the messages shown or the files written.
 * Dialog-like fakes take their replies from deques that the test fills in advance, and fall back
 * to a cancel or OK answer once a deque is empty. Scripted failure cases throw platform::Failure,
 * so error paths can be driven as well. MainWindow owns one of each fake and binds them into the
 * controls aggregate.
 */
#pragma once
// A fake platform for engine and document tests that link no Qt: a surface that records
// its lines, controls that hold their state, and dialogs with scripted answers.

#include "platform/Failure.h"
#include "platform/MainWindowControls.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fake {

using namespace platform;

// One recorded Line call, with the draw mode and width that were current when it was made; the
// defaulted equality lets a test compare a whole call at once.
struct LineCall {
    int x1, y1, x2, y2;
    Colour colour;
    DrawMode mode;
    int width;
    bool operator==(const LineCall&) const = default;
};

// One recorded Text call, compared field by field through the defaulted equality.
struct TextCall {
    int x, y;
    std::string text;
    int pixelHeight;
    Colour colour, halo;
    bool operator==(const TextCall&) const = default;
};

// Every drawing call is appended to a public vector instead of setting pixels, and mode, width,
// pointer, position and visibility are plain fields that the setters write and the getters return.
class Surface final : public DrawingSurface {
public:
    std::vector<LineCall> lines;
    std::vector<TextCall> texts;
    DrawMode mode = DrawMode::Copy;
    int width = 1;
    PointerShape pointer = PointerShape::Default;
    // The surface's position and size, read by the Placeable getters and written by Move.
    float left = 0, top = 0, w = 472.8f, h = 304.8f;
    bool visible = true;
    // Counts Clear calls. Clear leaves lines as they are, and Restore uses this count to tell
    // whether a checkpoint is stale.
    int clears = 0;

    void Clear() override { ++clears; }
    // A painted picture's address and the size it was painted at.
    struct Paint {
        const Picture* picture;
        int width, height;
    };
    std::vector<Paint> paints;
    float maxSide = 1e9f; // a resize beyond this fails, as memory that cannot be had
    // The one-argument form records the picture's own size; the other form records the size asked
    // for.
    void PaintPicture(const Picture& p) override { paints.push_back({&p, p.Width(), p.Height()}); }
    void PaintPicture(const Picture& p, int pw, int ph) override { paints.push_back({&p, pw, ph}); }
    // A snapshot is a picture of the surface's size, counted.
    mutable int snapshots = 0;
    PicturePtr Image() const override;
    void SetDrawMode(DrawMode m) override { mode = m; }
    DrawMode GetDrawMode() const override { return mode; }
    void SetDrawWidth(int pixels) override { width = pixels; }
    int DrawWidth() const override { return width; }
    // The line is stamped with the mode and width in effect at the call, so a later SetDrawMode
    // does not change what was recorded.
    void Line(int x1, int y1, int x2, int y2, Colour c) override { lines.push_back({x1, y1, x2, y2, c, mode, width}); }
    // The fake's pixels are its lines: a checkpoint is the lines drawn so far.
    struct LinesCheckpoint final : SurfaceCheckpoint {
        // Holds a copy of the lines and the Clear count at the moment the checkpoint is taken.
        LinesCheckpoint(std::vector<LineCall> l, int c) : lines(std::move(l)), clears(c) {}
        std::vector<LineCall> lines;
        int clears;
    };
    // Copies the whole line list, so drawing afterwards does not alter the checkpoint.
    std::shared_ptr<const SurfaceCheckpoint> Checkpoint() const override
    {
        return std::make_shared<LinesCheckpoint>(lines, clears);
    }
    int restores = 0;
    void Restore(const SurfaceCheckpoint& checkpoint) override
    {
        // A dynamic_cast to a reference throws std::bad_cast if the checkpoint came from another
        // surface type.
        const auto& saved = dynamic_cast<const LinesCheckpoint&>(checkpoint);
        // A Clear since the checkpoint counts as repainting. For example, a checkpoint taken at
        // clears 2 followed by one Clear makes Restore throw, and lines and restores stay
        // untouched.
        if (saved.clears != clears)
            throw Failure("a checkpoint of a surface painted since");
        // Lines drawn after the checkpoint are dropped; texts are not part of a checkpoint and
        // stay.
        lines = saved.lines;
        ++restores;
    }
    void Text(int x, int y, const std::string& text, int pixelHeight, Colour c, Colour halo) override
    {
        texts.push_back({x, y, text, pixelHeight, c, halo});
    }
    void SetPointer(PointerShape s) override { pointer = s; }
    PointerShape Pointer() const override { return pointer; }
    float Left() const override { return left; }
    float Top() const override { return top; }
    float Width() const override { return w; }
    float Height() const override { return h; }
    // Moving without a size keeps w and h.
    void Move(float l, float t) override { left = l, top = t; }
    void Move(float l, float t, float width_, float height_) override
    {
        // The check runs before any field is written, so a failing resize leaves both position and
        // size as they were; a side exactly equal to maxSide is still allowed.
        if (width_ > maxSide || height_ > maxSide)
            throw Failure("not enough memory for the surface");
        left = l, top = t, w = width_, h = height_;
    }
    void SetVisible(bool v) override { visible = v; }
    bool IsVisible() const override { return visible; }
};

// A plain Placeable whose fields are its geometry; other fakes embed one and forward to it.
class Box : public Placeable {
public:
    float left = 0, top = 0, w = 0, h = 0;
    bool visible = true;
    float Left() const override { return left; }
    float Top() const override { return top; }
    float Width() const override { return w; }
    float Height() const override { return h; }
    void Move(float l, float t) override { left = l, top = t; }
    void Move(float l, float t, float width_, float height_) override
    {
        // Negative sizes are stored as zero, so Move(1, 2, -5, 10) leaves w 0 and h 10; the
        // Surface fake has no such clamp.
        left = l, top = t, w = std::max(0.0f, width_), h = std::max(0.0f, height_);
    }
    void SetVisible(bool v) override { visible = v; }
    bool IsVisible() const override { return visible; }
};

// Forwards all geometry and visibility to its Box and keeps the back colour itself, starting at
// SystemButtonFace.
class PanelBox final : public Panel {
public:
    Box box;
    Colour back = SystemButtonFace;
    float Left() const override { return box.left; }
    float Top() const override { return box.top; }
    float Width() const override { return box.w; }
    float Height() const override { return box.h; }
    void Move(float l, float t) override { box.Move(l, t); }
    void Move(float l, float t, float w, float h) override { box.Move(l, t, w, h); }
    void SetVisible(bool v) override { box.visible = v; }
    bool IsVisible() const override { return box.visible; }
    void SetBackColour(Colour c) override { back = c; }
    Colour BackColour() const override { return back; }
};

// A scroll bar that checks its range and runs its change handler like the real one.
class Bar final : public ScrollBar {
public:
    Box box;
    // small and large are only stored; nothing here uses them to move the value.
    std::int16_t value = 0, maximum = 0, small = 1, large = 1;
    std::function<void()> onChange;
    // The thickness sets both sides, so a test must Move with a size to give the bar its length.
    explicit Bar(float thickness) { box.w = box.h = thickness; }

    std::int16_t Value() const override { return value; }
    void SetValue(std::int16_t v) override
    {
        // The allowed range runs from 0 to maximum in whichever order they come. With maximum -5,
        // values -5 to 0 pass and 1 fails; with maximum 0, only 0 passes.
        if (v < std::min<int>(0, maximum) || v > std::max<int>(0, maximum))
            throw Failure("scroll value out of range");
        // Going through Set means that setting a value equal to the current one runs no handler.
        Set(v);
    }
    std::int16_t Max() const override { return maximum; }
    void SetMax(std::int16_t m) override
    {
        // maximum is stored before Set, so a handler run from here already sees the new Max.
        maximum = m;
        // The current value is pulled into the new range. A value of 50 with SetMax(30) becomes 30
        // and runs onChange once; a value of 10 with SetMax(30) stays and runs nothing.
        Set(std::int16_t(std::clamp<int>(value, std::min<int>(0, m), std::max<int>(0, m))));
    }
    void SetSmallChange(std::int16_t s) override { small = s; }
    void SetLargeChange(std::int16_t l) override { large = l; }
    float Left() const override { return box.left; }
    float Top() const override { return box.top; }
    float Width() const override { return box.w; }
    float Height() const override { return box.h; }
    void Move(float l, float t) override { box.Move(l, t); }
    void Move(float l, float t, float w, float h) override { box.Move(l, t, w, h); }
    void SetVisible(bool v) override { box.visible = v; }
    bool IsVisible() const override { return box.visible; }

private:
    // The only place where value changes, so onChange runs exactly when the value differs, and
    // only if a handler is set.
    void Set(std::int16_t v)
    {
        if (v == value)
            return;
        value = v;
        if (onChange)
            onChange();
    }
};

// Keeps the window's properties in fields; only SetState has behaviour, changing the client size
// and raising onResize.
class MainFrame final : public Window {
public:
    float clientWidth = 794, clientHeight = 500;
    WindowState state = WindowState::Normal;
    PointerShape pointer = PointerShape::Default;
    Colour back = SystemButtonFace;
    Appearance appearance = Appearance::ThreeD;
    BorderStyle border = BorderStyle::Sizable;
    // The resize event, which a change of state raises before SetState returns.
    std::function<void()> onResize;
    // The client size that maximizing gives.
    float maximizedWidth = 1280, maximizedHeight = 900;
    float ClientWidth() const override { return clientWidth; }
    float ClientHeight() const override { return clientHeight; }
    WindowState State() const override { return state; }
    void SetState(WindowState s) override
    {
        // Setting the current state again raises no resize.
        if (s == state)
            return;
        state = s;
        // Only maximizing changes the client size. Any other state leaves whatever size was last
        // set, so a test that leaves the maximized state must set clientWidth and clientHeight
        // itself.
        if (s == WindowState::Maximized)
            clientWidth = maximizedWidth, clientHeight = maximizedHeight;
        // Runs after both the state and the size are written, so the handler reads the new values.
        if (onResize)
            onResize();
    }
    void SetPointer(PointerShape s) override { pointer = s; }
    void SetBackColour(Colour c) override { back = c; }
    Colour BackColour() const override { return back; }
    void SetAppearance(Appearance a) override { appearance = a; }
    Appearance GetAppearance() const override { return appearance; }
    void SetBorderStyle(BorderStyle b) override { border = b; }
    BorderStyle GetBorderStyle() const override { return border; }
};

class Menu final : public MenuItem {
public:
    bool enabled = true, visible = true;
    void SetEnabled(bool e) override { enabled = e; }
    bool IsEnabled() const override { return enabled; }
    void SetVisible(bool v) override { visible = v; }
    bool IsVisible() const override { return visible; }
};

// Holds the enabled, tooltip and checked state for a test to read; no click handler is modelled.
class Button final : public CommandButton {
public:
    bool enabled = true;
    std::string tip;
    void SetEnabled(bool e) override { enabled = e; }
    bool IsEnabled() const override { return enabled; }
    void SetToolTip(const std::string& t) override { tip = t; }
    std::string ToolTip() const override { return tip; }
    bool checked = false;
    void SetChecked(bool c) override { checked = c; }
    bool IsChecked() const override { return checked; }
};

class TextLabel final : public Label {
public:
    std::string caption;
    // Starts white (0xFFFFFF), unlike the panel and frame fakes, which start at SystemButtonFace.
    Colour back = 0xFFFFFF;
    void SetCaption(const std::string& t) override { caption = t; }
    std::string Caption() const override { return caption; }
    void SetBackColour(Colour c) override { back = c; }
    Colour BackColour() const override { return back; }
};

class TextField final : public TextBox {
public:
    std::string text;
    void SetText(const std::string& t) override { text = t; }
    std::string Text() const override { return text; }
};

class Combo final : public ComboBox {
public:
    std::string text, tip;
    std::function<void()> onChange; // the window's Change handler
    // Unlike Bar, the handler runs on every SetText, even when the text is unchanged.
    void SetText(const std::string& t) override
    {
        text = t;
        if (onChange)
            onChange();
    }
    std::string Text() const override { return text; }
    void SetToolTip(const std::string& t) override { tip = t; }
    std::string ToolTip() const override { return tip; }
};

// One call to Messages::Show, kept with its buttons so a test can check which choice was offered.
struct ShownMessage {
    std::string prompt, title;
    MessageBox::Buttons buttons;
};

class Messages final : public MessageBox {
public:
    std::vector<ShownMessage> shown;
    std::deque<int> answers;          // 1 OK is assumed once these run out
    std::function<void()> whileShown; // looks at the program while the box is open
    // The call is recorded before whileShown runs, so the hook already finds it at the back of
    // shown.
    int Show(const std::string& prompt, const std::string& title, Buttons buttons) override
    {
        shown.push_back({prompt, title, buttons});
        if (whileShown)
            whileShown();
        if (answers.empty())
            return Ok;
        // Answers are consumed in order, one per Show.
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

struct Question {
    std::string prompt, title;
};

class Inputs final : public InputBox {
public:
    std::vector<Question> asked;
    std::deque<std::string> answers;   // empty (cancel) once these run out
    std::vector<std::string> proposed; // what each AskProposing put in the field
    // Records the proposal, then goes through Ask, so a proposing question also lands in asked and
    // takes its answer from the same queue.
    std::string AskProposing(const std::string& prompt, const std::string& title, const std::string& proposal) override
    {
        proposed.push_back(proposal);
        return Ask(prompt, title);
    }
    std::string Ask(const std::string& prompt, const std::string& title) override
    {
        asked.push_back({prompt, title});
        // An empty string is what a cancelled box returns here.
        if (answers.empty())
            return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Setters store and getters return; ShowOpen, ShowSave and ShowColor take the next scripted choice
// or throw.
class Dialog final : public CommonDialog {
public:
    std::string title, filter, fileName;
    Colour colour = 0;
    std::deque<std::string> chosenPaths; // cancel once these run out
    std::deque<Colour> chosenColours;
    void SetDialogTitle(const std::string& t) override { title = t; }
    std::string DialogTitle() const override { return title; }
    void SetFilter(const std::string& f) override { filter = f; }
    std::string Filter() const override { return filter; }
    void SetFileName(const std::string& p) override { fileName = p; }
    std::string FileName() const override { return fileName; }
    void SetColour(Colour c) override { colour = c; }
    Colour GetColour() const override { return colour; }
    void ShowOpen() override { Choose(); }
    void ShowSave() override { Choose(); }
    // On cancel the Failure is thrown before colour is touched, so the previous colour stays.
    void ShowColor() override
    {
        if (chosenColours.empty())
            throw Failure("cancelled");
        colour = chosenColours.front();
        chosenColours.pop_front();
    }

private:
    // Shared by open and save. Each call moves the next path into fileName; when none remain, it
    // throws without changing fileName.
    void Choose()
    {
        if (chosenPaths.empty())
            throw Failure("cancelled");
        fileName = chosenPaths.front();
        chosenPaths.pop_front();
    }
};

class FixedLocale final : public Locale {
public:
    // Defaults to a point for decimals and a comma for groups; a test passes other strings to try
    // another locale.
    FixedLocale(std::string decimal = ".", std::string group = ",") : decimal_(decimal), group_(group) {}
    std::string DecimalSeparator() const override { return decimal_; }
    std::string GroupSeparator() const override { return group_; }

private:
    std::string decimal_, group_;
};

// A picture that is only a size.
class SizedPicture final : public Picture {
public:
    // Kind defaults to a bitmap.
    SizedPicture(int w, int h, PictureKind kind = PictureKind::Bitmap) : w_(w), h_(h), kind_(kind) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    PictureKind Kind() const override { return kind_; }

private:
    int w_, h_;
    PictureKind kind_;
};

// Defined after SizedPicture because it constructs one. Each call counts a snapshot and rounds the
// float size half up to whole pixels, so the default 472.8 by 304.8 gives 473 by 305.
inline PicturePtr Surface::Image() const
{
    ++snapshots;
    return std::make_shared<SizedPicture>(int(w + 0.5f), int(h + 0.5f));
}

// Pictures by path; any other path fails.
class Loader final : public PictureLoader {
public:
    std::map<std::string, PicturePtr> files;
    std::vector<std::string> loaded;
    // The path is recorded before the lookup, so failed loads also appear in loaded. A hit returns
    // the stored pointer itself, so repeated loads of one path share one picture.
    PicturePtr Load(const std::string& path) override
    {
        loaded.push_back(path);
        const auto it = files.find(path);
        if (it == files.end())
            throw Failure("cannot read " + path);
        return it->second;
    }
};

class Board final : public Clipboard {
public:
    PicturePtr picture;
    int clears = 0, puts = 0;
    bool refuse = false; // SetPicture fails
    bool putAsBitmap = false;
    // Clear counts and empties the board, so a later GetPicture throws.
    void Clear() override
    {
        ++clears;
        picture = nullptr;
    }
    void SetPicture(const Picture& p, bool asBitmap) override
    {
        // A refused put throws before counting and keeps whatever picture was already there.
        if (refuse)
            throw Failure("the clipboard refuses the picture");
        ++puts;
        putAsBitmap = asBitmap;
        // Only the size is kept, as a new bitmap-kind picture, so what GetPicture returns is never
        // the object that was put.
        picture = std::make_shared<SizedPicture>(p.Width(), p.Height());
    }
    PicturePtr GetPicture() override
    {
        if (!picture)
            throw Failure("no picture on the clipboard");
        return picture;
    }
};

// Saves by path: the pictures written, or a failure for the paths listed.
class Saver final : public PictureSaver {
public:
    struct Saved {
        int width, height;
        std::string path;
    };
    std::vector<Saved> saved;
    std::map<std::string, std::string> failures; // path -> reason
    // A listed path throws its reason and records nothing; any other path is recorded with the
    // picture's size.
    void SaveBitmap(const Picture& picture, const std::string& path) override
    {
        if (const auto it = failures.find(path); it != failures.end())
            throw Failure(it->second);
        saved.push_back({picture.Width(), picture.Height(), path});
    }
};

// Records each picture's size and position instead of printing, counts finished documents through
// EndDoc and keeps the last document name set.
class PagePrinter final : public Printer {
public:
    struct Placed {
        int width, height;
        double x, y;
    };
    std::vector<Placed> placed;
    int documents = 0;
    std::string documentName;
    std::string failure; // not empty: the printer fails with this reason
    void SetDocumentName(const std::string& name) override { documentName = name; }
    void PaintPicture(const Picture& picture, double x, double y) override
    {
        // While failure is set, every PaintPicture throws and nothing is placed; EndDoc still
        // counts.
        if (!failure.empty())
            throw Failure(failure);
        placed.push_back({picture.Width(), picture.Height(), x, y});
    }
    void EndDoc() override { ++documents; }
};

// Prints nothing: keeps what it was asked to lay out, on an A4 paper with margins of 5 mm.
class ScalePrinter final : public ScaledPrinter {
public:
    bool cancelDialog = false;
    std::deque<std::optional<int>> scales; // the answers of the scale choice; none left: cancelled
    struct Choice {
        bool offerRatio;
        int proposed;
    };
    std::vector<Choice> choices;
    struct Page {
        int width, height;
        Area placed;
        std::string footer;
    };
    std::vector<Page> pages;
    std::string failure; // not empty: the printer fails with this reason
    // Returns false only when the test sets cancelDialog.
    bool ChoosePrinter() override { return !cancelDialog; }
    std::optional<int> ChoosePrintScale(bool offerRatio, int proposed) override
    {
        // Every offer is recorded, even when it is cancelled; a queued std::nullopt cancels just
        // as an empty queue does.
        choices.push_back({offerRatio, proposed});
        if (scales.empty())
            return std::nullopt;
        const auto answer = scales.front();
        scales.pop_front();
        return answer;
    }
    // 200 by 287 is an A4 sheet of 210 by 297 less 5 on each side, starting at the 5 mm offset.
    Area PrintableArea() const override { return {5, 5, 200, 287}; }
    void PrintPage(const Picture& picture, const Area& placed, const std::string& footer) override
    {
        // A failing printer throws before the page is recorded.
        if (!failure.empty())
            throw Failure(failure);
        pages.push_back({picture.Width(), picture.Height(), placed, footer});
    }
};

// Reports an empty command line and a single open window; End only sets ended, so a test can see
// that the program asked to stop.
class FakeProcess final : public Process {
public:
    int screenWidth = 1920, screenHeight = 1080;
    std::string CommandLine() const override { return {}; }
    int ScreenWidth() const override { return screenWidth; }
    int ScreenHeight() const override { return screenHeight; }
    int OpenWindowCount() const override { return 1; }
    void CloseOtherWindows() override {}
    void End() override { ended = true; }
    bool ended = false;
};

class MemorySettings final : public Settings {
public:
    std::map<std::string, std::string> values;
    // A missing key gives the caller's fallback; SetValue overwrites any earlier value.
    std::string Value(const std::string& key, const std::string& fallback) const override
    {
        const auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    void SetValue(const std::string& key, const std::string& value) override { values[key] = value; }
};

class SaveAnswers final : public SaveFileDialog {
public:
    struct Asked {
        std::string title, filter, start;
    };
    std::vector<Asked> asked;
    std::deque<std::optional<std::string>> answers; // none left: cancelled
    // Records the title, filter and start of each request; an empty queue and a queued
    // std::nullopt both mean cancelled.
    std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& filter,
                                               const std::string& start) override
    {
        asked.push_back({title, filter, start});
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class MemoryFiles final : public FileWriter {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> failures; // path -> reason
    // A path listed in failures throws its reason before writing, so files keeps any earlier
    // content for it; otherwise the bytes replace it.
    void WriteFile(const std::string& path, const std::string& bytes) override
    {
        if (const auto it = failures.find(path); it != failures.end())
            throw Failure(it->second);
        files[path] = bytes;
    }
};

// Every control of the main window, and the aggregate over them.
struct MainWindow {
    MainFrame frmMain;
    PanelBox Picture1;
    Surface Picture2;
    // Both scroll bars are 17 on each side until a test or the engine moves them with a size.
    Bar VScroll1{17}, HScroll1{17};
    Box txtCover;
    Menu mnuView, mnuMaximize, mnuFullScreen, mnuZoom;
    // Twelve zoom menu items, bound by address into controls below.
    std::array<Menu, 12> zoomItems;
    Loader loader;
    Board clipboard;
    Button Command1, Command2, Command3, Command4, Command6, Command7, Command8, cmdColour;
    Combo cboLineWidth;
    TextLabel lblLastAngle, lblLastDistance, lblLastSurface, lblLastHR, lblCurrentZoom, lblCurrentColor;
    Dialog CommonDialog1;
    Messages MsgBox;
    Inputs InputBox;
    FixedLocale Locale;
    Box Picture3;
    TextField txtComment;
    Menu mnuFile, mnuEdit, mnuHelp, mnuMeasure, mnuUndoPoint, mnuAbandon;
    MemorySettings settings;
    SaveAnswers saveDialog;
    MemoryFiles files;
    Saver saver;
    PagePrinter printer;
    ScalePrinter scalePrinter;
    FakeProcess process;

    // surface: a real surface to use in place of the fake one.
    explicit MainWindow(FixedLocale locale = {}, DrawingSurface* surface = nullptr)
        : Locale(std::move(locale)), surface_(surface ? *surface : Picture2)
    {
    }

private:
    // Declared after Picture2 and Locale and before controls. Members are built in declaration
    // order, so Picture2 exists when this reference binds, and the reference is bound before
    // controls reads it. When a real surface is passed, the engine draws on that surface and
    // Picture2 stays an unused fake with nothing recorded.
    DrawingSurface& surface_;

public:
    // Binds each fake to its field of the aggregate the engine takes. Picture2 receives the chosen
    // surface rather than the fake directly, and the twelve zoom items are passed by address in
    // index order.
    MainWindowControls controls{
        .frmMain = frmMain,
        .Picture1 = Picture1,
        .Picture2 = surface_,
        .VScroll1 = VScroll1,
        .HScroll1 = HScroll1,
        .txtCover = txtCover,
        .Command1 = Command1,
        .Command2 = Command2,
        .Command3 = Command3,
        .Command4 = Command4,
        .Command6 = Command6,
        .Command7 = Command7,
        .Command8 = Command8,
        .cmdColour = cmdColour,
        .cboLineWidth = cboLineWidth,
        .lblLastAngle = lblLastAngle,
        .lblLastDistance = lblLastDistance,
        .lblLastSurface = lblLastSurface,
        .lblLastHR = lblLastHR,
        .lblCurrentZoom = lblCurrentZoom,
        .lblCurrentColor = lblCurrentColor,
        .mnuView = mnuView,
        .mnuMaximize = mnuMaximize,
        .mnuFullScreen = mnuFullScreen,
        .mnuZoom = mnuZoom,
        .mnuZoomItems = {&zoomItems[0], &zoomItems[1], &zoomItems[2], &zoomItems[3], &zoomItems[4], &zoomItems[5],
                         &zoomItems[6], &zoomItems[7], &zoomItems[8], &zoomItems[9], &zoomItems[10], &zoomItems[11]},
        .CommonDialog1 = CommonDialog1,
        .MsgBox = MsgBox,
        .InputBox = InputBox,
        .Locale = Locale,
        .Loader = loader,
        .Clipboard = clipboard,
        .Picture3 = Picture3,
        .txtComment = txtComment,
        .mnuFile = mnuFile,
        .mnuEdit = mnuEdit,
        .mnuHelp = mnuHelp,
        .mnuMeasure = mnuMeasure,
        .mnuUndoPoint = mnuUndoPoint,
        .mnuAbandon = mnuAbandon,
        .Saver = saver,
        .Printer = printer,
        .Process = process,
        .Settings = settings,
        .SaveDialog = saveDialog,
        .Files = files,
        .ScaledPrinter = scalePrinter,
    };
};

} // namespace fake
