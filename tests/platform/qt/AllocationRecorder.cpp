/*
 * Replaces malloc, calloc and realloc with versions that note the size asked for and then forward
 * to glibc. The largest size seen is kept while recording is on. Constructing a recorder resets
 * that maximum and turns recording on, and destroying it turns recording off. All recorders share
 * one global state.
 */
#include "AllocationRecorder.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<bool> recording{false};
std::atomic<std::size_t> largest{0};

[[maybe_unused]] void Note(std::size_t size)
{
    if (!recording.load(std::memory_order_relaxed))
        return;
    std::size_t seen = largest.load(std::memory_order_relaxed);
    // Loops until the stored maximum is at least size. A failed exchange reloads seen, so two
    // threads racing here never lower the maximum.
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {}
}
} // namespace

#if !defined(__SANITIZE_ADDRESS__)
// glibc's own entry points, under the names it exports for exactly this purpose.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

extern "C" void* malloc(std::size_t size)
{
    Note(size);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size)
{
    Note(count * size);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* memory, std::size_t size)
{
    Note(size);
    return __libc_realloc(memory, size);
}
#endif

namespace fixtures {

AllocationRecorder::AllocationRecorder()
{
    largest = 0;
    recording = true;
}
AllocationRecorder::~AllocationRecorder() { recording = false; }
bool AllocationRecorder::Available()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}
std::size_t AllocationRecorder::Largest() const { return largest; }

} // namespace fixtures
