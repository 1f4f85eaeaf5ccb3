#pragma once
// The plain controls of a window, as far as the engine and the document touch them.
// Texts are UTF-8.

#include "platform/Colour.h"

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

} // namespace platform
