// Panels: loading a fresh instance of a definition, showing, hiding, discarding (deferred inside its own
// callbacks), popups, geometry and the other panel attributes.
#include <xcb/xcb.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/detail/host.h"
#include "platform/detail/panel_widgets.h"
#include "platform/detail/resource_defs.h"
#include "platform/detail/runtime_state.h"
#include "platform/menu_bar.h"
#include "platform/panel_fit.h"
#include "platform/ui.h"

namespace platform {
namespace detail {

constexpr int DEFAULT_PANEL_WIDTH = 400;
constexpr int DEFAULT_PANEL_HEIGHT = 300;
// A panel is never scaled below this: smaller text would no longer read.
constexpr double MIN_PANEL_SCALE = 0.75;
// Room above the client area for the window's title bar and a menu bar.
constexpr int WINDOW_DECORATION_HEIGHT = 56;
// Room beside the client area for the window's borders.
constexpr int WINDOW_FRAME_WIDTH = 16;
constexpr const char* SCALE_PROPERTY = "quorvistPanelScale";

int toPixels(const Panel& panel, int units) { return int(std::lround(units * panel.scale)); }
int toUnits(const Panel& panel, int pixels) { return int(std::lround(pixels / panel.scale)); }
QRect toPixels(const Panel& panel, const QRect& units) {
    if (panel.scale == 1.0) return units;
    // Edges are scaled, not sizes, so neighbouring controls stay flush.
    const int left = toPixels(panel, units.left());
    const int top = toPixels(panel, units.top());
    return QRect(left, top, toPixels(panel, units.left() + units.width()) - left,
                 toPixels(panel, units.top() + units.height()) - top);
}

double panelScaleOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (const QVariant v = widget->property(SCALE_PROPERTY); v.isValid()) return v.toDouble();
    return 1.0;
}

// The offscreen platform of headless runs cannot raise windows and says so on every call.
void raiseWindow(QWidget* window) {
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canRaise || !window->isWindow()) window->raise();
}

void raisePanelMoved(int handle) {
    Panel* p = findPanel(handle);
    if (!p || !p->callback) return;
    PanelCallback cb = p->callback;
    runCallback([&] { return cb(handle, EVENT_PANEL_MOVED, nullptr, 0, 0); });
}

PanelWindow::PanelWindow(int handle) : handle_(handle) {
    moveEnd_.setSingleShot(true);
    moveEnd_.setInterval(250);
    QObject::connect(&moveEnd_, &QTimer::timeout, this, [this] { userMoved(); });
}

void PanelWindow::setGeometryFromCode(const QRect& rect) {
    lastSetByCode_ = rect;
    setGeometry(rect);
}

void PanelWindow::userMoved() {
    QtDelivery delivery;
    raisePanelMoved(handle_);
}

void PanelWindow::closeEvent(QCloseEvent* event) {
    // Every screen has its own exit control; only the main menu's close box acts, as its quit button.
    event->ignore();
    Panel* p = findPanel(handle_);
    if (!p || !p->def->closeQuits) return;
    QtDelivery delivery;
    dispatchCtrlEvent(handle_, p->def->closeControl, EVENT_COMMIT, 0, 0);
}

// Escape closes the panels whose definition says so, as their exit control does.
void PanelWindow::keyPressEvent(QKeyEvent* event) {
    Panel* p = findPanel(handle_);
    if (!p || !p->def->escapeControl || event->key() != Qt::Key_Escape ||
        event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    QtDelivery delivery;
    dispatchCtrlEvent(handle_, p->def->escapeControl, EVENT_COMMIT, 0, 0);
}

void PanelWindow::moveEvent(QMoveEvent* event) {
    if (event->spontaneous() && geometry() != lastSetByCode_) moveEnd_.start();
}

void PanelWindow::resizeEvent(QResizeEvent* event) {
    if (event->spontaneous() && geometry() != lastSetByCode_) {
        layoutPanel(handle_, true);
        moveEnd_.start();
    }
}

TitleStrip::TitleStrip(int handle, QWidget* frame) : QLabel(frame), handle_(handle) {
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    setStyleSheet("background-color: #3c5a82; color: white; padding-left: 4px;");
}

void TitleStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    moved_ = false;
    grab_ = event->globalPosition().toPoint() - parentWidget()->pos();
}

