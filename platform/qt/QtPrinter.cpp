#include "platform/qt/QtPrinter.h"

#include "platform/Failure.h"
#include "platform/qt/Background.h"
#include "platform/qt/FileNames.h"
#include "platform/qt/PrintService.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/SurfacePicture.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace platform::qt {

namespace {

// Every step that talks to the print service, run on a worker thread: a service that
// does not answer would otherwise hold the window for as long as it keeps the
// connection open.
std::unique_ptr<QPrinter> OpenPrinter(const QString& pdfPath, int serviceLimitMs)
{
    if (!pdfPath.isEmpty()) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
        return printer;
    }
    switch (ProbePrintService(serviceLimitMs)) {
    case PrintServiceState::NotRunning: throw Failure("the print service is not running");
    case PrintServiceState::NoAnswer: throw Failure("the print service does not answer");
    case PrintServiceState::Answers: break;
    }
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull())
        throw Failure("no printer is set up on this computer");
    return std::make_unique<QPrinter>(target, QPrinter::HighResolution);
}

void PrintPage(const QString& pdfPath, int serviceLimitMs, const QString& name,
               const std::vector<QtPrinter::Placed>& page)
{
    const std::unique_ptr<QPrinter> printer = OpenPrinter(pdfPath, serviceLimitMs);
    printer->setDocName(name);
    // Positions count from the corner of the paper, not of its printable area.
    printer->setFullPage(true);
    QPainter painter;
    if (!printer->isValid() || !painter.begin(printer.get()))
        throw Failure("the printer cannot be started");
    const double dotsPerInch = printer->resolution();
    for (const QtPrinter::Placed& placed : page) {
        const QRect target(int(std::lround(placed.xTwips / 1440.0 * dotsPerInch)),
                           int(std::lround(placed.yTwips / 1440.0 * dotsPerInch)),
                           int(std::lround(placed.width / 96.0 * dotsPerInch)),
                           int(std::lround(placed.height / 96.0 * dotsPerInch)));
        placed.picture->Draw(painter, target);
    }
    if (!painter.end())
        throw Failure("the printer failed");
}

} // namespace

QtPrinter::QtPrinter(QString pdfPath, int serviceLimitMs)
    : pdfPath_(std::move(pdfPath)), serviceLimitMs_(serviceLimitMs), documentName_(QStringLiteral("Tessamark"))
{
}

// A document never ended is dropped, not printed half-made: nothing reached the printer.
QtPrinter::~QtPrinter() = default;

void QtPrinter::SetDocumentName(const std::string& name) { documentName_ = DisplayFileName(name); }

void QtPrinter::PaintPicture(const Picture& picture, double xTwips, double yTwips)
{
    const QtPicture& source = AsQtPicture(picture);
    if (picture.Width() <= 0 || picture.Height() <= 0)
        throw Failure("no picture to print");
    // Held, not drawn, until the page renders: a snapshot of the surface shares its
    // pieces and is drawn a band at a time; any other picture is made pixels once here.
    std::shared_ptr<const QtPicture> held;
    if (const auto* surface = dynamic_cast<const SurfacePicture*>(&source))
        held = std::make_shared<SurfacePicture>(*surface);
    else
        held = std::make_shared<BitmapPicture>(source.ToImage());
    page_.push_back({std::move(held), xTwips, yTwips, picture.Width(), picture.Height()});
}

void QtPrinter::EndDoc()
{
    if (page_.empty())
        throw Failure("nothing has been printed");
    std::vector<Placed> page = std::move(page_);
    page_.clear();
    const auto sent = StartInBackground<bool>(
        [pdfPath = pdfPath_, limit = serviceLimitMs_, name = documentName_, page = std::move(page)] {
            PrintPage(pdfPath, limit, name, page);
            return true;
        });
    AwaitResponsively(sent);
}

} // namespace platform::qt
