#include "platform/qt/Dialogs.h"

#include "platform/Failure.h"
#include "platform/qt/FileNames.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QShortcut>
#include <QStringList>
#include <QStyle>

#include <algorithm>

namespace platform::qt {

namespace {
QString ToQ(const std::string& text) { return QString::fromStdString(text); }

// A message box as text, laid out as Windows copies one: title, text and buttons
// between rules.
QString BoxText(const QMessageBox& box)
{
    const QString rule = QStringLiteral("---------------------------\n");
    QStringList buttons;
    for (const QAbstractButton* button : box.buttons())
        buttons << button->text().remove(QLatin1Char('&'));
    return rule + box.windowTitle() + QLatin1Char('\n') + rule + box.text() + QLatin1Char('\n') + rule
           + buttons.join(QStringLiteral("   ")) + QLatin1Char('\n') + rule;
}

// The width a title bar needs to show the whole title: the title in the bold title
// font, the window's icon and three buttons, each a square the bar's height, and half
// that as margin at either end. Qt's own allowance, 50 pixels in the font of its own
// title bars, cuts titles under the window managers we know.
int TitleBarWidth(const QWidget& window, const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int bar = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
                             QFontMetrics(font).height() + 8);
    return QFontMetrics(font).horizontalAdvance(title) + 5 * bar;
}

// The message box sizes itself afresh whenever it is shown or its text or font changes,
// from the least its layout needs: the row of buttons is made to need the title's width.
void FitTitle(QMessageBox& box)
{
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!buttons || !box.layout())
        return;
    const QMargins margins = box.layout()->contentsMargins();
    buttons->setMinimumWidth(TitleBarWidth(box, box.windowTitle()) - margins.left() - margins.right());
}

// Qt's file dialog neither lists nor finds a file whose name is not UTF-8. Typed by its
// display name, such a file is found here, where the dialog would say it does not exist.
class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The chosen file's name as the file system holds it.
    std::string ChosenName() const { return found_.empty() ? FileSystemName(selectedFiles().constFirst()) : found_; }

    void accept() override
    {
        const QStringList typed = selectedFiles();
        if (fileMode() == ExistingFile && typed.size() == 1 && !QFileInfo::exists(typed.constFirst())) {
            const std::string name = FileSystemName(typed.constFirst());
            if (name != typed.constFirst().toStdString()) {
                found_ = name;
                done(Accepted);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    std::string found_;
};
} // namespace

int QtMessageBox::Show(const std::string& prompt, const std::string& title, Buttons buttons)
{
    QMessageBox box(parent_);
    box.setWindowTitle(ToQ(title));
    // A prompt may carry a file name or the system's words: shown as written, never
    // read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQ(prompt));
    // Ctrl+C copies the box as text, as message boxes on Windows do, so that a result
    // can be pasted elsewhere; the end-to-end tests read results this way too.
    const QShortcut copy(QKeySequence::Copy, &box, [&box] { QGuiApplication::clipboard()->setText(BoxText(box)); });
    if (buttons == Buttons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    FitTitle(box);
    return box.exec() == QMessageBox::Ok ? Ok : Cancel;
}

std::string QtInputBox::Ask(const std::string& prompt, const std::string& title)
{
    return AskProposing(prompt, title, {});
}

std::string QtInputBox::AskProposing(const std::string& prompt, const std::string& title, const std::string& proposed)
{
    QInputDialog dialog(parent_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(ToQ(title));
    dialog.setLabelText(ToQ(prompt));
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(ToQ(proposed));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().toStdString();
}

std::string QtLocale::DecimalSeparator() const { return QLocale::system().decimalPoint().toStdString(); }

std::string QtLocale::GroupSeparator() const { return QLocale::system().groupSeparator().toStdString(); }

QString QtCommonDialog::QtFilter(const std::string& filter)
{
    const QStringList parts = ToQ(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // "*.*" means every file, also those without an extension.
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // Qt reads the patterns from the last parentheses, blank-separated. The
        // description stays whole in front of them, and the dialog hides that last
        // group, so the user sees the description exactly as given.
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' '));
    }
    return filters.join(QStringLiteral(";;"));
}

void QtCommonDialog::ShowFileDialog(bool save)
{
    const QStringList filters = QtFilter(filter_).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    FileDialog dialog(parent_);
    dialog.setObjectName(save ? QStringLiteral("CommonDialog1Save") : QStringLiteral("CommonDialog1Open"));
    // The open dialog shows the title it was given. The save dialog says what it does,
    // "Save As", whatever title the last open dialog left on the object.
    dialog.setWindowTitle(save ? QStringLiteral("Save As") : ToQ(title_));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Save As replaces an existing file without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, save);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (filters.contains(selectedFilter_))
        dialog.selectNameFilter(selectedFilter_);
    if (!fileName_.empty()) {
        const QFileInfo last(DisplayFileName(fileName_));
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        throw Failure("cancelled");
    fileName_ = save ? dialog.selectedFiles().constFirst().toStdString() : dialog.ChosenName();
    // With the patterns hidden, the dialog names the chosen filter by its description.
    const QString chosen = dialog.selectedNameFilter();
    for (const QString& filter : filters)
        if (filter == chosen || filter.startsWith(chosen + QStringLiteral(" (")))
            selectedFilter_ = filter;
}

void QtCommonDialog::ShowOpen() { ShowFileDialog(false); }

void QtCommonDialog::ShowSave() { ShowFileDialog(true); }

void QtCommonDialog::ShowColor()
{
    QColorDialog dialog(QColor(RedOf(colour_), GreenOf(colour_), BlueOf(colour_)), parent_);
    dialog.setObjectName(QStringLiteral("CommonDialog1Color"));
    if (dialog.exec() != QDialog::Accepted)
        throw Failure("cancelled");
    const QColor chosen = dialog.selectedColor();
    colour_ = Rgb(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<std::string> QtSaveFileDialog::AskSaveFileName(const std::string& title, const std::string& filter,
                                                             const std::string& start)
{
    FileDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setWindowTitle(ToQ(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = QtCommonDialog::QtFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // The first pattern's extension is added to a name typed without one.
    const QString firstPattern = ToQ(filter).section(u'|', 1, 1).section(u';', 0, 0).trimmed();
    if (firstPattern.startsWith(QStringLiteral("*.")) && firstPattern != QStringLiteral("*.*"))
        dialog.setDefaultSuffix(firstPattern.mid(2));
    if (!start.empty()) {
        const QFileInfo proposed(DisplayFileName(start));
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace platform::qt