void TitleStrip::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    QWidget* frame = parentWidget();
    QPoint to = event->globalPosition().toPoint() - grab_;
    if (QWidget* area = frame->parentWidget(); area && !frame->isWindow()) {
        // The strip stays inside the parent's client area, so the panel can always be dragged back.
        to.setX(std::clamp(to.x(), -frame->width() + 40, std::max(0, area->width() - 40)));
        to.setY(std::clamp(to.y(), 0, std::max(0, area->height() - TITLE_STRIP_HEIGHT)));
    }
    if (to != frame->pos()) {
        frame->move(to);
        moved_ = true;
    }
}

void TitleStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    if (!moved_) return;
    QtDelivery delivery;
    raisePanelMoved(handle_);
}

void layoutPanel(int handle, bool windowResized) {
    Panel* p = findPanel(handle);
    if (!p || !p->window || !p->content) return;
    if (windowResized) p->content->resize(p->window->width(), p->content->height());
    int top = 0;
    if (p->menuBar) {
        auto it = runtime().menuBars.find(p->menuBar);
        if (it != runtime().menuBars.end() && it->second.bar) {
            QMenuBar* bar = it->second.bar;
            bar->setVisible(p->menuBarVisible);
            if (p->menuBarVisible) {
                const int h = bar->sizeHint().height();
                bar->setGeometry(0, 0, p->content->width(), h);
                top = h;
            }
        }
    }
    if (p->titleStrip) {
        p->titleStrip->setVisible(p->titleBarVisible);
        p->titleStrip->setGeometry(0, top, p->content->width(), TITLE_STRIP_HEIGHT);
        if (p->titleBarVisible) top += TITLE_STRIP_HEIGHT;
    }
    p->content->move(0, top);
    if (windowResized) {
        // The user resized the window: the client area follows.
        p->content->resize(p->window->width(), std::max(0, p->window->height() - top));
        return;
    }
    const QSize whole(p->content->width(), p->content->height() + top);
    if (p->window->size() == whole) return;
    if (auto* w = dynamic_cast<PanelWindow*>(p->window.data()))
        w->setGeometryFromCode(QRect(w->geometry().topLeft(), whole));
    else
        p->window->resize(whole);
}

