// The metafile helper's decoders, run in-process on what passes the helper's own header
// check, drawn small so that each input costs milliseconds: the bottom-right quarter of
// the drawing at up to 192 x 192, as the program draws the pieces of a zoomed metafile.
// Built twice: for WMF (TESSAMARK_FUZZ_WMF) and for EMF.

#include "Renderers.h"
#include "platform/formats/MetafileFormat.h"

#include <algorithm>
#include <cstdio>

namespace {

std::FILE* Sink()
{
    static std::FILE* sink = std::fopen("/dev/null", "wb");
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const auto header = metafile::ReadHeader(bytes);
#if defined(TESSAMARK_FUZZ_WMF)
    const auto format = metafile::Format::Wmf;
#else
    const auto format = metafile::Format::Emf;
#endif
    if (!header || header->format != format)
        return 0;
    const int width = std::min(header->width, 192), height = std::min(header->height, 192);
    const metafile::Area area{width / 2, height / 2, width - width / 2, height - height / 2};
#if defined(TESSAMARK_FUZZ_WMF)
    (void)metafile::RenderWmf(bytes, width, height, area, Sink());
#else
    (void)metafile::RenderEmf(bytes, width, height, area, Sink());
#endif
    return 0;
}
