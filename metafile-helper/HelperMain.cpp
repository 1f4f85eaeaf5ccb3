// The metafile helper: reads one metafile from standard input and writes it, drawn at
// the width and height given on the command line, as premultiplied ARGB rows to standard
// output; or, with a rectangle after the size (left, top, width, height), only that
// rectangle of the same drawing, which is how the program draws a zoomed metafile: what
// is shown or saved, a piece at a time. The program runs it as a separate process, one
// for each piece, because the C libraries that parse metafiles are not safe against
// hostile files: a crash or a runaway loop here costs one refused picture or one blank
// piece, and the time and memory limits hold for each piece. Exit status 0 means the
// output is complete; otherwise the last line on standard error says why.

#include "Renderers.h"
#include "platform/formats/MetafileFormat.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// GCC names the address sanitizer one way, clang another.
#if defined(__SANITIZE_ADDRESS__)
#define TESSAMARK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSAMARK_ASAN 1
#endif
#endif

namespace {

// Far beyond any drawing a user makes, and small enough to read at once.
constexpr std::size_t MaxInputBytes = 256u << 20;

// A decoder that loops is stopped by the processor-time limit even if the program that
// started us is gone; the program's own deadline is shorter.
constexpr rlim_t CpuSeconds = 30;

void LimitResources([[maybe_unused]] std::int64_t outputBytes)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit cpu{CpuSeconds, CpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(TESSAMARK_ASAN)
    // The address sanitizer reserves terabytes of address space, so only the plain
    // build gets a memory ceiling: the libraries, the input, the output and room to draw.
    const rlim_t bytes = rlim_t(768) * 1024 * 1024 + rlim_t(outputBytes) * 3 + MaxInputBytes;
    const rlimit memory{bytes, bytes};
    setrlimit(RLIMIT_AS, &memory);
#endif
}

bool ParseNumber(const char* text, int& value, long least)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < least || parsed > 65535)
        return false;
    value = int(parsed);
    return true;
}

bool ParseSize(const char* text, int& value) { return ParseNumber(text, value, 1); }

// The reason the program shows beside its message; one line, the last one we write.
int Fail(int status, const char* reason)
{
    std::fprintf(stderr, "\n%s\n", reason);
    return status;
}

} // namespace

#if defined(TESSAMARK_ASAN)
// The parsing libraries keep allocations to the end; that is not ours to report.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    metafile::Area area;
    const bool sizeRead = (argc == 3 || argc == 7) && ParseSize(argv[1], width) && ParseSize(argv[2], height);
    const bool areaRead = argc == 7 && ParseNumber(argv[3], area.left, 0) && ParseNumber(argv[4], area.top, 0)
                          && ParseSize(argv[5], area.width) && ParseSize(argv[6], area.height);
    if (sizeRead && argc == 3)
        area = {0, 0, width, height};
    if (!sizeRead || (argc == 7 && !areaRead) || area.left + area.width > width || area.top + area.height > height
        || std::int64_t(area.width) * area.height > metafile::MaxRenderPixels) {
        std::fprintf(stderr, "usage: %s width height [left top areawidth areaheight] < metafile > pixels\n", argv[0]);
        return 2;
    }
    LimitResources(std::int64_t(area.width) * area.height * 4);

    std::vector<std::uint8_t> input;
    std::uint8_t chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) {
        if (input.size() + n > MaxInputBytes)
            return Fail(3, "the metafile is larger than the helper reads");
        input.insert(input.end(), chunk, chunk + n);
    }

    const auto header = metafile::ReadHeader(input);
    if (!header)
        return Fail(3, "the metafile is damaged");
    const bool wmf = header->format == metafile::Format::Wmf;
    const bool drawn = wmf ? metafile::RenderWmf(input, width, height, area, stdout)
                           : metafile::RenderEmf(input, width, height, area, stdout);
    if (!drawn)
        return Fail(4,
                    wmf ? "libwmf's player cannot draw the records" : "libemf2svg and librsvg cannot draw the records");
    if (std::fflush(stdout) != 0)
        return Fail(4, "the drawing could not be handed over");
    return 0;
}