namespace {

bool callbacksBound(const PanelDef& def) {
    auto& rt = runtime();
    bool ok = true;
    auto missing = [&](std::string_view name) {
        std::fprintf(stderr, "panel %d: callback \"%.*s\" is not registered\n", def.id, int(name.size()),
                     name.data());
        ok = false;
    };
    if (!def.callback.empty() && !rt.panelCallbacks.contains(def.callback)) missing(def.callback);
    for (const auto& c : def.controls)
        if (!c.callback.empty() && !rt.ctrlCallbacks.contains(c.callback)) missing(c.callback);
    return ok;
}

int definedWidth(const PanelDef& def) { return def.width > 0 ? def.width : DEFAULT_PANEL_WIDTH; }
int definedHeight(const PanelDef& def) { return def.height > 0 ? def.height : DEFAULT_PANEL_HEIGHT; }

// The one factor that fits a top-level panel, as laid out, into the screen area.
double fittingScale(int width, int height) {
    const QRect area = screenArea();
    if (area.isEmpty() || width <= 0 || height <= 0) return 1.0;
    const double across = double(area.width()) / width;
    const double down = double(area.height() - WINDOW_DECORATION_HEIGHT) / height;
    return std::clamp(std::min(across, down), MIN_PANEL_SCALE, 1.0);
}

void applyScale(Panel& p) {
    p.content->setProperty(SCALE_PROPERTY, p.scale);
    p.content->setFont(QFont());  // the application's, then scaled
    QFont font = p.content->font();
    font.setPointSizeF(font.pointSizeF() * p.scale);
    p.content->setFont(font);
}

QPoint panelPosition(const Panel& p);

// Fits a top-level panel the program sized itself anew: its controls and child panels keep their layout.
void refitPanel(Panel& p) {
    if (findPanel(p.parent)) return;
    const double scale = fittingScale(toUnits(p, p.content->width()), toUnits(p, p.content->height()));
    if (scale == p.scale) return;
    std::vector<std::pair<Panel*, QRect>> children;
    for (int h : p.children)
        if (Panel* child = findPanel(h); child && child->window && !child->window->isWindow())
            children.emplace_back(
                child, QRect(panelPosition(*child), QSize(toUnits(*child, child->content->width()),
                                                          toUnits(*child, child->content->height()))));
    std::vector<std::pair<Control*, QRect>> controls;
    auto collect = [&](Panel& panel) {
        for (auto& [id, c] : panel.controls) controls.emplace_back(c.get(), controlLayoutRect(*c));
    };
    collect(p);
    for (auto& [child, rect] : children) collect(*child);
    const QSize units(toUnits(p, p.content->width()), toUnits(p, p.content->height()));
    p.scale = scale;
    applyScale(p);
    p.content->resize(toPixels(p, units.width()), toPixels(p, units.height()));
    for (auto& [child, rect] : children) {
        child->scale = scale;
        applyScale(*child);
        child->content->resize(toPixels(*child, rect.width()), toPixels(*child, rect.height()));
        layoutPanel(child->handle);
        child->window->move(toPixels(*child, rect.left()), toPixels(*child, rect.top()));
    }
    for (auto& [c, rect] : controls) placeControl(*c, rect);
}

void buildWindow(Panel& p, Panel* parent) {
    const PanelDef& def = *p.def;
    if (parent) {
        p.scale = parent->scale;
    } else {
        // Controls laid out past the panel's own edge must fit as well.
        int width = definedWidth(def), height = definedHeight(def);
        for (const auto& c : def.controls)
            if (c.kind != Kind::Timer) {
                width = std::max(width, c.rect.left + c.rect.width);
                height = std::max(height, c.rect.top + c.rect.height);
            }
        p.scale = fittingScale(width, height);
    }
    if (!parent) {
        auto* window = new PanelWindow(p.handle);
        Qt::WindowFlags flags =
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
        if (def.closeQuits) flags |= Qt::WindowCloseButtonHint;
        window->setWindowFlags(flags);
        p.window = window;
    } else {
        auto* frame = new QFrame(parent->content);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setAutoFillBackground(true);
        p.window = frame;
        p.titleStrip = new TitleStrip(p.handle, frame);
    }
    p.window->setWindowTitle(toQString(def.title));
    if (p.titleStrip) p.titleStrip->setText(toQString(def.title));
    p.content = new QWidget(p.window);
    p.content->setAutoFillBackground(true);
    if (p.scale != 1.0) applyScale(p);
    p.content->resize(toPixels(p, definedWidth(def)), toPixels(p, definedHeight(def)));
    p.window->hide();
}

// The position of a panel as its callers see it: a child relative to its parent's client area (also
// while it is shown as a popup window of its own), a top-level window on the screen.
// A child's position is in its parent's layout units.
QPoint panelPosition(const Panel& p) {
    if (!p.window) return {};
    QPoint pos = p.window->pos();
    if (p.window->isWindow()) {
        pos = p.window->geometry().topLeft();
        Panel* parent = findPanel(p.parent);
        if (!parent || !parent->content) return pos;
        pos = parent->content->mapFromGlobal(pos);
    }
    return {toUnits(p, pos.x()), toUnits(p, pos.y())};
}

// Moves a panel's window to `pos`, in pixels of its parent's client area or of the screen. A top-level
// panel stays inside the screen area, its top-left corner first when it cannot fit whole.
void placeWindow(Panel& p, QPoint pos) {
    if (!p.window) return;
    if (!p.window->isWindow()) {
        p.window->move(pos);
        return;
    }
    if (Panel* parent = findPanel(p.parent); parent && parent->content) {
        pos = parent->content->mapToGlobal(pos);
    } else if (const QRect area = screenArea(); !area.isEmpty()) {
        pos.setX(std::max(area.left(), std::min(pos.x(), area.right() + 1 - p.window->width())));
        pos.setY(std::max(area.top(), std::min(pos.y(), area.bottom() + 1 - p.window->height())));
    }
    const QRect rect(pos, p.window->size());
    if (auto* w = dynamic_cast<PanelWindow*>(p.window.data()))
        w->setGeometryFromCode(rect);
    else
        p.window->setGeometry(rect);
}

void setPanelPosition(Panel& p, QPoint units) {
    const bool child = findPanel(p.parent) != nullptr;
    placeWindow(p, child ? QPoint(toPixels(p, units.x()), toPixels(p, units.y())) : units);
}

// A child panel shown beyond its parent's client area is brought back far enough that its title strip
// can still be grabbed.
void keepChildReachable(Panel& p) {
    if (!p.window || p.window->isWindow() || !p.window->parentWidget()) return;
    const QWidget* area = p.window->parentWidget();
    QPoint pos = p.window->pos();
    pos.setX(std::clamp(pos.x(), -p.window->width() + 40, std::max(0, area->width() - 40)));
    pos.setY(std::clamp(pos.y(), 0, std::max(0, area->height() - TITLE_STRIP_HEIGHT)));
    p.window->move(pos);
}

// How long after a window is shown an explicit repaint may wait for the window system to put it on the
// screen.
constexpr std::chrono::milliseconds SHOW_WAIT(2000);
constexpr const char* SHOWN_AT_PROPERTY = "quorvistShownAt";

qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Shows a panel's window; a top-level window that was hidden notes when, for drawWindowJustShown.
void showWindow(QWidget* window) {
    if (window->isWindow() && !window->isVisible()) window->setProperty(SHOWN_AT_PROPERTY, steadyMs());
    window->show();
    raiseWindow(window);
}

bool viewableOnServer(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// On X11 a window just shown reaches the screen when the server (or the window manager through it) maps
// it, and Qt draws it only once the event loop has delivered the expose that follows. A callback that
// shows a window and then blocks the loop would leave it blank, whatever it repaints. This waits, until
// SHOW_WAIT after the window was shown, for the server to show it, asking the server itself so that no
// event of the program is processed, and then draws the window whole, as the expose would; the server has
// drawn it when this returns. True when it drew the window.
bool drawWindowJustShown(QWidget* window) {
    if (!window || !window->isVisible() || window->testAttribute(Qt::WA_Mapped) || window->isMinimized())
        return false;
    const QVariant shownAt = window->property(SHOWN_AT_PROPERTY);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!shownAt.isValid() || !connection) return false;
    const qint64 deadline = shownAt.toLongLong() + SHOW_WAIT.count();
    const auto id = xcb_window_t(window->winId());
    while (!viewableOnServer(connection, id)) {
        if (steadyMs() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    window->setAttribute(Qt::WA_Mapped);
    window->repaint();
    // A round trip: every drawing request sent before it has been carried out.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return true;
}

// Ends the popup state of a panel; `keep` when the panel lives on (removePopup), not when it is discarded.
void endPopup(Panel& p, bool keep) {
    auto& stack = runtime().popupStack;
    std::erase(stack, p.handle);
    if (!p.popup) return;
    p.popup = false;
    if (!p.window || !keep) return;
    p.window->hide();
    p.window->setWindowModality(Qt::NonModal);
    if (Panel* parent = findPanel(p.parent); parent && p.window->isWindow() && parent->content) {
        // A child panel shown as a popup window goes back inside its parent.
        const QPoint pos = parent->content->mapFromGlobal(p.window->geometry().topLeft());
        p.window->setParent(parent->content, Qt::Widget);
        p.window->move(pos);
    }
}

}  // namespace

void discardAllPanels() {
    std::vector<int> handles;
    for (const auto& [h, p] : runtime().panels)
        if (p->parent == 0) handles.push_back(h);
    for (int h : handles) discardPanel(h);
    for (const auto& [h, p] : runtime().panels) handles.push_back(h);  // orphans, if any
    for (int h : handles) discardPanel(h);
}

}  // namespace detail

using namespace detail;

int loadPanel(int parent, int resourceId) {
    auto def = sharedPanelDef(resourceId);
    if (!def) return ERR_NOT_REGISTERED;
    Panel* parentPanel = nullptr;
    if (parent != 0) {
        parentPanel = findPanel(parent);
        if (!parentPanel) return ERR_INVALID_HANDLE;
    }
    if (!callbacksBound(*def)) return ERR_NOT_REGISTERED;

    auto& rt = runtime();
    auto owned = std::make_unique<Panel>();
    Panel& p = *owned;
    p.handle = newHandle();
    p.resourceId = resourceId;
    p.parent = parent;
    p.def = def;
    p.title = std::string(def->title);
    if (!def->callback.empty()) p.callback = rt.panelCallbacks.find(def->callback)->second;
    rt.panels.emplace(p.handle, std::move(owned));
    buildWindow(p, parentPanel);
    for (const auto& cdef : def->controls) {
        auto c = std::make_unique<Control>();
        c->panel = p.handle;
        c->id = cdef.id;
        c->kind = cdef.kind;
        c->def = &cdef;
        if (!cdef.callback.empty()) c->callback = rt.ctrlCallbacks.find(cdef.callback)->second;
        Control& ref = *c;
        p.controls[cdef.id] = std::move(c);
        createControlWidget(p, ref);
    }
    layoutPanel(p.handle);
    if (parentPanel)
        parentPanel->children.push_back(p.handle);
    else
        centerPanel(p.handle);  // a new screen opens in the middle until the program places it
    return p.handle;
}

int displayPanel(int panel) {
    Panel* p = findPanel(panel);
    if (!p || !p->window) return ERR_INVALID_HANDLE;
    keepChildReachable(*p);
    showWindow(p->window);
    if (p->window->isWindow()) p->window->activateWindow();
    return STATUS_OK;
}

int hidePanel(int panel) {
    Panel* p = findPanel(panel);
    if (!p || !p->window) return ERR_INVALID_HANDLE;
    p->window->hide();
    return STATUS_OK;
}

int discardPanel(int panel) {
    Panel* p = findPanel(panel);
    if (!p) return ERR_INVALID_HANDLE;
    for (int child : std::vector<int>(p->children)) discardPanel(child);
    for (auto& [id, c] : p->controls) stopTimer(*c);
    if (p->menuBar) discardMenuBar(p->menuBar);
    endPopup(*p, false);
    if (Panel* parent = findPanel(p->parent)) std::erase(parent->children, panel);

    auto& panels = runtime().panels;
    auto node = panels.extract(panel);  // the handle is dead from here on
    panelDiscarded();
    destroyWidgetSoon(node.mapped()->window);
    return STATUS_OK;
}

int installPopup(int panel) {
    Panel* p = findPanel(panel);
    if (!p || !p->window) return ERR_INVALID_HANDLE;
    if (p->popup) return displayPanel(panel);
    p->window->hide();
    if (!p->window->isWindow()) {
        // A child shown as a popup becomes a dialog window over its parent, at the same place.
        const QPoint global = p->window->parentWidget()->mapToGlobal(p->window->pos());
        Panel* parent = findPanel(p->parent);
        p->window->setParent(parent && parent->window ? parent->window->window() : nullptr, Qt::Dialog);
        p->window->setGeometry(QRect(global, p->window->size()));
    }
    p->window->setWindowModality(Qt::ApplicationModal);
    p->popup = true;
    runtime().popupStack.push_back(panel);
    showWindow(p->window);
    p->window->activateWindow();
    return STATUS_OK;
}

int removePopup(int panel) {
    Panel* p = findPanel(panel);
    if (!p || !p->popup) return p ? ERR_FAILED : ERR_INVALID_HANDLE;
    endPopup(*p, true);
    return STATUS_OK;
}

bool panelExists(int panel) { return findPanel(panel) != nullptr; }

int panelResourceId(int panel) {
    Panel* p = findPanel(panel);
    return p ? p->resourceId : ERR_INVALID_HANDLE;
}

int setPanelAttr(int panel, PanelAttr attr, int value) {
    Panel* p = findPanel(panel);
    if (!p || !p->window || !p->content) return ERR_INVALID_HANDLE;
    switch (attr) {
        case PanelAttr::Left:
            setPanelPosition(*p, {value, panelPosition(*p).y()});
            break;
        case PanelAttr::Top:
            setPanelPosition(*p, {panelPosition(*p).x(), value});
            break;
        case PanelAttr::Width:
        case PanelAttr::Height: {
            if (value < 0) return ERR_OUT_OF_RANGE;
            QSize size = p->content->size();
            (attr == PanelAttr::Width ? size.rwidth() : size.rheight()) = toPixels(*p, value);
            p->content->resize(size);
            refitPanel(*p);
            layoutPanel(panel);
            break;
        }
        case PanelAttr::Visible:
            return value ? displayPanel(panel) : hidePanel(panel);
        case PanelAttr::TitleBarVisible:
            p->titleBarVisible = value != 0;
            if (p->window->isWindow() && !p->titleStrip) {
                const bool shown = p->window->isVisible();
                p->window->setWindowFlag(Qt::FramelessWindowHint, !p->titleBarVisible);
                if (shown) p->window->show();
            }
            layoutPanel(panel);
            break;
        case PanelAttr::Title:
            return ERR_WRONG_KIND;
    }
    return STATUS_OK;
}

int setPanelAttr(int panel, PanelAttr attr, std::string_view value) {
    Panel* p = findPanel(panel);
    if (!p || !p->window) return ERR_INVALID_HANDLE;
    if (attr != PanelAttr::Title) return ERR_WRONG_KIND;
    p->title = std::string(value);
    p->window->setWindowTitle(toQString(value));
    if (p->titleStrip) p->titleStrip->setText(toQString(value));
    return STATUS_OK;
}

int getPanelAttr(int panel, PanelAttr attr, int& value) {
    Panel* p = findPanel(panel);
    if (!p || !p->window || !p->content) return ERR_INVALID_HANDLE;
    switch (attr) {
        case PanelAttr::Left:
            value = panelPosition(*p).x();
            break;
        case PanelAttr::Top:
            value = panelPosition(*p).y();
            break;
        case PanelAttr::Width:
            value = toUnits(*p, p->content->width());
            break;
        case PanelAttr::Height:
            value = toUnits(*p, p->content->height());
            break;
        case PanelAttr::Visible:
            value = p->window->isHidden() ? 0 : 1;
            break;
        case PanelAttr::TitleBarVisible:
            value = p->titleBarVisible ? 1 : 0;
            break;
        case PanelAttr::Title:
            return ERR_WRONG_KIND;
    }
    return STATUS_OK;
}

int getPanelAttr(int panel, PanelAttr attr, std::string& value) {
    Panel* p = findPanel(panel);
    if (!p) return ERR_INVALID_HANDLE;
    if (attr != PanelAttr::Title) return ERR_WRONG_KIND;
    value = p->title;
    return STATUS_OK;
}

int setMenuBarVisible(int panel, bool visible) {
    Panel* p = findPanel(panel);
    if (!p || !p->window || !p->content) return ERR_INVALID_HANDLE;
    p->menuBarVisible = visible;
    layoutPanel(panel);
    return STATUS_OK;
}

bool menuBarVisible(int panel) {
    const Panel* p = findPanel(panel);
    return p && p->menuBar && p->menuBarVisible;
}

int getPanelFit(int panel, int& minWidth, int& maxWidth, int& maxHeight) {
    Panel* p = findPanel(panel);
    if (!p || !p->window || !p->content) return ERR_INVALID_HANDLE;
    // What the window shows above its client area: its menu bar and its title strip.
    const int above = std::max(0, p->content->y());
    QMenuBar* bar = nullptr;
    if (auto it = runtime().menuBars.find(p->menuBar); p->menuBar && it != runtime().menuBars.end())
        bar = it->second.bar;
    minWidth = bar ? toUnits(*p, bar->sizeHint().width()) : 0;
    const QRect area = screenArea();
    if (area.isEmpty()) {
        maxWidth = maxHeight = INT_MAX;
        return STATUS_OK;
    }
    maxWidth = std::max(0, toUnits(*p, area.width() - WINDOW_FRAME_WIDTH));
    maxHeight = std::max(0, toUnits(*p, area.height() - WINDOW_DECORATION_HEIGHT - above));
    return STATUS_OK;
}

int centerPanel(int panel) {
    Panel* p = findPanel(panel);
    if (!p || !p->window || !p->content) return ERR_INVALID_HANDLE;
    const QSize size = p->window->size();
    QRect area;
    if (Panel* parent = findPanel(p->parent); parent && parent->content)
        area = QRect(QPoint(0, 0), parent->content->size());
    else
        area = screenArea();
    placeWindow(*p, {area.left() + (area.width() - size.width()) / 2,
                     area.top() + (area.height() - size.height()) / 2});
    return STATUS_OK;
}

int setActiveCtrl(int panel, int control) {
    Control* c = findControl(panel, control);
    if (!c) return findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    findPanel(panel)->activeCtrl = control;
    if (c->widget) c->widget->setFocus(Qt::OtherFocusReason);
    return STATUS_OK;
}

int getActiveCtrl(int panel, int& control) {
    Panel* p = findPanel(panel);
    if (!p) return ERR_INVALID_HANDLE;
    control = p->activeCtrl;
    if (QWidget* focus = p->window ? p->window->focusWidget() : nullptr)
        for (const auto& [id, c] : p->controls)
            if (c->widget && (c->widget == focus || c->widget->isAncestorOf(focus))) control = id;
    return STATUS_OK;
}

int setCtrlCallbackData(int panel, int control, void* data) {
    Control* c = findControl(panel, control);
    if (!c) return findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    c->callbackData = data;
    return STATUS_OK;
}

int repaintCtrl(int panel, int control) {
    Control* c = findControl(panel, control);
    if (!c) return findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    if (c->widget && !drawWindowJustShown(c->widget->window())) c->widget->repaint();
    return STATUS_OK;
}

int bringCtrlToFront(int panel, int control) {
    Control* c = findControl(panel, control);
    if (!c) return findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    // Child panels are siblings of the controls in the panel's client area, so one raise puts the
    // control over them too.
    if (c->widget) c->widget->raise();
    if (c->caption) c->caption->raise();
    return STATUS_OK;
}

int repaintPanel(int panel) {
    Panel* p = findPanel(panel);
    if (!p || !p->window) return ERR_INVALID_HANDLE;
    if (!drawWindowJustShown(p->window->window())) p->window->repaint();
    return STATUS_OK;
}

}  // namespace platform
