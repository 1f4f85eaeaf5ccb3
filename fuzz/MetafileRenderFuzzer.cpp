// The metafile helper's decoders, run in-process on what passes the helper's own header
// check, drawn small so that each input costs milliseconds. Built twice: for WMF
// (TESSAMARK_FUZZ_WMF) and for EMF.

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
    const int width = std::min(header->width, 96), height = std::min(header->height, 96);
#if defined(TESSAMARK_FUZZ_WMF)
    (void)metafile::RenderWmf(bytes, width, height, Sink());
#else
    (void)metafile::RenderEmf(bytes, width, height, Sink());
#endif
    return 0;
}
