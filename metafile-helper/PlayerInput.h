#pragma once
// The metafile bytes as the parsing libraries must see them to draw what Windows draws.
// Standard C++ only.

#include "platform/formats/MetafileFormat.h"

#include <cstdint>
#include <span>
#include <vector>

namespace metafile {

// libwmf's player keeps a fixed mapping per map mode and a viewport of its own, so the
// picture it draws depends on the order of SETMAPMODE and the window records. Windows
// plays a metafile into a frame already set up as anisotropic, window to viewport, where
// only the window the records set matters. The copy starts in that state (window = the
// frame, then the file's own window records), every map mode reads as anisotropic and the
// viewport records are left out, so the player's device space is always the current
// window stretched onto WmfDeviceUnits x WmfDeviceUnits.
inline constexpr double WmfDeviceUnits = 1024.0;
std::vector<std::uint8_t> WmfForPlayer(std::span<const std::uint8_t> bytes, const WmfFrame& frame);

// libemf2svg draws every pen of EMR_CREATEPEN one pixel wide, as only a cosmetic pen is.
// A LOGPEN's width is in logical units and scales with the drawing unless it is 0; and a
// pen wider than 1 is solid whatever dash style it names. The records are marked
// geometric (and solid when wide) in place.
void WidenCreatedPens(std::span<std::uint8_t> emf);

} // namespace metafile
