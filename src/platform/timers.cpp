// Timer controls: ticks come only from the event loop (the main one or a dialog's), one at a time per
// timer. A tick falling due while the timer's previous tick is still running, or while all timer
// callbacks are suspended, is dropped.
#include <QTimer>
#include <cmath>

#include "platform/detail/host.h"
#include "platform/detail/runtime_state.h"
#include "platform/ui.h"

namespace platform {
namespace detail {
namespace {

constexpr double MIN_INTERVAL_MS = 1.0;
constexpr double MAX_INTERVAL_MS = 24.0 * 3600 * 1000;

int intervalMs(double seconds) {
    return int(std::clamp(std::round(seconds * 1000.0), MIN_INTERVAL_MS, MAX_INTERVAL_MS));
}

}  // namespace

void setupTimer(Control& c) {
    auto* timer = new QTimer(c.widget);
    timer->setTimerType(Qt::PreciseTimer);
    const int panel = c.panel, id = c.id;
    QObject::connect(timer, &QTimer::timeout, timer, [panel, id] {
        QtDelivery delivery;
        tickTimer(panel, id);
    });
    c.timer = timer;
    c.interval = c.def->interval;
    c.enabled = c.def->enabled;
    timer->setInterval(intervalMs(c.interval));
    if (c.enabled && c.interval > 0) timer->start();  // no interval yet: waits for one
}

void stopTimer(Control& c) {
    c.enabled = false;
    if (c.timer) c.timer->stop();
}

int setTimerAttr(Control& c, CtrlAttr attr, double value) {
    if (c.kind != Kind::Timer || !c.timer) return ERR_WRONG_KIND;
    if (attr == CtrlAttr::Interval) {
        if (!(value > 0)) return ERR_OUT_OF_RANGE;
        c.interval = value;
        c.timer->setInterval(intervalMs(value));  // a running timer starts a fresh interval
        if (c.enabled && !c.timer->isActive()) c.timer->start();
        return STATUS_OK;
    }
    c.enabled = value != 0;
    if (c.enabled && c.interval > 0)
        c.timer->start(intervalMs(c.interval));
    else
        c.timer->stop();
    return STATUS_OK;
}

int tickTimer(int panel, int control) {
    Control* c = findControl(panel, control);
    if (!c) return findPanel(panel) ? ERR_INVALID_CONTROL : ERR_INVALID_HANDLE;
    if (c->kind != Kind::Timer) return ERR_WRONG_KIND;
    if (c->ticking || runtime().timersSuspended) return STATUS_OK;  // dropped, not queued
    c->ticking = true;
    dispatchCtrlEvent(panel, control, EVENT_TIMER_TICK, 0, 0);
    if (Control* still = findControl(panel, control)) still->ticking = false;
    return STATUS_OK;
}

}  // namespace detail

int suspendTimerCallbacks() {
    detail::runtime().timersSuspended = true;
    return STATUS_OK;
}

int resumeTimerCallbacks() {
    detail::runtime().timersSuspended = false;
    return STATUS_OK;
}

}  // namespace platform
