#include "platform/qt/Dialogs.h"

#include "platform/Failure.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>

namespace platform::qt {

namespace {
QString ToQ(const std::string& text) { return QString::fromStdString(text); }
} // namespace

int QtMessageBox::Show(const std::string& prompt, const std::string& title, Buttons buttons)
{
    QMessageBox box(parent_);
    box.setWindowTitle(ToQ(title));
    box.setText(ToQ(prompt));
    if (buttons == Buttons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok ? Ok : Cancel;
}

std::string QtInputBox::Ask(const std::string& prompt, const std::string& title)
{
    QInputDialog dialog(parent_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(ToQ(title));
    dialog.setLabelText(ToQ(prompt));
    dialog.setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().toStdString();
}

std::string QtLocale::DecimalSeparator() const
{
    return QLocale::system().decimalPoint().toStdString();
}

std::string QtLocale::GroupSeparator() const
{
    return QLocale::system().groupSeparator().toStdString();
}

QString QtCommonDialog::QtFilter(const std::string& filter)
{
    const QStringList parts = ToQ(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        // Qt reads the patterns from the trailing parentheses of the description, and
        // takes blanks, not semicolons, between them.
        if (description.endsWith(u')')) {
            const qsizetype open = description.lastIndexOf(u'(');
            if (open >= 0)
                description.truncate(open);
            description = description.trimmed();
        }
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

void QtCommonDialog::ShowOpen()
{
    const QString path = QFileDialog::getOpenFileName(parent_, ToQ(title_), ToQ(fileName_), QtFilter(filter_));
    if (path.isEmpty())
        throw Failure("cancelled");
    fileName_ = path.toStdString();
}

void QtCommonDialog::ShowSave()
{
    const QString path = QFileDialog::getSaveFileName(parent_, ToQ(title_), ToQ(fileName_), QtFilter(filter_));
    if (path.isEmpty())
        throw Failure("cancelled");
    fileName_ = path.toStdString();
}

void QtCommonDialog::ShowColor()
{
    const QColor initial(RedOf(colour_), GreenOf(colour_), BlueOf(colour_));
    const QColor chosen = QColorDialog::getColor(initial, parent_, ToQ(title_));
    if (!chosen.isValid())
        throw Failure("cancelled");
    colour_ = Rgb(chosen.red(), chosen.green(), chosen.blue());
}

} // namespace platform::qt
