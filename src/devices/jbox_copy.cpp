/*
 * Menu items become jbox.copyRequest (a code 1 to 36) or jbox.flipRequest, and the poll serves
 * them with serveCopy or serveFlip inside its service frame. A copy code names source, kind and
 * target in menu order; the J-box gets a different one-byte code for the same copy and must echo
 * it in its reply.
 */
#include "devices/jbox_copy.h"

#include <string>

#include "core/settings.h"
#include "devices/framing.h"
#include "devices/jbox_poll.h"
#include "devices/jbox_state.h"
#include "platform/serial.h"
#include "platform/ui.h"

namespace devices {

using core::tr;

// Nine codes per source, three per kind, one per other input: e.g. code 14 gives from 2, kind 2, k
// 2, and as k is not below from, to is 3.
bool decodeCopyCode(int code, int& from, int& kind, int& to) {
    if (code < 1 || code > 36) return false;
    from = (code - 1) / 9 + 1;
    kind = (code - 1) % 9 / 3 + 1;
    const int k = (code - 1) % 3 + 1;  // the target's place among the three other inputs
    to = k < from ? k : k + 1;
    return true;
}

int copyCode(int from, int kind, int to) {
    // The inverse of decodeCopyCode: from 2, kind 2, to 3 gives 9 + 3 + 2 = 14.
    return (from - 1) * 9 + (kind - 1) * 3 + (to < from ? to : to - 1);
}

// E.g. a valve copy from 2 to 3 is 100 + 10 + 2 = 112; the largest, 232, still fits one byte.
int copyWireCode(int from, int kind, int to) { return (kind - 1) * 100 + (from - 1) * 10 + (to - 1); }

int copyJboxCalibration(int from, int to, int kind) {
    if (from < 1 || from > 4 || to < 1 || to > 4 || kind < 1 || kind > 3) return 0;
    const int w = copyWireCode(from, kind, to);
    sendCommand(jbox.jboxComPort, 0xFD, 0xFC, 0xFB, 0xFD, w, 0.1);
    return waitReplyHeader(jbox.jboxComPort, 0xFD, w, 0.3, 10, 3) ? 1 : 0;
}

void chooseCopy(int code) {
    if (jbox.copyRequest == 0) jbox.copyRequest = code;
}

void Flip(int, int, void*, int) {
    if (jbox.flipRequest == 0) jbox.flipRequest = 1;
}

void registerCopyCallbacks() {
    for (int from = 1; from <= 4; ++from)
        for (int kind = 1; kind <= 3; ++kind)
            for (int to = 1; to <= 4; ++to) {
                if (to == from) continue;
                // P, V or S by kind, then the source and target digits, e.g. V23 for code 14.
                const std::string name = std::string(1, "PVS"[kind - 1]) + char('0' + from) + char('0' + to);
                const int code = copyCode(from, kind, to);
                platform::registerMenuCallback(name, [code](int, int, void*, int) { chooseCopy(code); });
            }
}

void serveCopy() {
    beginJboxService();
    int from = 0, kind = 0, to = 0;
    const int result =
        decodeCopyCode(jbox.copyRequest, from, kind, to) ? copyJboxCalibration(from, to, kind) : 0;
    // Cleared whatever the result; an invalid code counts as a failed copy.
    jbox.copyRequest = 0;
    if (result == 0) {
        platform::messagePopup(tr("ERROR", "ERRORE"),
                               tr("CALIBRATION COPY ERROR", "ERRORE COPIA CALIBRAZIONI"));
        jboxTimerOn(true);
        return;
    }
    platform::messagePopup(tr("MESSAGE", "MESSAGGIO"), tr("CALIBRATIONS COPIED", "CALIBRAZIONI COPIATE"));
    jboxTimerOn(true);
    // Only a successful copy flushes the queues.
    flushJboxQueues();
}

void serveFlip() {
    // The panel follows the new order even if the J-box never hears of it: the J-box confirms nothing.
    jbox.flipRequest = 0;
    // Any positive value becomes 0 and 0 or below becomes 1; the new value is the byte sent after
    // the frame.
    jbox.jboxFlip = jbox.jboxFlip > 0 ? 0 : 1;
    beginJboxService();
    sendCommand(jbox.jboxComPort, 0xFD, 0xFC, 0xFB, 0xE9, 0xF3, 0.2);
    platform::ComWrtByte(jbox.jboxComPort, jbox.jboxFlip);
    jboxTimerOn(true);
}

}  // namespace devices
