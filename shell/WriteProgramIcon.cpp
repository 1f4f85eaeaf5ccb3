// Writes the program's icon as an SVG file for the desktop's icon theme, drawn by the
// same code that draws the main window's icon, so the two cannot drift apart.
// Usage: tessamark-write-icon <file.svg> [<file.png> <pixels>]
// The PNG, drawn directly at the given size, is what the icon should look like when
// another program renders the SVG.

#include "shell/ToolIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <file.svg> [<file.png> <pixels>]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen"); // runs in the build, where there may be no display
    QApplication app(argc, argv);            // the icon engine asks the style for its disabled look
    QSvgGenerator svg;
    svg.setFileName(QString::fromLocal8Bit(argv[1]));
    svg.setSize(QSize(shell::ProgramIconDesignSize, shell::ProgramIconDesignSize));
    svg.setViewBox(QRect(0, 0, shell::ProgramIconDesignSize, shell::ProgramIconDesignSize));
    svg.setTitle(QStringLiteral("Tessamark"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    shell::PaintProgramIcon(painter);
    if (!painter.end())
        return 1;
    if (argc == 4) {
        const int pixels = std::atoi(argv[3]);
        const QPixmap drawn = shell::MakeProgramIcon().pixmap(QSize(pixels, pixels), 1.0);
        if (pixels <= 0 || !drawn.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
