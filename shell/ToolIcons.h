#pragma once
// The toolbar's 32 x 32 icons, drawn at start-up so that the tree carries no binaries.

#include <QIcon>

namespace shell {

enum class ToolIcon { ConstructionLine, Angle, Scale, Distance, RunningLength, Area, HydraulicRadius, Colour };

// Draws every icon once per process. Needs no window system and is safe from any thread;
// a caller that comes while another thread is drawing waits for it.
void PrepareToolIcons();

QIcon MakeToolIcon(ToolIcon which);

} // namespace shell
