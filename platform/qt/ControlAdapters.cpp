/*
 * Presents Qt widgets, actions and the main window as the contract's controls by forwarding each
 * call to a widget that the adapter only points at, converting strings and colours on the way.
 * Geometry is kept as the floats the program gave and rounded to whole pixels only for the widget.
 * The panel and scroll bar adapters delegate their geometry to an embedded PlaceableAdapter.
 * WindowAdapter::SetState blocks until the native window reports its new size, or for a second at
 * most, so callers read the new client size as soon as it returns.
 */
#include "platform/qt/ControlAdapters.h"

#include "platform/Failure.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace platform::qt {

namespace {
// Both directions go through UTF-8, so a caption's bytes arrive in Qt unchanged as text.
QString ToQ(const std::string& text) { return QString::fromStdString(text); }
std::string FromQ(const QString& text) { return text.toStdString(); }
} // namespace

void ButtonAdapter::SetEnabled(bool enabled) { button_->setEnabled(enabled); }
bool ButtonAdapter::IsEnabled() const { return button_->isEnabled(); }
void ButtonAdapter::SetToolTip(const std::string& text) { button_->setToolTip(ToQ(text)); }
std::string ButtonAdapter::ToolTip() const { return FromQ(button_->toolTip()); }

// The label's width at construction becomes the floor for every later caption.
LabelAdapter::LabelAdapter(QLabel* label) : label_(label), designWidth_(label->width()) {}

void LabelAdapter::SetCaption(const std::string& text)
{
    label_->setText(ToQ(text));
    // An empty caption needs no font, and the results panel is blanked at start-up.
    const int needed = text.empty() ? 0 : label_->sizeHint().width();
    // Only the width changes and resize keeps the position, so the label grows rightwards. With a
    // design width of 120, a caption needing 180 gives 180 and one needing 80 gives 120.
    label_->resize(std::max(designWidth_, needed), label_->height());
}

void ButtonAdapter::SetChecked(bool checked)
{
    // Checkable only while it is shown pressed, so a click never leaves it pressed by
    // itself. Unchecked while still checkable: taking the checkable flag away clears the
    // state without a repaint, and the screen went on showing the button pressed.
    if (checked)
        button_->setCheckable(true);
    button_->setChecked(checked);
    if (!checked)
        button_->setCheckable(false);
}

bool ButtonAdapter::IsChecked() const { return button_->isChecked(); }
std::string LabelAdapter::Caption() const { return FromQ(label_->text()); }

