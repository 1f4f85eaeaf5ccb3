// The pass that keeps out of librsvg's reach what libemf2svg writes for hostile EMF files.

#include "metafile-helper/SvgGuard.h"

#include <gtest/gtest.h>

using metafile::GuardedSvg;

namespace {

// As libemf2svg writes it: a root of 200 x 100, one group, then the body.
std::string Svg(const std::string& body, const std::string& size = "width=\"200.0000\" height=\"100.0000\"")
{
    // The prolog and root are written as libemf2svg writes them, so the guarded output can be
    // compared byte for byte. The size argument replaces the root's width and height, which set
    // the scale that the guard's limits are measured against.
    return "<?xml version=\"1.0\"  encoding=\"UTF-8\" standalone=\"no\"?>\n<svg version=\"1.1\" "
           "xmlns=\"http://www.w3.org/2000/svg\" "
           + size + ">\n<g transform=\"translate(-0.0000, -0.0000)\">\n" + body + "</g>\n</svg>";
}

// A rectangle well inside the 200 x 100 root, added after most bodies so that each case shows the
// guard keeps what follows an element it drops.
const std::string Kept = "<rect x=\"10.0000\" y=\"10.0000\" width=\"50.0000\" height=\"20.0000\" fill=\"#FF0000\" />\n";

} // namespace

TEST(SvgGuardTest, KeepsWhatCanBeDrawnAndLeavesOutWhatCannot)
{
    struct Case {
        const char* name;
        std::string body;
        std::string expected;
    };
    const std::string text = "<text x=\"10.0000\" y=\"50.0000\" font-size=\"20.0000\" ><![CDATA[kept]]></text>\n";
    const std::string dashed = "<path d=\"M 0.0000,0.0000 L 190.0000,90.0000 \" stroke=\"#000000\" "
                               "stroke-dasharray=\"5.0000,5.0000\" fill=\"none\" />\n";
    // Each case pairs a body with what should survive it. A dropped group takes everything inside
    // it with it. A dash pattern too fine to draw loses only its stroke-dasharray attribute, which
    // leaves two spaces where that attribute stood.
    const Case cases[] = {
        {"a drawing within bounds", Kept + text + dashed, Kept + text + dashed},
        {"a coordinate that is not a number", "<path d=\"M 0.0000,0.0000 L nan,5.0000 \" />\n" + Kept, Kept},
        {"an infinite radius", "<ellipse cx=\"5.0000\" cy=\"5.0000\" rx=\"inf\" ry=\"1.0000\" />\n" + Kept, Kept},
        {"a point 15 million pixels away", "<path d=\"M 0.0000,-14975998.8627 L 0.4463,0.0114 \" />\n" + Kept, Kept},
        {"a font taller than layout units hold",
         "<text x=\"1.0000\" y=\"50.0000\" font-size=\"39690425.7286\" ><![CDATA[r]]></text>\n" + Kept, Kept},
        {"a group scaled by 1e22, with all inside it",
         "<g transform=\"matrix(-19761338049539558342656.0000 0.0000 -0.0000 26250760192.0000 0.0000 0.0000)\">\n"
             + text + "</g>\n" + Kept,
         Kept},
        {"a group that flattens space",
         "<g transform=\"matrix(0.0000 0.0000 0.0000 0.0000 0.0000 0.0000)\">\n" + Kept + "</g>\n" + text, text},
        {"a dash pattern with millions of dashes",
         "<path d=\"M 0.0000,0.0000 A 100.0000,100.0000 0 0 0 190.0000,90.0000 \" stroke-width=\"0.0023\" "
         "stroke-dasharray=\"0.0001,0.0001\" fill=\"none\" />\n",
         "<path d=\"M 0.0000,0.0000 A 100.0000,100.0000 0 0 0 190.0000,90.0000 \" stroke-width=\"0.0023\"  "
         "fill=\"none\" />\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size to draw at is 200 x 100, the same as the root's, so one SVG unit is one pixel
        // here.
        const auto guarded = GuardedSvg(Svg(c.body), 200, 100);
        ASSERT_TRUE(guarded);
        EXPECT_EQ(*guarded, Svg(c.expected));
    }
}

TEST(SvgGuardTest, ScalesItsLimitsToTheDrawnSize)
{
    // 1000 units are 1000 pixels at the natural size and 10 million at 10000 times it.
    const std::string far = "<path d=\"M 0.0000,0.0000 L 1000.0000,1000.0000 \" />\n";
    EXPECT_EQ(*GuardedSvg(Svg(far), 200, 100), Svg(far));
    // With a width of 0.02, reaching 200 pixels scales the drawing 10000 times. The line's 1000
    // units then become 10 million pixels, so the path is dropped and the body comes back empty.
    EXPECT_EQ(*GuardedSvg(Svg(far, "width=\"0.0200\" height=\"0.0100\""), 200, 100),
              Svg("", "width=\"0.0200\" height=\"0.0100\""));
}

TEST(SvgGuardTest, RefusesWhatHasNoUsableRoot)
{
    // An empty string, markup without an svg root, and a root whose width is not a number each
    // give an empty result instead of a document.
    EXPECT_FALSE(GuardedSvg("", 200, 100));
    EXPECT_FALSE(GuardedSvg("<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\" />", 200, 100));
    EXPECT_FALSE(GuardedSvg(Svg(Kept, "width=\"nan\" height=\"100.0000\""), 200, 100));
}
