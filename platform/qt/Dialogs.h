#pragma once
// The modal dialogs and the locale over Qt.

#include "platform/Dialogs.h"
#include "platform/Locale.h"

#include <QString>

class QWidget;

namespace platform::qt {

class QtMessageBox final : public platform::MessageBox {
public:
    explicit QtMessageBox(QWidget* parent) : parent_(parent) {}
    int Show(const std::string& prompt, const std::string& title, Buttons buttons) override;

private:
    QWidget* parent_;
};

class QtInputBox final : public platform::InputBox {
public:
    explicit QtInputBox(QWidget* parent) : parent_(parent) {}
    std::string Ask(const std::string& prompt, const std::string& title) override;
    std::string AskProposing(const std::string& prompt, const std::string& title, const std::string& proposed) override;

private:
    QWidget* parent_;
};

class QtLocale final : public platform::Locale {
public:
    std::string DecimalSeparator() const override;
    std::string GroupSeparator() const override;
};

// The common dialog: one object whose title, filter, file name and colour persist.
class QtCommonDialog final : public platform::CommonDialog {
public:
    explicit QtCommonDialog(QWidget* parent) : parent_(parent) {}

    void SetDialogTitle(const std::string& title) override { title_ = title; }
    std::string DialogTitle() const override { return title_; }
    void SetFilter(const std::string& filter) override { filter_ = filter; }
    std::string Filter() const override { return filter_; }
    void SetFileName(const std::string& path) override { fileName_ = path; }
    std::string FileName() const override { return fileName_; }
    void SetColour(Colour colour) override { colour_ = colour; }
    Colour GetColour() const override { return colour_; }

    void ShowOpen() override;
    void ShowSave() override;
    void ShowColor() override;

    // "Bitmaps (*.bmp)|*.bmp|All Files (*.*)|*.*" in Qt's form, each description kept
    // whole: "Bitmaps (*.bmp) (*.bmp);;All Files (*.*) (*)".
    static QString QtFilter(const std::string& filter);

private:
    void ShowFileDialog(bool save);

    QWidget* parent_;
    std::string title_, filter_, fileName_;
    QString selectedFilter_; // the filter last chosen, offered again while it exists
    Colour colour_ = 0;
};

// A save dialog of its own, titled as asked, that asks before replacing a file.
class QtSaveFileDialog final : public platform::SaveFileDialog {
public:
    explicit QtSaveFileDialog(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& filter,
                                               const std::string& start) override;

private:
    QWidget* parent_;
};

} // namespace platform::qt
