#pragma once
// One frame of the toolbar's animated logo, Image1(index): a protractor whose arm turns
// and a caliper whose jaw opens, both on a ruler, one step further in each of the nine
// frames. Drawn from vectors, stretched to the widget, whenever it is painted.

#include <QWidget>

class QPainter;

namespace shell {

constexpr int LogoFrameCount = 9;
// The design box of every frame, the size of the pictures the layout was made for.
constexpr int LogoDesignWidth = 200;
constexpr int LogoDesignHeight = 133;

// Paints frame `index` (0 to 8) into the design box.
void PaintLogoFrame(QPainter& p, int index);

class LogoFrame final : public QWidget {
public:
    LogoFrame(int index, QWidget* parent);
    int Index() const { return index_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
};

} // namespace shell
