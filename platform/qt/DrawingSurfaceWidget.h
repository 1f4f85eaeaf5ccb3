#pragma once
// The drawing surface over Qt: a persistent bitmap in tiles that every line goes into,
// painted to the screen one dirty rectangle at a time and only where it is exposed.
// Invert mode flips every colour bit of each pixel the line covers, once, so a line
// drawn twice restores every pixel.

#include "platform/DrawingSurface.h"
#include "platform/qt/TiledBitmap.h"

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

#include <functional>

class QMimeData;

namespace platform::qt {

class DrawingSurfaceWidget : public QWidget, public platform::DrawingSurface {
    Q_OBJECT
public:
    explicit DrawingSurfaceWidget(QWidget* parent = nullptr);

    // The persistent bitmap as one image, for the tests: it costs a whole bitmap, and
    // the surface draws into that image until the next clear, paint or resize.
    const QImage& Bitmap() const;
    // The persistent bitmap as it is kept; a snapshot of it is a cheap copy.
    const TiledBitmap& Pixels() const { return bitmap_; }

    void Clear() override;
    void PaintPicture(const Picture& picture) override;
    void PaintPicture(const Picture& picture, int width, int height) override;
    PicturePtr Image() const override;

    void SetDrawMode(DrawMode mode) override { mode_ = mode; }
    DrawMode GetDrawMode() const override { return mode_; }
    void SetDrawWidth(int pixels) override;
    int DrawWidth() const override { return width_; }
    void Line(int x1, int y1, int x2, int y2, Colour colour) override;
    // A copy of the tiled bitmap: it shares every tile until one is drawn on.
    std::shared_ptr<const SurfaceCheckpoint> Checkpoint() const override;
    void Restore(const SurfaceCheckpoint& checkpoint) override;

    void SetPointer(PointerShape shape) override;
    PointerShape Pointer() const override { return pointer_; }

    float Left() const override { return left_; }
    float Top() const override { return top_; }
    float Width() const override { return surfaceWidth_; }
    float Height() const override { return surfaceHeight_; }
    void Move(float left, float top) override;
    void Move(float left, float top, float width, float height) override;
    void SetVisible(bool visible) override { setVisible(visible); }
    bool IsVisible() const override { return !isHidden(); }

    // Turns what another program drops on the surface into a picture (Failure when it
    // holds none). The surface accepts drops once it has one, always as copies, and
    // refuses a drag whose data cannot be a picture while it passes over.
    void SetDropReader(std::function<PicturePtr(const QMimeData&)> reader);

signals:
    // Button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; surface pixels.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int buttons, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    // A drop from another program, read while it lasted: the picture, or none and the
    // reason the reader gave. The program decides what becomes of it, after the other
    // program has been let go.
    void PictureDropped(const platform::PicturePtr& picture, const QString& failure);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ResizeBitmap(int width, int height);
    // Lines ask for their repaint through a frame clock rather than QWidget::update():
    // update() allocates for every request, and the band's move path must not. The
    // clock runs while lines keep coming and stops at the first quiet frame.
    void RequestRepaint(const QRect& area);
    // The part of a zoomed drawn picture that the first paint shows, drawn with the zoom.
    QRect FirstShown(QSize target) const;
    // Parts a paint showed stand-ins for are drawn once the paint is over, on workers,
    // and painted again when they are there.
    void AwaitParts(const QRect& area);
    void DrawAwaited();
    void PartsDrawn(const QRect& area);

    mutable TiledBitmap bitmap_;
    QImage exposed_; // what a paint event shows, reused from paint to paint
    DrawMode mode_ = DrawMode::Copy;
    int width_ = 1;
    PointerShape pointer_ = PointerShape::Default;
    float left_ = 0, top_ = 0, surfaceWidth_ = 0, surfaceHeight_ = 0;
    QRect dirty_;
    QRect awaited_;    // shown as stand-ins, not asked for yet
    QRect drawing_;    // asked for, not drawn yet
    int drawings_ = 0; // drawings under way
    bool awaitScheduled_ = false;
    QBasicTimer frame_;
    std::function<PicturePtr(const QMimeData&)> dropReader_;
};

} // namespace platform::qt
