#pragma once
// Where each image of a PDF lands on its page, in points from the page's top-left corner:
// the transformation in force at each image, from the page's content streams.

#include <QByteArray>

#include <vector>

namespace fixtures {

struct Placed {
    double left, top, width, height;
};

std::vector<Placed> PlacedImages(const QByteArray& pdf);

} // namespace fixtures
