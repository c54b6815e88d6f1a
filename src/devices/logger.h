// The logger link: the Connect List and the CONNECT panel, the link timer that polls the live
// accelerometers and serves the user's requests, and the Bluetooth setup popup.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace devices {

// The user's requests to the logger, served by the next link tick that hears it.
enum LoggerRequest {
    kSetupRequest = 0,
    kOffloadRequest = 1,
    kZeroAxRequest = 2,
    kZeroAyRequest = 3,
    kResetRequest = 4,
    kPinRequest = 5,
    kNameRequest = 6,
    kLoggerRequests = 7,
};

constexpr int kLoggerNameLength = 11;    // driver and circuit fields on the wire
constexpr int kParamBlockLength = 32;    // the parameter block after FA 76
constexpr int kNoAnswerLimit = 20;       // silent ticks before the link is dropped
constexpr int kFieldColour = 0x9999FF;   // a field the logger holds
constexpr int kEditedColour = 0xFF0000;  // a field edited but not yet written

struct LoggerLink {
    std::array<int, kLoggerRequests> loggerRequest{};
    int loggerSampling = 0;  // 0 Low, 1 High
    int serialNumber = 0;
    int flashStatus = 0;
    int loggerMonth = 0;  // the logger's date as read at connection
    int loggerDay = 0;
    int deviceConnected = 0;
    int noAnswerCount = 0;
    std::array<int, core::kClientRows> clientRowPort{};
    int connectListPanel = 0;
    int loggerPanel = 0;
    int btSetupPanel = 0;
    int offloadFailCount = 0;  // abandoned transfers of the logger's current run
};

extern LoggerLink loggerLink;

// Registers every logger callback and sets the main menu's logger road.
void registerLoggerCallbacks();

// The main menu's logger button: the Connect List with two or more clients, else a direct connection.
void openLogger();
// Opens core::settings.comPort, reads the parameter block and shows the CONNECT panel. The request is
// sent retries + 1 times before giving up.
void connectLogger(int retries, long baud);
// Reads the parameter block again and shows it; 1 on success, 0 after retries + 2 unanswered sends.
int refreshLoggerParams(int retries);
// Forgets every pending request (a new connection, leaving, a lost link).
void clearLoggerRequests();
// Switches the link timer on or off.
void enableLinkTimer(bool on);

// The logger's names arrive as bytes; shown as Latin-1 text. Typed names go back the same way.
std::string textFromWire(const char* bytes, int length);
std::string wireFromText(std::string_view text);
// The first word of a text: leading blanks skipped, cut at the next blank.
std::string firstWord(std::string_view text);
bool isNameCharacter(unsigned char c);
// The month's three-letter name; "JAN" outside 1..12.
const char* monthName(int month);

int Connecting(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exitcon(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int utmcon(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int update(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int offload(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int resubox(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int zeroax(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int zeroay(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int smp(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int drv(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int circ(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exubcon(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int btsetup(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int chgpin(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int chgname(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exitbt(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Served by the link tick (logger_link.cpp, logger_bluetooth.cpp).
void serveBluetooth(int request);
void serveOffload();

}  // namespace devices
