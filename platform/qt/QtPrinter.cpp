#include "platform/qt/QtPrinter.h"

#include "platform/Failure.h"
#include "platform/qt/Background.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/SurfacePicture.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace platform::qt {

QtPrinter::QtPrinter(QString pdfPath) : pdfPath_(std::move(pdfPath)) {}

QtPrinter::~QtPrinter() { Abandon(); }

void QtPrinter::Abandon()
{
    // A document never ended is abandoned, not printed half-made.
    if (painter_ && painter_->isActive()) {
        printer_->abort();
        painter_->end();
    }
    painter_.reset();
    printer_.reset();
    page_.clear();
}

void QtPrinter::Begin()
{
    if (pdfPath_.isEmpty()) {
        const QPrinterInfo target = QPrinterInfo::defaultPrinter();
        if (target.isNull())
            throw Failure("no printer is set up on this computer");
        printer_ = std::make_unique<QPrinter>(target, QPrinter::HighResolution);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath_);
    }
    // Positions count from the corner of the paper, not of its printable area.
    printer_->setFullPage(true);
    painter_ = std::make_unique<QPainter>();
    if (!printer_->isValid() || !painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        throw Failure("the printer cannot be started");
    }
}

void QtPrinter::PaintPicture(const Picture& picture, double xTwips, double yTwips)
{
    const QtPicture& source = AsQtPicture(picture);
    if (picture.Width() <= 0 || picture.Height() <= 0)
        throw Failure("no picture to print");
    if (!painter_)
        Begin();
    const double dotsPerInch = printer_->resolution();
    const QRect target(int(std::lround(xTwips / 1440.0 * dotsPerInch)), int(std::lround(yTwips / 1440.0 * dotsPerInch)),
                       int(std::lround(picture.Width() / 96.0 * dotsPerInch)),
                       int(std::lround(picture.Height() / 96.0 * dotsPerInch)));
    // Held, not drawn, until the page renders: a snapshot of the surface shares its
    // pieces and is drawn a band at a time; any other picture is made pixels once here.
    std::shared_ptr<const QtPicture> held;
    if (const auto* surface = dynamic_cast<const SurfacePicture*>(&source))
        held = std::make_shared<SurfacePicture>(*surface);
    else
        held = std::make_shared<BitmapPicture>(source.ToImage());
    page_.push_back({std::move(held), target});
}

void QtPrinter::EndDoc()
{
    if (!painter_)
        throw Failure("nothing has been printed");
    QPainter* painter = painter_.get();
    std::vector<Placed> page = std::move(page_);
    page_.clear();
    const auto sent = StartInBackground<bool>([painter, page = std::move(page)] {
        for (const Placed& placed : page)
            placed.picture->Draw(*painter, placed.target);
        return painter->end();
    });
    const bool ok = AwaitResponsively(sent);
    painter_.reset();
    printer_.reset();
    if (!ok)
        throw Failure("the printer failed");
}

} // namespace platform::qt
