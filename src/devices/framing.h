// The command framing every device speaks: a six-byte frame FF b1..b5 out, then a two-byte reply header
// awaited under a read budget. The body of an answer is read by the caller under the time-out the wait
// left on the port.
#pragma once

namespace devices {

constexpr long kDeviceBaud = 57600;

// Opens the port at 8N1 without flow control; an open port is opened again. < 0 when it cannot be opened
// (callers report "CHECK COM PORT" or their own message and stop).
int openComPort(int port, long baud);
// Sets the port's time-out, discards what is pending in and out, then writes FF b1 b2 b3 b4 b5 with a
// 0.01 s pause after each of the first five bytes and 0.1 s after the last.
void sendCommand(int port, int b1, int b2, int b3, int b4, int b5, double timeout);
// Searches for h1 within `passes` passes of `readsPerPass` single reads (each under `timeout`), then for
// h2 with a fresh budget from the byte after h1; bytes between are skipped. 1 when both came, else 0.
int waitReplyHeader(int port, int h1, int h2, double timeout, int readsPerPass, int passes);

}  // namespace devices
