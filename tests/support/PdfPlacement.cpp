/*
 * Finds where each image is drawn by scanning the PDF's non-image streams, inflating any that are
 * Flate-encoded, and replaying their q, Q and cm operators to track the current transformation
 * matrix. Each Do records the unit square under that matrix, with y flipped from PDF's bottom-up
 * axis using the top edge of the first MediaBox.
 */
#include "PdfPlacement.h"

#include <QList>

#include <array>
#include <cmath>
#include <zlib.h>

namespace fixtures {

std::vector<Placed> PlacedImages(const QByteArray& pdf)
{
    std::vector<Placed> placed;
    double pageHeight = 0;
    if (const qsizetype box = pdf.indexOf("/MediaBox"); box >= 0) {
        const QList<QByteArray> numbers =
            pdf.mid(box, pdf.indexOf(']', box) - box).replace('[', ' ').simplified().split(' ');
        // For "/MediaBox [0 0 612 792]" the split gives /MediaBox, 0, 0, 612, 792, so index 4 is
        // the top edge, 792; with no MediaBox the height stays 0.
        pageHeight = numbers.value(4).toDouble();
    }
    for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 6)) {
        // The search also lands on the tail of each endstream keyword, which is skipped here.
        if (pdf.mid(at - 3, 3) == "end")
            continue;
        const qsizetype dictionary = pdf.lastIndexOf("<<", at);
        const bool deflated = pdf.mid(dictionary, at - dictionary).contains("FlateDecode");
        const bool image = pdf.mid(dictionary, at - dictionary).contains("/Image");
        qsizetype begin = at + 6;
        while (begin < pdf.size() && (pdf[begin] == '\r' || pdf[begin] == '\n'))
            ++begin;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (image || end < 0)
            continue;
        QByteArray content = pdf.mid(begin, end - begin);
        if (deflated) {
            // Output past 1 MiB makes uncompress fail, and that stream is then skipped.
            std::vector<Bytef> out(1 << 20);
            uLongf size = out.size();
            if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(content.constData()),
                           uLong(content.size()))
                != Z_OK)
                continue;
            content = QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(size));
        }
        using Matrix = std::array<double, 6>;
        Matrix ctm{1, 0, 0, 1, 0, 0};
        std::vector<Matrix> saved;
        std::vector<double> operands;
        for (const QByteArray& token : content.simplified().split(' ')) {
            bool number = false;
            const double value = token.toDouble(&number);
            if (number) {
                operands.push_back(value);
                continue;
            }
            if (token == "q") {
                saved.push_back(ctm);
            } else if (token == "Q" && !saved.empty()) {
                ctm = saved.back();
                saved.pop_back();
            } else if (token == "cm" && operands.size() >= 6) {
                const double* m = &operands[operands.size() - 6];
                // Prepends the operand matrix to the current one: from identity, "100 0 0 50 10 20
                // cm" gives a 100 by 50 box at 10, 20, and Do records left 10, width 100, height
                // 50, top 792 minus 70, which is 722.
                ctm = Matrix{m[0] * ctm[0] + m[1] * ctm[2],          m[0] * ctm[1] + m[1] * ctm[3],
                             m[2] * ctm[0] + m[3] * ctm[2],          m[2] * ctm[1] + m[3] * ctm[3],
                             m[4] * ctm[0] + m[5] * ctm[2] + ctm[4], m[4] * ctm[1] + m[5] * ctm[3] + ctm[5]};
            } else if (token == "Do") {
                // The image fills the unit square.
                const double x0 = ctm[4], y0 = ctm[5], x1 = ctm[0] + ctm[2] + ctm[4], y1 = ctm[1] + ctm[3] + ctm[5];
                placed.push_back(
                    {std::min(x0, x1), pageHeight - std::max(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)});
            }
            // A name is itself an operand, so it keeps the numbers before it; any other token
            // discards them.
            if (!token.startsWith('/'))
                operands.clear();
        }
    }
    return placed;
}

} // namespace fixtures
