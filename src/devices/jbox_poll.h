// The J-box tool's poll: every 0.2 s it reads the four inputs (and the tyre-pressure block), shows them,
// and then serves at most one pending request. Requests run inside a service frame: the timer off, a
// pause and both queues flushed before, the timer on again after.
#pragma once

namespace devices {

int jtmcon(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

void jboxTimerOn(bool on);
void flushJboxQueues();
// The opening of every request: timer off, 0.3 s, both queues flushed.
void beginJboxService();
// After a success: 0.3 s and both queues flushed.
void settleJboxPort();
// The request branches' message boxes: titled "INFO", or "ERROR" by language.
void jboxInfo(const char* english, const char* italian);
void jboxError(const char* english, const char* italian);
// Reads the reply to one poll into the state record; false when the J-box did not answer.
bool readJboxPoll();
// The readings and voltages of the inputs that reported a sensor, at their panel positions.
void showJboxReadings();

}  // namespace devices
