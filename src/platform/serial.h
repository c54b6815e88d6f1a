// Serial ports, chosen by number (COM1..COM99). All calls block the caller on the UI thread and never
// run the event loop. Every port is raw 8N1 with no flow control, no echo and no line translation.
//
// Port numbers map to host devices: a link named "COMn" in the ports folder wins (a USB adapter, a
// Bluetooth serial link or a test's pseudo-terminal is linked there); without one, the fixed map
// COM1-16 -> /dev/ttyS0-15, COM17-48 -> /dev/ttyUSB0-31, COM49-80 -> /dev/ttyACM0-31,
// COM81-99 -> /dev/rfcomm0-18.
#pragma once

#include <string>

namespace platform {

constexpr int kComMin = 1;
constexpr int kComMax = 99;

constexpr int COM_TIMEOUT = -99;     // ComRdByte: nothing arrived within the port's time-out
constexpr int COM_BUSY = -7;         // the port exists but cannot be opened (in use, no permission)
constexpr int COM_NO_PORT = -1;      // no such port, or it is not open
constexpr int COM_FAILED = -2;       // any other failure

// The ports folder (default ~/.quorvist/ports); tests point it at a temporary folder.
void setPortsFolder(std::string folder);
std::string portsFolder();
// The host device a port number maps to ("" for a number outside 1..99).
std::string comDevicePath(int port);

// Opens with default settings, used by the port scan: >= 0 open, COM_BUSY when the port exists but cannot
// be opened, another negative value when it does not exist. Never blocks.
int OpenCom(int port, const char* name = "");
// Opens at the given settings; an open port is closed and opened again. 0 on success, < 0 on failure.
// Queue sizes are ignored.
int OpenComConfig(int port, const char* name, long baud, int parity, int dataBits, int stopBits,
                  int inQueue = 1, int outQueue = 1);
// Closes; later calls on the port fail at once. Waits for bytes already written to go out first.
int CloseCom(int port);
// The one time-out (seconds) bounding every single read and write on the port, kept until set again.
int SetComTime(int port, double seconds);
// Discards every received byte not yet read.
int FlushInQ(int port);
// Output is never held back by this layer: waits until what was written has gone out.
int FlushOutQ(int port);
// Hands one byte to the OS at once. 1 on success, < 0 on failure.
int ComWrtByte(int port, int byte);
// 0..255, or COM_TIMEOUT after waiting out the time-out, or < 0 when the port is not open.
int ComRdByte(int port);
// Reads up to count bytes, each within the time-out; returns the number read (stops at the first
// time-out), < 0 when the port is not open.
int ComRd(int port, char* buffer, int count);
bool comIsOpen(int port);
void closeAllComPorts();  // tests and shutdown

}  // namespace platform
