#pragma once
// The toolbar's icons and the windows' icons, drawn from vectors (see VectorIcon.h) so
// that the tree carries no binaries and every scale stays sharp.

#include <QIcon>

class QPainter;

namespace shell {

enum class ToolIcon { ConstructionLine, Angle, Scale, Distance, RunningLength, Area, HydraulicRadius, Colour };

// A 32 x 32 design.
QIcon MakeToolIcon(ToolIcon which);

// The program's own icon, a 64 x 64 design: the main window's, and the one installed
// for the desktop, which is drawn by the same function.
QIcon MakeProgramIcon();
void PaintProgramIcon(QPainter& p);
constexpr int ProgramIconDesignSize = 64;

// The About window's, a 64 x 64 design.
QIcon MakeAboutIcon();

} // namespace shell
