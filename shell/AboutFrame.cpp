#include "shell/AboutFrame.h"

#include "shell/Twips.h"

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

QLabel* FrameLabel(QFrame* frame, const char* name, const QString& text, QRect twips, const Look& look)
{
    auto* label = new QLabel(text, frame);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(look.points);
    font.setBold(true);
    font.setItalic(look.italic);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, look.colour);
    label->setPalette(palette);
    // Text stands at the top of its label, so a label grown to hold the font's full
    // height keeps its text where it was designed.
    label->setAlignment(look.alignment | Qt::AlignTop);
    if (look.sizedToText) // keeps its left and top, as a label that sizes itself does
        label->resize(label->sizeHint());
    else if (label->height() < label->fontMetrics().height())
        label->resize(label->width(), label->fontMetrics().height());
    return label;
}

} // namespace

QFrame* MakeAboutFrame(QWidget* window)
{
    auto* frame = new QFrame(window);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(TwipsRect(90, 0, 4428, 3012));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken); // an etched line, as a frame without caption

    const QColor purple(128, 0, 128);
    FrameLabel(frame, "lblContact1", QStringLiteral("Tessamark project"), {200, 200, 2640, 375},
               {13.5, true, Qt::black});
    FrameLabel(frame, "lblContact2", QStringLiteral("Licence: GPL-2.0-or-later"), {195, 585, 4215, 255},
               {9, false, Qt::black});
    FrameLabel(frame, "lblContact3", QStringLiteral("Report problems to the Tessamark issue tracker"),
               {195, 840, 4215, 255}, {9, false, Qt::black});
    FrameLabel(frame, "Label2", QStringLiteral("Tessamark"), {120, 1560, 4212, 612},
               {28.5, true, QColor(0, 0, 128), Qt::AlignHCenter});
    FrameLabel(frame, "lblPlatform", QStringLiteral("Windows 95-Vista"), {2220, 2310, 2040, 285},
               {12, false, purple, Qt::AlignRight, true});
    FrameLabel(frame, "lblVersion", QStringLiteral("Version 2.1"), {3132, 2640, 1020, 216},
               {9.75, true, purple, Qt::AlignRight, true});
    return frame;
}

} // namespace shell
