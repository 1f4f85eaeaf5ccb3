#pragma once
// The plain controls of a window, as far as the engine and the document touch them.
// Texts are UTF-8.

#include "platform/Colour.h"
#include "platform/DrawingSurface.h"
#include "platform/Placeable.h"

#include <cstdint>
#include <string>

namespace platform {

class CommandButton {
public:
    virtual ~CommandButton() = default;
    // A disabled button delivers no Click.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetToolTip(const std::string& text) = 0;
    virtual std::string ToolTip() const = 0;
    // Shown pressed: the tool whose measurement is live.
    virtual void SetChecked(bool checked) = 0;
    virtual bool IsChecked() const = 0;
};

class Label {
public:
    virtual ~Label() = default;
    virtual void SetCaption(const std::string& text) = 0;
    virtual std::string Caption() const = 0;
    virtual void SetBackColour(Colour colour) = 0;
    virtual Colour BackColour() const = 0;
};

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

// An editable combo box. Setting the text raises its Change event before returning.
class ComboBox {
public:
    virtual ~ComboBox() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
    virtual void SetToolTip(const std::string& text) = 0;
    virtual std::string ToolTip() const = 0;
};

class MenuItem {
public:
    virtual ~MenuItem() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
};

// A scroll bar whose range runs from min(0, Max) to max(0, Max): the maximum may be
// negative, and the smaller end of the range is at the top (left) end either way.
class ScrollBar : public Placeable {
public:
    virtual std::int16_t Value() const = 0;
    // Runs the bar's change handler before it returns when the value changes; throws
    // Failure for a value outside the range.
    virtual void SetValue(std::int16_t value) = 0;
    virtual std::int16_t Max() const = 0;
    // A value left outside the new range moves to its nearer end, through the handler.
    virtual void SetMax(std::int16_t maximum) = 0;
    virtual void SetSmallChange(std::int16_t step) = 0;
    virtual void SetLargeChange(std::int16_t step) = 0;
};

// A box with a background colour that holds other controls (the viewport).
class Panel : public Placeable {
public:
    virtual void SetBackColour(Colour colour) = 0; // an RGB value or SystemButtonFace
    virtual Colour BackColour() const = 0;
};

enum class WindowState { Normal, Minimized, Maximized };
enum class Appearance { Flat, ThreeD };
enum class BorderStyle { Fixed, Sizable };

// The main window itself.
class Window {
public:
    virtual ~Window() = default;
    virtual float ClientWidth() const = 0;
    virtual float ClientHeight() const = 0;
    virtual WindowState State() const = 0;
    // A change of state raises the window's resize event before this returns.
    virtual void SetState(WindowState state) = 0;
    virtual void SetPointer(PointerShape shape) = 0;
    virtual void SetBackColour(Colour colour) = 0; // an RGB value or SystemButtonFace
    virtual Colour BackColour() const = 0;
    virtual void SetAppearance(Appearance appearance) = 0;
    virtual Appearance GetAppearance() const = 0;
    virtual void SetBorderStyle(BorderStyle style) = 0;
    virtual BorderStyle GetBorderStyle() const = 0;
};

} // namespace platform
