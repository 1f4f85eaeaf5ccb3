/*
 * A scaled print runs in steps that share one QPrinter: ChoosePrinter makes it, either as an A4
 * PDF with 10 mm margins or as the print dialog sets it, and ChoosePrintScale asks for fit or 1:N.
 * PrintableArea and PrintPage then read its page layout in millimetres. PrintPage draws the
 * picture clipped to the printable area, writes the footer in the bottom left corner, and then
 * drops the printer, so each page needs ChoosePrinter again.
 */
#include "platform/qt/QtScaledPrinter.h"

#include "platform/Failure.h"
#include "platform/qt/QtPicture.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace platform::qt {

namespace {

// Turns the printer's dots per inch into dots per millimetre in PrintPage.
constexpr double kMillimetresPerInch = 25.4;

} // namespace

QtScaledPrinter::QtScaledPrinter(QWidget* parent, QString pdfPath) : parent_(parent), pdfPath_(std::move(pdfPath)) {}

QtScaledPrinter::~QtScaledPrinter() = default;

bool QtScaledPrinter::ChoosePrinter()
{
    // A fresh printer each call; a cancelled dialog still leaves it in printer_.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!pdfPath_.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath_);
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        return true;
    }
    QPrintDialog dialog(printer_.get(), parent_);
    dialog.setWindowTitle(QStringLiteral("Print to Scale"));
    return dialog.exec() == QDialog::Accepted;
}

std::optional<int> QtScaledPrinter::ChoosePrintScale(bool offerRatio, int proposed)
{
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("PrintScaleDialog"));
    dialog.setWindowTitle(QStringLiteral("Print to Scale"));
    auto* fit = new QRadioButton(QStringLiteral("Fit to page"), &dialog);
    fit->setObjectName(QStringLiteral("optFitToPage"));
    auto* ratio = new QRadioButton(QStringLiteral("1:N"), &dialog);
    ratio->setObjectName(QStringLiteral("optRatio"));
    auto* n = new QSpinBox(&dialog);
    n->setObjectName(QStringLiteral("spnRatio"));
    // A proposal below 1, such as 0, shows as 1:1.
    n->setRange(1, 100000000);
    n->setPrefix(QStringLiteral("1:"));
    n->setValue(std::max(1, proposed));
    ratio->setEnabled(offerRatio);
    n->setEnabled(offerRatio);
    (offerRatio ? ratio : fit)->setChecked(true);
    // The spin box is enabled only while the ratio button is checked.
    QObject::connect(ratio, &QRadioButton::toggled, n, &QWidget::setEnabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fit);
    auto* row = new QHBoxLayout;
    row->addWidget(ratio);
    row->addWidget(n, 1);
    layout->addLayout(row);
    if (!offerRatio)
        layout->addWidget(new QLabel(QStringLiteral("1:N needs a scale in a unit of length"), &dialog));
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // 0 means fit to page and a positive N means 1:N; nullopt means the dialog was cancelled.
    return ratio->isChecked() ? n->value() : 0;
}

ScaledPrinter::Area QtScaledPrinter::PrintableArea() const
{
    // Before ChoosePrinter, or after a page was printed, the area is empty.
    if (!printer_)
        return {};
    // The paper less its margins, counted from the paper's corner: A4 with 10 mm margins gives 10,
    // 10, 190, 277.
    const QRectF paint = printer_->pageLayout().paintRect(QPageLayout::Millimeter);
    return {paint.left(), paint.top(), paint.width(), paint.height()};
}

void QtScaledPrinter::PrintPage(const Picture& picture, const Area& placed, const std::string& footer)
{
    const QtPicture& source = AsQtPicture(picture);
    if (!printer_)
        throw Failure("no printer was chosen");
    if (picture.Width() <= 0 || picture.Height() <= 0)
        throw Failure("no picture to print");
    QPainter painter;
    if (!printer_->isValid() || !painter.begin(printer_.get())) {
        // Without a printer the next page needs ChoosePrinter first.
        printer_.reset();
        throw Failure("the printer cannot be started");
    }
    // The painter's origin is the printable area's corner; the rectangle counts from the
    // paper's.
    const double dots = printer_->resolution() / kMillimetresPerInch;
    const QRectF paint = printer_->pageLayout().paintRect(QPageLayout::Millimeter);
    // At 1200 dots per inch a millimetre is about 47.24 dots, so 10 mm rounds to 472.
    const auto toDots = [dots](double mm) { return int(std::lround(mm * dots)); };
    const QRect printable(0, 0, toDots(paint.width()), toDots(paint.height()));
    // Save and restore keep the clip from lasting beyond the picture.
    painter.save();
    painter.setClipRect(printable);
    // The placed area counts from the paper's corner, so the margin is subtracted: a left of 25 mm
    // with a 10 mm margin draws 15 mm from the origin.
    source.Draw(painter, QRect(toDots(placed.left - paint.left()), toDots(placed.top - paint.top()),
                               toDots(placed.width), toDots(placed.height)));
    painter.restore();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    // Letters as they are, no ligatures: the name copied from the page is the file's name.
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Drawn after the picture, so it lies over the picture wherever the two overlap.
    painter.drawText(printable, Qt::AlignLeft | Qt::AlignBottom, QString::fromStdString(footer));
    const bool ended = painter.end();
    // The printer is dropped whether or not ending worked, which empties PrintableArea until the
    // next ChoosePrinter.
    printer_.reset();
    if (!ended)
        throw Failure("the printer failed");
}

} // namespace platform::qt
