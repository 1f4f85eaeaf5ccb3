#pragma once
// Start-up work that needs nothing from the window system, moved to a second thread so
// that it overlaps the main thread's own set-up of Qt. (Only this: drawing the toolbar
// icons there as well was measured slower, the two threads then contending.)

#include <thread>

namespace shell {

// Reads the system's font configuration: fontconfig's files, read once per process and
// the largest single cost of a start. Safe from any thread; a caller that comes while
// another thread is reading waits for it instead of reading a second copy. Call it
// before the first text is measured or drawn, so that Qt finds the work done.
void LoadFontConfiguration();

// From construction, reads the font configuration on a thread of its own; joins it on
// destruction. Construct it before the QApplication, whose set-up it overlaps.
class StartUpPrefetch {
public:
    StartUpPrefetch();
    ~StartUpPrefetch();
    StartUpPrefetch(const StartUpPrefetch&) = delete;
    StartUpPrefetch& operator=(const StartUpPrefetch&) = delete;

private:
    std::thread thread_;
};

} // namespace shell
