#pragma once
// The default printer through Qt PrintSupport. The page is begun by the first picture
// placed and sent by EndDoc. Positions are in twips from the paper's top-left corner;
// pictures print at their physical size, 96 pixels to the inch. Rendering the page (a
// large picture takes seconds to compress into the print file) runs on a worker thread
// while the window goes on painting.

#include "platform/Services.h"

#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace platform::qt {

class QtPicture;

class QtPrinter final : public platform::Printer {
public:
    // pdfPath empty: the system's default printer; otherwise a PDF file, through the
    // same drawing path (what the tests print to).
    explicit QtPrinter(QString pdfPath = {});
    ~QtPrinter() override;

    void PaintPicture(const Picture& picture, double xTwips, double yTwips) override;
    void EndDoc() override;

private:
    void Begin();
    void Abandon();

    struct Placed {
        std::shared_ptr<const QtPicture> picture;
        QRect target; // printer dots
    };

    QString pdfPath_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::vector<Placed> page_;
};

} // namespace platform::qt
