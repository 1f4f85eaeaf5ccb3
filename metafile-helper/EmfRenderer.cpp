// EMF: libemf2svg turns the records into SVG, librsvg draws the SVG with cairo. Qt's own
// SVG renderer would lose the clip paths and patterns that EMF drawings use.

#include "Renderers.h"

#include "PlayerInput.h"
#include "SvgGuard.h"

#include <cairo.h>
#include <emf2svg.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>

#include <clocale>
#include <locale.h>
#include <vector>

namespace metafile {

namespace {

// libemf2svg reads some records a little past their declared end; zeros after the data
// keep those reads inside our buffer and harmless.
constexpr std::size_t TailPadding = std::size_t{64} << 10;

// The SVG of a real drawing is a few MB; a record that blows it up beyond this is hostile.
constexpr std::size_t MaxSvgBytes = 256u << 20;

struct SvgText {
    char* text = nullptr;
    std::size_t size = 0;
    ~SvgText() { std::free(text); }
};

} // namespace

} // namespace metafile

// libemf2svg tears fontconfig down (FcFini) after every text record. fontconfig aborts the
// process when anything else still holds fonts from its cache at that moment: pango's font
// map once librsvg has drawn text, or Qt's font database. Nothing needs fontconfig torn
// down before the process ends, so here the call does nothing; the dynamic linker binds
// every library's call to this definition, the executable's own.
extern "C" void FcFini() {}

namespace metafile {

bool RenderEmf(std::span<const std::uint8_t> bytes, int width, int height, Area area, std::FILE* out)
{
    std::vector<char> padded(bytes.size() + TailPadding, 0);
    std::copy(bytes.begin(), bytes.end(), padded.begin());
    WidenCreatedPens({reinterpret_cast<std::uint8_t*>(padded.data()), bytes.size()});

    generatorOptions options{};
    // No element prefix: with one, the library closes clip paths and definitions without
    // it, and the SVG of any drawing that clips is not well-formed.
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;

    // The library prints its numbers with the process locale; a decimal comma would
    // make every coordinate unreadable to librsvg.
    SvgText svg;
    const locale_t cNumbers = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    const locale_t previous = uselocale(cNumbers);
    const int converted = emf2svg(padded.data(), bytes.size(), &svg.text, &svg.size, &options);
    uselocale(previous);
    freelocale(cNumbers);
    if (!converted || !svg.text || svg.size == 0 || svg.size > MaxSvgBytes)
        return false;
    const auto guarded = GuardedSvg(std::string_view(svg.text, svg.size), width, height);
    if (!guarded)
        return false;

    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(guarded->data()), guarded->size(), &error);
    if (!handle) {
        g_clear_error(&error);
        return false;
    }
    gdouble svgWidth = 0, svgHeight = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &svgWidth, &svgHeight) || svgWidth <= 0 || svgHeight <= 0) {
        svgWidth = width;
        svgHeight = height;
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.width, area.height);
    cairo_t* cr = cairo_create(surface);
    // The whole drawing moved by whole pixels, so the rectangle's pixels are the whole's.
    cairo_translate(cr, -area.left, -area.top);
    // Stretched, not letterboxed: the caller asks for exactly this size.
    cairo_scale(cr, width / svgWidth, height / svgHeight);
    const RsvgRectangle viewport{0, 0, svgWidth, svgHeight};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    g_clear_error(&error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    bool written = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (written) {
        // Cairo's ARGB32 is premultiplied and in native order, as the program expects.
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < area.height && written; ++y)
            written =
                std::fwrite(data + std::size_t(y) * stride, 4, std::size_t(area.width), out) == std::size_t(area.width);
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return written;
}

} // namespace metafile
