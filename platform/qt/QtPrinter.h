#pragma once
// The default printer through Qt PrintSupport. The pictures placed are held until EndDoc,
// which does the rest on a worker thread while the window goes on painting: it asks the
// print service whether it answers, looks the default printer up, renders the page (a
// large picture takes seconds to compress into the print file) and sends it. Positions
// are in twips from the paper's top-left corner; pictures print at their physical size,
// 96 pixels to the inch.

#include "platform/Services.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform::qt {

class QtPicture;

class QtPrinter final : public platform::Printer {
public:
    // pdfPath empty: the system's default printer; otherwise a PDF file, through the
    // same drawing path (what the tests print to). serviceLimitMs: how long the print
    // service may take to answer before the print fails.
    explicit QtPrinter(QString pdfPath = {}, int serviceLimitMs = 5000);
    ~QtPrinter() override;

    void SetDocumentName(const std::string& name) override;
    void PaintPicture(const Picture& picture, double xTwips, double yTwips) override;
    void EndDoc() override;

    struct Placed {
        std::shared_ptr<const QtPicture> picture;
        double xTwips, yTwips;
        int width, height; // pixels
    };

private:
    QString pdfPath_;
    int serviceLimitMs_;
    QString documentName_;
    std::vector<Placed> page_;
};

} // namespace platform::qt
