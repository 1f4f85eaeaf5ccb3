#pragma once
// Thin adapters that present Qt widgets as the contract's controls. Each holds a
// pointer to a widget that its window owns and outlives it.

#include "platform/Controls.h"

#include <Qt>

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QScrollBar;
class QWidget;

namespace platform::qt {

class ButtonAdapter final : public platform::CommandButton {
public:
    explicit ButtonAdapter(QAbstractButton* button) : button_(button) {}
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void SetToolTip(const std::string& text) override;
    std::string ToolTip() const override;
    void SetChecked(bool checked) override;
    bool IsChecked() const override;

private:
    QAbstractButton* button_;
};

// A label never clips its caption: one that does not fit grows to the right, its left
// edge kept; it is never narrower than the width it had when the adapter was made.
class LabelAdapter final : public platform::Label {
public:
    explicit LabelAdapter(QLabel* label);
    void SetCaption(const std::string& text) override;
    std::string Caption() const override;
    void SetBackColour(Colour colour) override;
    Colour BackColour() const override;

private:
    QLabel* label_;
    int designWidth_;
};

class TextBoxAdapter final : public platform::TextBox {
public:
    explicit TextBoxAdapter(QLineEdit* edit) : edit_(edit) {}
    void SetText(const std::string& text) override;
    std::string Text() const override;

private:
    QLineEdit* edit_;
};

class ComboBoxAdapter final : public platform::ComboBox {
public:
    explicit ComboBoxAdapter(QComboBox* box) : box_(box) {}
    void SetText(const std::string& text) override;
    std::string Text() const override;
    void SetToolTip(const std::string& text) override;
    std::string ToolTip() const override;

private:
    QComboBox* box_;
};

class MenuItemAdapter final : public platform::MenuItem {
public:
    explicit MenuItemAdapter(QAction* action) : action_(action) {}
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;

private:
    QAction* action_;
};

// Any widget as a placeable child; it remembers the fractional geometry it was given.
class PlaceableAdapter : public platform::Placeable {
public:
    explicit PlaceableAdapter(QWidget* widget) : widget_(widget) {}
    float Left() const override { return left_; }
    float Top() const override { return top_; }
    float Width() const override { return width_; }
    float Height() const override { return height_; }
    void Move(float left, float top) override;
    void Move(float left, float top, float width, float height) override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;

private:
    QWidget* widget_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// A widget whose background colour the program sets: the viewport.
class PanelAdapter final : public platform::Panel {
public:
    explicit PanelAdapter(QWidget* widget) : widget_(widget), placement_(widget) {}
    float Left() const override { return placement_.Left(); }
    float Top() const override { return placement_.Top(); }
    float Width() const override { return placement_.Width(); }
    float Height() const override { return placement_.Height(); }
    void Move(float left, float top) override { placement_.Move(left, top); }
    void Move(float left, float top, float width, float height) override { placement_.Move(left, top, width, height); }
    void SetVisible(bool visible) override { placement_.SetVisible(visible); }
    bool IsVisible() const override { return placement_.IsVisible(); }
    void SetBackColour(Colour colour) override;
    Colour BackColour() const override { return back_; }

private:
    QWidget* widget_;
    PlaceableAdapter placement_;
    Colour back_ = SystemButtonFace;
};

// A QScrollBar over the range min(0, maximum)..max(0, maximum). The owner connects the
// bar's valueChanged signal to its change handler, which Qt runs synchronously.
class ScrollBarAdapter final : public platform::ScrollBar {
public:
    explicit ScrollBarAdapter(QScrollBar* bar);
    std::int16_t Value() const override;
    void SetValue(std::int16_t value) override;
    std::int16_t Max() const override { return maximum_; }
    void SetMax(std::int16_t maximum) override;
    void SetSmallChange(std::int16_t step) override;
    void SetLargeChange(std::int16_t step) override;
    float Left() const override { return placement_.Left(); }
    float Top() const override { return placement_.Top(); }
    float Width() const override { return placement_.Width(); }
    float Height() const override { return placement_.Height(); }
    void Move(float left, float top) override { placement_.Move(left, top); }
    void Move(float left, float top, float width, float height) override;
    void SetVisible(bool visible) override { placement_.SetVisible(visible); }
    bool IsVisible() const override { return placement_.IsVisible(); }

private:
    QScrollBar* bar_;
    PlaceableAdapter placement_;
    std::int16_t maximum_ = 0;
};

// The main window: its client area is the central widget, whose background is the
// window's.
class WindowAdapter final : public platform::Window {
public:
    explicit WindowAdapter(QMainWindow* window) : window_(window) {}
    float ClientWidth() const override;
    float ClientHeight() const override;
    WindowState State() const override;
    // Under a window manager the new size comes back as a later event: this waits for
    // it (a second at most), running only repaints and timers, so that the resize event
    // has run when it returns.
    void SetState(WindowState state) override;
    void SetPointer(PointerShape shape) override;
    void SetBackColour(Colour colour) override;
    Colour BackColour() const override { return back_; }
    // Qt draws a main window's client area flat either way: the setting is kept only.
    void SetAppearance(Appearance appearance) override { appearance_ = appearance; }
    Appearance GetAppearance() const override { return appearance_; }
    // The window keeps its sizable frame throughout: the setting is kept only.
    void SetBorderStyle(BorderStyle style) override { border_ = style; }
    BorderStyle GetBorderStyle() const override { return border_; }

private:
    QMainWindow* window_;
    Colour back_ = SystemButtonFace;
    Appearance appearance_ = Appearance::ThreeD;
    BorderStyle border_ = BorderStyle::Sizable;
};

// Sets the colour that a widget's background role paints with.
void SetBackground(QWidget* widget, Colour colour);

// The Qt cursor for a contract pointer shape (Default gives the arrow).
Qt::CursorShape CursorFor(PointerShape shape);

} // namespace platform::qt
