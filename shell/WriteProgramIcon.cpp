// Writes the program's icon as an SVG file for the desktop's icon theme, drawn by the
// same code that draws the main window's icon, so the two cannot drift apart.
// Usage: tessamark-write-icon <file.svg>

#include "shell/ToolIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.svg>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen"); // runs in the build, where there may be no display
    QGuiApplication app(argc, argv);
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
    return painter.end() ? 0 : 1;
}
