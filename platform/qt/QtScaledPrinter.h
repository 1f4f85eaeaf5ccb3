#pragma once
// Printing a page the program lays out, through Qt PrintSupport: Qt's print dialog for
// the printer, copies and paper, a small dialog for the scale ("Fit to page" or 1:N),
// and the page drawn with the picture at the size asked for, in millimetres.

#include "platform/Services.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace platform::qt {

class QtScaledPrinter final : public platform::ScaledPrinter {
public:
    // pdfPath empty: the printer the user chooses in the print dialog; otherwise a PDF
    // file on A4, and no print dialog (what the tests print to).
    explicit QtScaledPrinter(QWidget* parent, QString pdfPath = {});
    ~QtScaledPrinter() override;

    bool ChoosePrinter() override;
    std::optional<int> ChoosePrintScale(bool offerRatio, int proposed) override;
    Area PrintableArea() const override;
    void PrintPage(const Picture& picture, const Area& placed, const std::string& footer) override;

private:
    QWidget* parent_;
    QString pdfPath_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace platform::qt
