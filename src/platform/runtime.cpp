// Start-up, the event loop, callbacks bound by name, and the common dispatch of user events.
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <clocale>
#include <cstdlib>

#include "platform/detail/host.h"
#include "platform/detail/runtime_state.h"
#include "platform/detail/test_hooks.h"
#include "platform/ui.h"

namespace platform {
namespace detail {

Runtime& runtime() {
    static Runtime state;
    return state;
}

int newHandle() { return runtime().nextHandle++; }

Panel* findPanel(int handle) {
    auto& panels = runtime().panels;
    auto it = panels.find(handle);
    return it == panels.end() ? nullptr : it->second.get();
}

namespace {

// The last control found: a map asks for its graph once per dot, by the hundred thousand. Valid until
// a panel is discarded (controls go only with their panel, and handles are never used again).
struct LastControl {
    int panel = 0, control = 0;
    Control* found = nullptr;
    bool valid = false;
} lastControl;

}  // namespace

void panelDiscarded() { lastControl.valid = false; }

Control* findControl(int panel, int control) {
    if (lastControl.valid && lastControl.panel == panel && lastControl.control == control) return lastControl.found;
    Panel* p = findPanel(panel);
    if (!p) return nullptr;
    auto it = p->controls.find(control);
    if (it == p->controls.end()) return nullptr;
    lastControl = {panel, control, it->second.get(), true};
    return lastControl.found;
}

void destroyWidgetSoon(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    auto& rt = runtime();
    if (rt.dispatchDepth == 0 && rt.qtDelivery == 0) {
        delete widget;  // outside every callback and event: nothing is using it
        return;
    }
    rt.pendingDelete.push_back(widget);
}

void flushPendingDeletes() {
    auto& rt = runtime();
    if (rt.dispatchDepth > 0) return;
    auto pending = std::move(rt.pendingDelete);
    rt.pendingDelete.clear();
    for (auto& w : pending) {
        if (!w) continue;
        // The widget whose event or signal led to the callback (a control, a graph, a timer) may still be
        // on the stack: only an event raised directly by the test hooks lets it go at once.
        if (rt.qtDelivery == 0 && rt.directDelivery > 0)
            delete w.data();
        else
            w->deleteLater();
    }
}

int runCallback(const std::function<int()>& call) {
    auto& rt = runtime();
    ++rt.dispatchDepth;
    const int result = call();
    --rt.dispatchDepth;
    if (rt.dispatchDepth == 0) flushPendingDeletes();
    return result;
}

int dispatchCtrlEvent(int panel, int control, int event, int eventData1, int eventData2) {
    Control* c = findControl(panel, control);
    if (!c) return findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    if (c->dimmed) return STATUS_OK;
    // A dimmed parent panel chain is not modelled: panels are never dimmed.
    if (!c->callback) return STATUS_OK;
    CtrlCallback cb = c->callback;  // the control may die inside its own callback
    void* data = c->callbackData;
    runCallback([&] { return cb(panel, control, event, data, eventData1, eventData2); });
    return STATUS_OK;
}

QWidget* controlWidget(int panel, int control) {
    Control* c = findControl(panel, control);
    return c ? c->widget.data() : nullptr;
}

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string toStdString(const QString& text) { return text.toUtf8().toStdString(); }
QString shownAsTyped(std::string_view text) { return toQString(text).replace('&', QStringLiteral("&&")); }

namespace {
// Deleted by closeRuntime only: if the window system goes away, Qt ends the process with exit(), and a
// QApplication destroyed by the exit handlers would crash on the way out.
QApplication* ownApplication = nullptr;
int screenWidth = 0;
int screenHeight = 0;
int fakeArgc = 1;
char fakeArg0[] = "quorvist";
char* fakeArgv[] = {fakeArg0, nullptr};

template <class Map, class Fn>
int registerIn(Map& map, std::string_view name, Fn fn) {
    if (name.empty() || !fn) return ERR_FAILED;
    map.insert_or_assign(std::string(name), std::move(fn));
    return STATUS_OK;
}
}  // namespace
}  // namespace detail

using namespace detail;

int initRuntime(int argc, char** argv) {
    if (!QApplication::instance()) {
        // Without any display Qt would abort; report it instead so that main can end cleanly.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
            return ERR_FAILED;
        if (argc <= 0 || !argv) {
            argc = fakeArgc;
            argv = fakeArgv;
        }
        static int keptArgc;
        keptArgc = argc;
        ownApplication = new QApplication(keptArgc, argv);
    }
    // The toolkit adopts the desktop's locale; numbers in our files and records always use a '.'.
    std::setlocale(LC_NUMERIC, "C");
    // Screens come and go (the main menu is discarded before the next screen shows): never quit on that.
    QApplication::setQuitOnLastWindowClosed(false);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        screenWidth = screen->geometry().width();
        screenHeight = screen->geometry().height();
    }
    return STATUS_OK;
}

void closeRuntime() {
    discardAllPanels();
    flushPendingDeletes();
    delete ownApplication;
    ownApplication = nullptr;
}

int runUserInterface() {
    auto& rt = runtime();
    if (!rt.quitRequested) {
        QEventLoop loop;
        rt.mainLoop = &loop;
        loop.exec();
        rt.mainLoop = nullptr;
    }
    rt.quitRequested = false;
    return rt.quitCode;
}

void quitUserInterface(int code) {
    auto& rt = runtime();
    rt.quitRequested = true;
    rt.quitCode = code;
    if (rt.mainLoop) rt.mainLoop->exit(code);
}

namespace detail {

namespace {
QSize testScreen;  // a test's screen size, empty for the real screen
}  // namespace

void setScreenArea(int width, int height) { testScreen = QSize(std::max(0, width), std::max(0, height)); }

QRect screenArea() {
    if (!testScreen.isEmpty()) return QRect(QPoint(0, 0), testScreen);
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace detail

void getScreenArea(int& width, int& height) {
    const QRect area = screenArea();
    width = area.width();
    height = area.height();
}

void getScreenSize(int& width, int& height) {
    if (!testScreen.isEmpty()) {
        width = testScreen.width();
        height = testScreen.height();
        return;
    }
    if (screenWidth == 0)
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            screenWidth = screen->geometry().width();
            screenHeight = screen->geometry().height();
        }
    width = screenWidth;
    height = screenHeight;
}

int registerCallback(std::string_view name, CtrlCallback cb) {
    return registerIn(runtime().ctrlCallbacks, name, std::move(cb));
}
int registerPanelCallback(std::string_view name, PanelCallback cb) {
    return registerIn(runtime().panelCallbacks, name, std::move(cb));
}
int registerMenuCallback(std::string_view name, MenuCallback cb) {
    return registerIn(runtime().menuCallbacks, name, std::move(cb));
}

bool isCallbackRegistered(std::string_view name) {
    const auto& rt = runtime();
    return rt.ctrlCallbacks.contains(name) || rt.panelCallbacks.contains(name) ||
           rt.menuCallbacks.contains(name);
}

}  // namespace platform
