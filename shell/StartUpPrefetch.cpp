#include "shell/StartUpPrefetch.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace shell {

void LoadFontConfiguration()
{
    // fontconfig is thread-safe, but two threads that find it unloaded would both read
    // every configuration file and keep one copy.
    static std::once_flag loaded;
    std::call_once(loaded, [] { FcInit(); });
}

StartUpPrefetch::StartUpPrefetch() : thread_(LoadFontConfiguration) {}

StartUpPrefetch::~StartUpPrefetch() { thread_.join(); }

} // namespace shell
