#include "devices/framing.h"

#include "platform/serial.h"
#include "platform/ui.h"

namespace devices {
namespace {

// One search under the budget: true once `wanted` has been read.
bool findByte(int port, int wanted, int readsPerPass, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        for (int read = 0; read < readsPerPass; ++read) {
            const int b = platform::ComRdByte(port);
            if (b == wanted) return true;
            // A closed port fails at once and will not recover within the budget.
            if (b < 0 && b != platform::COM_TIMEOUT) return false;
        }
    }
    return false;
}

}  // namespace

int openComPort(int port, long baud) { return platform::OpenComConfig(port, "", baud, 0, 8, 1, 1, 1); }

void sendCommand(int port, int b1, int b2, int b3, int b4, int b5, double timeout) {
    platform::SetComTime(port, timeout);
    platform::FlushInQ(port);
    platform::FlushOutQ(port);
    const int frame[6] = {0xFF, b1, b2, b3, b4, b5};
    for (int i = 0; i < 6; ++i) {
        platform::ComWrtByte(port, frame[i]);
        platform::delaySeconds(i < 5 ? 0.01 : 0.1);
    }
}

int waitReplyHeader(int port, int h1, int h2, double timeout, int readsPerPass, int passes) {
    platform::SetComTime(port, timeout);
    if (!findByte(port, h1, readsPerPass, passes)) return 0;
    return findByte(port, h2, readsPerPass, passes) ? 1 : 0;
}

}  // namespace devices
