#include "shell/AboutFrame.h"

#include "shell/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

namespace shell {

namespace {

struct Look {
    double points;
    bool italic;
    QColor colour;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool sizedToText = false;
};

// Its size follows its text once it is polished, just before it is first shown: font
// metrics asked for earlier would set up the font database on the start-up thread while
// the start-up's prefetch thread is loading the font configuration.
class FrameLabel final : public QLabel {
public:
    FrameLabel(QFrame* frame, const char* name, const QString& text, QRect twips, const Look& look)
        : QLabel(text, frame), sizedToText_(look.sizedToText)
    {
        setObjectName(QString::fromLatin1(name));
        setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(look.points);
        font.setBold(true);
        font.setItalic(look.italic);
        setFont(font);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, look.colour);
        setPalette(palette);
        // Text stands at the top of its label, so a label grown to hold the font's full
        // height keeps its text where it was designed.
        setAlignment(look.alignment | Qt::AlignTop);
    }

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QLabel::event(event);
        if (event->type() == QEvent::Polish) {
            if (sizedToText_) // keeps its left and top, as a label that sizes itself does
                resize(sizeHint());
            else if (height() < fontMetrics().height())
                resize(width(), fontMetrics().height());
        }
        return handled;
    }

private:
    bool sizedToText_;
};

} // namespace

QFrame* MakeAboutFrame(QWidget* window)
{
    auto* frame = new QFrame(window);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(TwipsRect(90, 0, 4428, 3012));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken); // an etched line, as a frame without caption

    const QColor purple(128, 0, 128);
    new FrameLabel(frame, "lblContact1", QStringLiteral("Tessamark project"), {200, 200, 2640, 375},
                   {13.5, true, Qt::black});
    new FrameLabel(frame, "lblContact2", QStringLiteral("Licence: GPL-2.0-or-later"), {195, 585, 4215, 255},
                   {9, false, Qt::black});
    new FrameLabel(frame, "lblContact3", QStringLiteral("Report problems to the Tessamark issue tracker"),
                   {195, 840, 4215, 255}, {9, false, Qt::black});
    new FrameLabel(frame, "Label2", QStringLiteral("Tessamark"), {120, 1560, 4212, 612},
                   {28.5, true, QColor(0, 0, 128), Qt::AlignHCenter});
    new FrameLabel(frame, "lblPlatform", QStringLiteral("Windows 95-Vista"), {2220, 2310, 2040, 285},
                   {12, false, purple, Qt::AlignRight, true});
    new FrameLabel(frame, "lblVersion", QStringLiteral("Version 2.1"), {3132, 2640, 1020, 216},
                   {9.75, true, purple, Qt::AlignRight, true});
    return frame;
}

} // namespace shell
