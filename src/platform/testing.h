// Hooks for tests: answering dialogs, acting as the user through the same dispatch a real click uses,
// ticking timers on demand, and resetting the run-time between tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

struct DialogRequest {
    enum Kind { Message, Confirm, Prompt, FileSelect, DirSelect, Print } kind = Message;
    std::string title;
    std::string text;         // message or prompt text; file dialogs: the type list
    std::string startFolder;  // file and directory dialogs
    int maxLength = 0;        // prompt
};
struct DialogAnswer {
    int result = 0;    // confirm: 1/0; prompt: 0 OK, < 0 cancel; file/dir/print: > 0 chosen, 0 cancelled
    std::string text;  // prompt response or chosen logical path; print: the PDF file, or the printer's name
};
// The answer of a print dialog that chose a printer by name (any other result > 0: a PDF file).
constexpr int kPrintToPrinter = 2;
using DialogHandler = std::function<DialogAnswer(const DialogRequest&)>;
// While a handler is set, every standard dialog asks it instead of showing a window.
void setDialogHandler(DialogHandler handler);
// The narrowest top-level window whose title bar shows `title` whole: the title in the title bar's font,
// with the frame's buttons and margins beside it. No standard dialog is narrower than its title needs.
int titleBarWidth(std::string_view title);

// Raise a control, panel or menu event exactly as the user's action would (dimmed controls raise none).
int fireCtrlEvent(int panel, int control, int event, int eventData1 = 0, int eventData2 = 0);
int firePanelEvent(int panel, int event, int eventData1 = 0, int eventData2 = 0);
int fireMenuItem(int menuBar, int item);
// One tick of a timer control through its re-entrancy guard; < 0 when the timer is stale. A disabled
// timer does not tick (status 0), as the real one would not.
int tickTimer(int panel, int timer);
bool timerEnabled(int panel, int timer);

// The real widget of a control (a QWidget*), for the few tests that click it.
void* controlWidget(int panel, int control);
void* panelWidget(int panel);
std::string bitmapSource(int panel, int control);  // the file a picture control shows, "" when empty

// Refusals a privileged test user would not meet: the file's own write permission missing, or a folder
// that takes no new files (logical paths). resetRuntime() clears them.
void refuseWriting(std::string_view logicalFile);
void refuseNewFiles(std::string_view logicalFolder);
void clearFileRefusals();
// The screen area that panels and their callers see, as on a smaller screen; 0 x 0: the real one.
void setScreenArea(int width, int height);

// What a web view control was asked to do since its panel was loaded.
struct WebViewRecord {
    int goHome = 0;
    int stops = 0;
    std::vector<std::string> requests;  // every Navigate, in order
    bool fetching = false;              // the latest request's answer is still awaited
    std::string status;                 // the failure line shown, empty when none
    int imageWidth = 0;                 // the image shown, at its shown size; 0 x 0 when none
    int imageHeight = 0;
};
WebViewRecord webViewRecord(int panel, int control);
// The colour (0xRRGGBB) of the view's pixel (x, y) as it is painted now; -1 outside it.
int webViewPixel(int panel, int control, int x, int y);
// How long a fetch may take and how large its answer may be (the defaults when never set).
void setWebFetchLimits(int timeoutMs, long long maxBytes);

bool quitRequested();
int quitCode();
// Discards every panel, clears the quit request, popups and suspended timers; keeps registrations.
void resetRuntime();
// Test clock: with a virtual clock, delaySeconds() only advances it.
void useVirtualClock(bool on);
double virtualSeconds();
// While held, every media player reads as still loading (no duration, no picture size); released, the
// media it has loaded meanwhile shows. resetRuntime() releases it.
void holdMediaLoading(bool held);
// While held, the frames a player sends are lost on their way to the picture, as when a seek flushes them
// before they arrive: no frame time, no first frame's size. resetRuntime() releases it.
void holdVideoFrames(bool held);
// Runs the event loop for `seconds` of real time: media players load and show frames meanwhile.
void processEvents(double seconds);

}  // namespace platform::testing
