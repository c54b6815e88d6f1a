// For the few tests that need the window system's own drawing (a video picture is drawn by the graphics
// stack, which the offscreen platform leaves out): the test runs itself again in a child process on an X
// server of its own, where it can read back the pixels the screen shows.
#pragma once

#include <string>

class QImage;

namespace testsupport {

// True when this process draws on a real window system.
bool onRealDisplay();

struct RealDisplayRun {
    bool ran = false;     // false: it could not be run here, `problem` says why
    int exitCode = -1;    // the child's; 0 when the test passed there, -1 when it did not end
    std::string output;   // the child's output, for a failure's message
    std::string problem;
};
// Runs the current test again in a child process on a fresh X virtual frame buffer of width x height.
RealDisplayRun runThisTestOnRealDisplay(int width, int height);
// For a test that reads what the window system shows. On a real window system: true, the test goes on.
// Elsewhere: runs the test again on an X server of width x height, reports its outcome (skipped where no
// server can be had) and gives false, and the test returns.
bool goOnRealDisplay(int width, int height);

// The share (0..1) of a control's area that the screen shows in other than black, read from the screen.
double litShare(int panel, int control);

// The whole screen as the X server holds it now, read over a connection of its own, so that another thread
// can read it while the program's thread is busy; a null image without an X server.
QImage readScreenNow();

}  // namespace testsupport
