#include "platform/qt/ControlAdapters.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace platform::qt {

namespace {
QString ToQ(const std::string& text) { return QString::fromStdString(text); }
std::string FromQ(const QString& text) { return text.toStdString(); }
} // namespace

void ButtonAdapter::SetEnabled(bool enabled) { button_->setEnabled(enabled); }
bool ButtonAdapter::IsEnabled() const { return button_->isEnabled(); }
void ButtonAdapter::SetToolTip(const std::string& text) { button_->setToolTip(ToQ(text)); }
std::string ButtonAdapter::ToolTip() const { return FromQ(button_->toolTip()); }

void LabelAdapter::SetCaption(const std::string& text) { label_->setText(ToQ(text)); }
std::string LabelAdapter::Caption() const { return FromQ(label_->text()); }

void LabelAdapter::SetBackColour(Colour colour)
{
    QPalette palette = label_->palette();
    palette.setColor(QPalette::Window, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    label_->setPalette(palette);
    label_->setAutoFillBackground(true);
}

Colour LabelAdapter::BackColour() const
{
    const QColor c = label_->palette().color(QPalette::Window);
    return Rgb(c.red(), c.green(), c.blue());
}

void TextBoxAdapter::SetText(const std::string& text) { edit_->setText(ToQ(text)); }
std::string TextBoxAdapter::Text() const { return FromQ(edit_->text()); }

void ComboBoxAdapter::SetText(const std::string& text) { box_->setEditText(ToQ(text)); }
std::string ComboBoxAdapter::Text() const { return FromQ(box_->currentText()); }
void ComboBoxAdapter::SetToolTip(const std::string& text) { box_->setToolTip(ToQ(text)); }
std::string ComboBoxAdapter::ToolTip() const { return FromQ(box_->toolTip()); }

void MenuItemAdapter::SetEnabled(bool enabled) { action_->setEnabled(enabled); }
bool MenuItemAdapter::IsEnabled() const { return action_->isEnabled(); }
void MenuItemAdapter::SetVisible(bool visible) { action_->setVisible(visible); }
bool MenuItemAdapter::IsVisible() const { return action_->isVisible(); }

} // namespace platform::qt