// Without auto-fill, a label does not paint its palette's Window colour behind the text.
void LabelAdapter::SetBackColour(Colour colour)
{
    QPalette palette = label_->palette();
    palette.setColor(QPalette::Window, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    label_->setPalette(palette);
    label_->setAutoFillBackground(true);
}

// Reads the palette back, so before any SetBackColour this is the style's own window colour.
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

void PlaceableAdapter::Move(float left, float top)
{
    left_ = left;
    top_ = top;
    // The float is stored unrounded so Left() returns exactly what was given; the widget gets the
    // nearest pixel, 10.5 becoming 11.
    widget_->move(int(std::lround(left)), int(std::lround(top)));
}

void PlaceableAdapter::Move(float left, float top, float width, float height)
{
    // Negative sizes become zero; the size is applied before the two-argument Move places the
    // widget and records the position.
    width_ = std::max(0.0f, width);
    height_ = std::max(0.0f, height);
    widget_->resize(int(std::lround(width_)), int(std::lround(height_)));
    Move(left, top);
}

void PlaceableAdapter::SetVisible(bool visible) { widget_->setVisible(visible); }
// The widget's own hidden flag, so a child shown inside a hidden window still reports visible.
bool PlaceableAdapter::IsVisible() const { return !widget_->isHidden(); }

ScrollBarAdapter::ScrollBarAdapter(QScrollBar* bar) : bar_(bar), placement_(bar)
{
    // The range is 0..0 until SetMax, and the stored geometry starts as the widget's designed one.
    bar_->setRange(0, 0);
    placement_.Move(bar->x(), bar->y(), bar->width(), bar->height());
}

std::int16_t ScrollBarAdapter::Value() const { return std::int16_t(bar_->value()); }

void ScrollBarAdapter::SetValue(std::int16_t value)
{
    // QScrollBar would clamp an out-of-range value silently; this rejects it instead, before any
    // change handler runs.
    if (value < bar_->minimum() || value > bar_->maximum())
        throw Failure("scroll value outside the bar's range");
    bar_->setValue(value); // valueChanged runs the change handler before this returns
}

void ScrollBarAdapter::SetMax(std::int16_t maximum)
{
    maximum_ = maximum;
    // SetMax(-5) gives -5..0 and SetMax(30) gives 0..30, while Max() returns the value given. Qt
    // moves the current value into the new range, which can fire valueChanged.
    bar_->setRange(std::min<int>(0, maximum), std::max<int>(0, maximum));
}

void ScrollBarAdapter::SetSmallChange(std::int16_t step) { bar_->setSingleStep(step); }
void ScrollBarAdapter::SetLargeChange(std::int16_t step) { bar_->setPageStep(step); }

void ScrollBarAdapter::Move(float left, float top, float width, float height)
{
    placement_.Move(left, top, width, height);
}

float WindowAdapter::ClientWidth() const { return float(window_->centralWidget()->width()); }
float WindowAdapter::ClientHeight() const { return float(window_->centralWidget()->height()); }

WindowState WindowAdapter::State() const
{
    const Qt::WindowStates state = window_->windowState();
    // Minimized is tested first because the flags combine, as when a maximized window is
    // minimized; full screen counts as Maximized.
    if (state & Qt::WindowMinimized)
        return WindowState::Minimized;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return WindowState::Maximized;
    return WindowState::Normal;
}

void WindowAdapter::SetState(WindowState state)
{
    // Without this, an unchanged state would wait the full second for a resize that never comes.
    if (state == State())
        return;
    // Creates the native window if needed, so windowHandle() below is not null.
    window_->winId(); // the native window, whose size the wait watches
    QEventLoop wait;
    bool resized = false;
    // Either dimension changing ends the wait; the connections use the loop as context and are
    // dropped before it goes out of scope.
    const QMetaObject::Connection watch = QObject::connect(window_->windowHandle(), &QWindow::widthChanged, &wait, [&] {
        resized = true;
        wait.quit();
    });
    const QMetaObject::Connection watchHeight =
        QObject::connect(window_->windowHandle(), &QWindow::heightChanged, &wait, [&] {
            resized = true;
            wait.quit();
        });
    switch (state) {
    case WindowState::Maximized: window_->showMaximized(); break;
    case WindowState::Minimized: window_->showMinimized(); break;
    case WindowState::Normal: window_->showNormal(); break;
    }
    // A show call that resized synchronously needs no wait, and minimizing changes no client size.
    if (!resized && state != WindowState::Minimized) {
        QTimer::singleShot(1000, &wait, &QEventLoop::quit);
        // Clicks and keys stay queued until the wait ends.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QObject::disconnect(watch);
    QObject::disconnect(watchHeight);
    // The window's size reaches its widgets through a posted event: deliver it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::Resize);
}

void WindowAdapter::SetBackColour(Colour colour)
{
    back_ = colour;
    SetBackground(window_->centralWidget(), colour);
}

void PanelAdapter::SetBackColour(Colour colour)
{
    back_ = colour;
    SetBackground(widget_, colour);
}

void SetBackground(QWidget* widget, Colour colour)
{
    QPalette palette = widget->palette();
    // SystemButtonFace is not read as RGB but taken from the application palette's button colour
    // for this widget.
    palette.setColor(widget->backgroundRole(), colour == SystemButtonFace
                                                   ? QApplication::palette(widget).color(QPalette::Button)
                                                   : QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void WindowAdapter::SetPointer(PointerShape shape)
{
    if (shape == PointerShape::Default)
        window_->unsetCursor();
    else
        window_->setCursor(CursorFor(shape));
}

Qt::CursorShape CursorFor(PointerShape shape)
{
    switch (shape) {
    case PointerShape::Hourglass: return Qt::WaitCursor;
    case PointerShape::ArrowQuestion: return Qt::WhatsThisCursor;
    case PointerShape::SizeAll: return Qt::SizeAllCursor;
    // Default and Arrow both give the arrow, as does any value outside the listed shapes.
    case PointerShape::Default:
    case PointerShape::Arrow: break;
    }
    return Qt::ArrowCursor;
}

} // namespace platform::qt
