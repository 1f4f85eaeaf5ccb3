// The metafile helper: reads one metafile from standard input and writes it, drawn at
// the width and height given on the command line, as premultiplied ARGB rows to standard
// output. The program runs it as a separate process because the C libraries that parse
// metafiles are not safe against hostile files: a crash or a runaway loop here costs one
// refused picture. Exit status 0 means the output is complete.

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

bool ParseSize(const char* text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 1 || parsed > 65535)
        return false;
    value = int(parsed);
    return true;
}

} // namespace

#if defined(TESSAMARK_ASAN)
// The parsing libraries keep allocations to the end; that is not ours to report.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    if (argc != 3 || !ParseSize(argv[1], width) || !ParseSize(argv[2], height)
        || std::int64_t(width) * height > metafile::MaxRenderPixels) {
        std::fprintf(stderr, "usage: %s width height < metafile > pixels\n", argv[0]);
        return 2;
    }
    LimitResources(std::int64_t(width) * height * 4);

    std::vector<std::uint8_t> input;
    std::uint8_t chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) {
        if (input.size() + n > MaxInputBytes)
            return 3;
        input.insert(input.end(), chunk, chunk + n);
    }

    const auto header = metafile::ReadHeader(input);
    if (!header)
        return 3;
    const bool drawn = header->format == metafile::Format::Wmf ? metafile::RenderWmf(input, width, height, stdout)
                                                               : metafile::RenderEmf(input, width, height, stdout);
    if (!drawn || std::fflush(stdout) != 0)
        return 4;
    return 0;
}
