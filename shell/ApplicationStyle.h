#pragma once
// The application-wide settings every start of the program needs, in one place so that
// the program and its start-up benchmark are set up alike.

class QApplication;

namespace shell {

// Names the application, lets the main window's close (not the last window's) end the
// program, and wraps the application's style in one that draws the menu bar's chevron
// itself (the stock one costs every image format plugin at start-up).
void PrepareApplication(QApplication& app);

} // namespace shell
