#pragma once
// The loupe: the surface around the pointer magnified 8 times in a small window of its
// own over the main window, so that a point can be put on the exact pixel. It reads the
// surface as it is (the band included) and marks with a crosshair the pixel a press at
// the pointer would take. It sits beside the pointer, never under it, and inside the
// window. A move only notes where the pointer is; the loupe follows once a frame, so a
// band move with the loupe costs almost what it costs without.

#include <QBasicTimer>
#include <QImage>
#include <QPointF>
#include <QWidget>

namespace platform::qt {

class DrawingSurfaceWidget;

class Loupe final : public QWidget {
public:
    static constexpr int kMagnification = 8;
    static constexpr int kPixelsAcross = 21; // odd: the pixel under the pointer in the middle
    static constexpr int kSide = kPixelsAcross * kMagnification;
    static constexpr int kGap = 24; // from the pointer to the loupe's nearest edge

    // window: the main window, within which the loupe stays.
    Loupe(const DrawingSurfaceWidget& surface, QWidget* window);

    // The pointer is at (x, y) on the surface, in surface pixels: the loupe follows.
    void Follow(float x, float y);
    // No tool waits, a pan is under way or the pointer left the picture.
    void Away();
    // The surface pixel the loupe centres on.
    QPoint Centre() const { return centre_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Place();

    const DrawingSurfaceWidget& surface_;
    QImage pixels_;    // the surface's pixels around the centre, reused from frame to frame
    QImage magnified_; // the loupe's frame: the same pixels magnified, the border, the crosshair
    QPoint centre_;
    QPointF pointer_;
    bool following_ = false, moved_ = false;
    QBasicTimer frame_;
};

} // namespace platform::qt
