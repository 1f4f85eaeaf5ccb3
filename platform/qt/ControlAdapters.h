#pragma once
// Thin adapters that present Qt widgets as the contract's controls. Each holds a
// pointer to a widget that its window owns and outlives it.

#include "platform/Controls.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;

namespace platform::qt {

class ButtonAdapter final : public platform::CommandButton {
public:
    explicit ButtonAdapter(QAbstractButton* button) : button_(button) {}
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void SetToolTip(const std::string& text) override;
    std::string ToolTip() const override;

private:
    QAbstractButton* button_;
};

class LabelAdapter final : public platform::Label {
public:
    explicit LabelAdapter(QLabel* label) : label_(label) {}
    void SetCaption(const std::string& text) override;
    std::string Caption() const override;
    void SetBackColour(Colour colour) override;
    Colour BackColour() const override;

private:
    QLabel* label_;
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

} // namespace platform::qt
