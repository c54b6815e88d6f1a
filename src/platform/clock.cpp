// Date, time and delays. A delay is a plain sleep: no event, tick or repaint is processed meanwhile.
#include <QDateTime>
#include <chrono>
#include <thread>

#include "platform/detail/test_hooks.h"
#include "platform/ui.h"

namespace platform {
namespace detail {
namespace {
bool virtualClock = false;
double virtualNow = 0.0;
}  // namespace

void useVirtualClock(bool on) {
    virtualClock = on;
    virtualNow = 0.0;
}

double virtualSeconds() { return virtualNow; }

double monotonicSeconds() {
    if (virtualClock) return virtualNow;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace detail

DateTime currentDateTime() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

void delaySeconds(double s) {
    if (!(s > 0)) return;
    if (detail::virtualClock) {
        detail::virtualNow += s;
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

}  // namespace platform
