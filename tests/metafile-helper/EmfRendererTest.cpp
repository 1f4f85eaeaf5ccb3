// The EMF renderer in the process that draws: libemf2svg, then librsvg, with whatever else
// the process already holds.

#include "metafile-helper/Renderers.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::uint8_t> Fixture(const char* name)
{
    std::ifstream in(std::string(TESSAMARK_TEST_FIXTURES) + "/fuzz/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// pango holds fonts from fontconfig's cache once librsvg has drawn text, and so does Qt's
// font database; libemf2svg tore fontconfig down under them at its next text record, and
// fontconfig aborted the process. The fuzzer found it by drawing many files in one process.
TEST(EmfRendererTest, TextIsDrawnWhileFontsFromFontconfigsCacheAreHeld)
{
    const std::vector<std::uint8_t> emf = Fixture("emf-text-after-held-fonts-fontconfig-abort.emf");
    ASSERT_FALSE(emf.empty());

    ASSERT_TRUE(FcInit());
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    ASSERT_TRUE(fonts && fonts->nfont > 0) << "no fonts known to fontconfig";
    FcPattern* held = fonts->fonts[0];
    FcPatternReference(held);

    std::FILE* sink = std::fopen("/dev/null", "wb");
    ASSERT_NE(sink, nullptr);
    // Twice: the first drawing's text leaves pango's fonts held as well.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(metafile::RenderEmf(emf, 200, 150, sink));
    }
    std::fclose(sink);
    FcPatternDestroy(held);
}
