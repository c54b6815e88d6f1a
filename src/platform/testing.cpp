// Hooks for tests: the same dispatch a user's action goes through, timers ticked on demand, and a reset
// of the run-time between tests.
#include "platform/testing.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QCoreApplication>

#include "platform/detail/host.h"
#include "platform/detail/panel_widgets.h"
#include "platform/detail/runtime_state.h"
#include "platform/detail/test_hooks.h"
#include "platform/files.h"
#include "platform/files_io.h"

namespace platform::testing {

using namespace platform::detail;

// The DirectDelivery object stays alive until dispatchCtrlEvent returns, so it covers only this
// one dispatch.
int fireCtrlEvent(int panel, int control, int event, int eventData1, int eventData2) {
    DirectDelivery direct;
    return dispatchCtrlEvent(panel, control, event, eventData1, eventData2);
}

// An unknown panel gives ERR_INVALID_HANDLE; a panel without a callback gives STATUS_OK and
// nothing runs. The callback's own result is dropped, so any callback that ran also gives
// STATUS_OK.
int firePanelEvent(int panel, int event, int eventData1, int eventData2) {
    Panel* p = findPanel(panel);
    if (!p) return ERR_INVALID_HANDLE;
    if (!p->callback) return STATUS_OK;
    // The call runs on this local copy rather than through the Panel.
    PanelCallback cb = p->callback;
    DirectDelivery direct;
    runCallback([&] { return cb(panel, event, nullptr, eventData1, eventData2); });
    return STATUS_OK;
}

int fireMenuItem(int menuBar, int item) {
    DirectDelivery direct;
    return detail::selectMenuItem(menuBar, item);
}

int tickTimer(int panel, int timer) {
    Control* c = findControl(panel, timer);
    // A known panel with no such control gives ERR_INVALID_CONTROL; an unknown panel gives
    // ERR_INVALID_HANDLE.
    if (!c) return findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    if (c->kind != Kind::Timer) return ERR_WRONG_KIND;
    if (!c->enabled) return STATUS_OK;  // a stopped timer does not tick
    DirectDelivery direct;
    return detail::tickTimer(panel, timer);
}

// False for a missing control, for a control that is not a timer, and for a disabled timer.
bool timerEnabled(int panel, int timer) {
    Control* c = findControl(panel, timer);
    return c && c->kind == Kind::Timer && c->enabled;
}

void* controlWidget(int panel, int control) { return detail::controlWidget(panel, control); }

// nullptr when the panel handle is unknown.
void* panelWidget(int panel) {
    Panel* p = findPanel(panel);
    return p ? p->window.data() : nullptr;
}

std::string bitmapSource(int panel, int control) {
    Control* c = findControl(panel, control);
    return c ? c->bitmapSource : std::string();
}

void refuseWriting(std::string_view logicalFile) { fileio::refuseWriting(hostPath(logicalFile)); }
void refuseNewFiles(std::string_view logicalFolder) { fileio::refuseNewFiles(hostPath(logicalFolder)); }
void clearFileRefusals() { fileio::clearRefusals(); }
void setScreenArea(int width, int height) { detail::setScreenArea(width, height); }

bool quitRequested() { return runtime().quitRequested; }
int quitCode() { return runtime().quitCode; }

void resetRuntime() {
    auto& rt = runtime();
    // Panels are discarded first, then pending deletes and posted DeferredDelete events are
    // handled, so their widgets are gone before the bitmaps and the rest of the state are reset.
    discardAllPanels();
    flushPendingDeletes();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The loop walks a copy of rt.bitmaps, so a discardBitmap that changes the map cannot break
    // the iteration.
    for (auto& [h, bmp] : std::map<int, Bitmap>(rt.bitmaps)) discardBitmap(h);
    rt.popupStack.clear();
    rt.timersSuspended = false;
    rt.quitRequested = false;
    rt.quitCode = 0;
    setDialogLanguageEnglish(true);
    resetDialogMemory();
    detail::useVirtualClock(false);
    holdMediaLoading(false);
    holdVideoFrames(false);
    clearFileRefusals();
    detail::setScreenArea(0, 0);
    detail::printObserver() = nullptr;
}

void setDialogHandler(DialogHandler handler) { dialogHandler() = std::move(handler); }
int titleBarWidth(std::string_view title) { return detail::titleBarWidth(toQString(title)); }

void useVirtualClock(bool on) { detail::useVirtualClock(on); }
double virtualSeconds() { return detail::virtualSeconds(); }

namespace {
// These flags are read through mediaLoadingHeld() and videoFramesHeld(); both stay false until a
// test holds them.
bool mediaHeld = false;
bool framesHeld = false;
}  // namespace
void holdMediaLoading(bool held) { mediaHeld = held; }
void holdVideoFrames(bool held) { framesHeld = held; }

// The do-while runs one pass even when seconds is 0 or less. Each pass handles events for at most
// 10 ms, then sleeps 2 ms. For example, 0.05 keeps looping until 50 ms have passed.
void processEvents(double seconds) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    } while (clock.elapsed() < seconds * 1000);
}
}  // namespace platform::testing

namespace platform::detail {
bool mediaLoadingHeld() { return testing::mediaHeld; }
bool videoFramesHeld() { return testing::framesHeld; }
}  // namespace platform::detail

namespace platform::testing {

}  // namespace platform::testing
