#pragma once
// The toolbar's 32 x 32 icons, drawn at start-up so that the tree carries no binaries.

#include <QIcon>

namespace shell {

enum class ToolIcon { ConstructionLine, Angle, Scale, Distance, RunningLength, Area, HydraulicRadius, Colour };

QIcon MakeToolIcon(ToolIcon which);

} // namespace shell
