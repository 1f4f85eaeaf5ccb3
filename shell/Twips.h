#pragma once
// Window layout is designed in twips, 15 to a pixel. Qt's logical pixels already carry
// the screen's device pixel ratio, so only the conversion to whole pixels is ours: each
// edge is rounded on its own, so that controls designed edge to edge stay edge to edge.

#include <QRect>

#include <cmath>

namespace shell {

constexpr double TwipsPerPixel = 15.0;

inline int TwipsToPixels(int twips) { return int(std::lround(twips / TwipsPerPixel)); }

inline QRect TwipsRect(int left, int top, int width, int height)
{
    const int x = TwipsToPixels(left), y = TwipsToPixels(top);
    return {x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y};
}

} // namespace shell
