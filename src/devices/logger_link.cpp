// The link timer of the CONNECT panel: the live accelerometers, the silent-logger count and the user's
// requests, each served inside the tick with the timer off; and the panel's own callbacks.
#include <cctype>

#include "circuit/gps_tool.h"
#include "core/app_state.h"
#include "core/device_state.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "devices/framing.h"
#include "devices/logger.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "ui/panels/logger.h"

namespace devices {

using core::settings;
using core::tr;
using platform::CtrlAttr;
using namespace ui;

namespace {

// Keeps the CONNECT panel working while the logger is connected. Each timer tick in utmcon empties
// the input, sends the live-value command and reads four bytes to show the two axis values. After
// kNoAnswerLimit silent ticks in a row it leaves the logger. Otherwise it calls serveRequests,
// which handles pending flags in a fixed order: reset, AX zero, AY zero, setup, PIN, name,
// offload. A failed reset or AX zero ends the tick, and from AY zero on, the first pending flag
// served ends it. The panel callbacks only raise flags, and name edits are filtered through
// checkName.
constexpr double kLiveScale = 12.94;
// Driver field, circuit field and one sampling byte: 23 bytes with 11-byte names.
constexpr int kSetupRecordLength = 2 * kLoggerNameLength + 1;
// How many times one setup is sent before the echo is accepted as it stands.
constexpr int kSetupExchanges = 6;

int panel6() { return loggerLink.loggerPanel; }

// Every serve path ends here or in an equivalent, so the timer never stays off after a request.
void finishRequest(int request) {
    enableLinkTimer(true);
    loggerLink.loggerRequest[request] = 0;
}

void errorMessage(const char* english, const char* italian) {
    platform::messagePopup(tr("ERROR", "ERRORE"), tr(english, italian));
}

// Closes the link and goes back to the main menu with its title, focus and tooltips.
void leaveLogger() {
    // The GPS tool borrows this port: it goes first, so no live timer polls a closed port.
    circuit::closeGpsTool();
    enableLinkTimer(false);
    platform::CloseCom(settings.comPort);
    platform::delaySeconds(0.5);
    // The Bluetooth popup is discarded only if it is still open; exitbt zeroes the handle when the
    // user closes it.
    if (loggerLink.btSetupPanel > 0) platform::discardPanel(loggerLink.btSetupPanel);
    loggerLink.btSetupPanel = 0;
    platform::discardPanel(loggerLink.loggerPanel);
    loggerLink.loggerPanel = 0;
    // Nothing asked of this logger may run on the next one.
    clearLoggerRequests();
    core::returnToMainMenu(true);
}

// The 0x80 reset; true when it succeeded and the tick goes on.
bool serveReset() {
    const int port = settings.comPort;
    enableLinkTimer(false);
    sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0x80, 0.2);
    if (waitReplyHeader(port, 0xFA, 0x80, 0.1, 20, 2) && refreshLoggerParams(2)) {
        platform::messagePopup("INFO", tr("RESET COMPLETED", "RESET COMPLETATO"));
        finishRequest(kResetRequest);
        return true;
    }
    errorMessage("RESET ERROR", "ERRORE RESET");
    finishRequest(kResetRequest);
    return false;
}

// Zeroes one axis; true when the logger answered.
bool serveZero(bool ax) {
    const int port = settings.comPort;
    const int code = ax ? 0x82 : 0x84;
    enableLinkTimer(false);
    sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, code, 0.2);
    const int request = ax ? kZeroAxRequest : kZeroAyRequest;
    if (waitReplyHeader(port, 0xFA, code, 0.1, 20, 3)) {
        platform::messagePopup("INFO", ax ? tr("ACCEL X ZERO COMPLETED", "AZZERAMENTO AX COMPLETATO")
                                          : tr("ACCEL Y ZERO COMPLETED", "AZZERAMENTO AY COMPLETATO"));
        platform::delaySeconds(0.3);
        finishRequest(request);
        return true;
    }
    if (ax)
        errorMessage("ACCEL X ZERO ERROR", "ERRORE AZZERAMENTO AX");
    else
        errorMessage("ACCEL Y ZERO ERROR", "ERRORE AZZERAMENTO AY");
    finishRequest(request);
    return false;
}

// A name as its 11-byte field: the characters, a zero when shorter, zeros after.
void putNameField(unsigned char* field, const std::string& wire) {
    for (int i = 0; i < kLoggerNameLength; ++i)
        field[i] = i < static_cast<int>(wire.size()) ? static_cast<unsigned char>(wire[i]) : 0;
}

// The echoed field equals the name sent, letter case ignored, up to the first zero.
bool sameName(const unsigned char* sent, const int* echo) {
    for (int i = 0; i < kLoggerNameLength; ++i) {
        if (echo[i] < 0) return false;
        if (std::tolower(sent[i]) != std::tolower(echo[i])) return false;
        if (sent[i] == 0) return true;
    }
    return true;
}

void serveSetup() {
    const int port = settings.comPort;
    const int p = panel6();
    enableLinkTimer(false);
    // Kept so the old values can be put back if the logger never received the record.
    const std::string previousDriver = core::logger.loggerDriver;
    const std::string previousCircuit = core::logger.loggerCircuit;
    const int previousSampling = loggerLink.loggerSampling;

    std::string driverText, circuitText;
    int sampling = 0;
    platform::getCtrlVal(p, PANEL_6_DRIVER, driverText);
    platform::getCtrlVal(p, PANEL_6_CIRCUIT, circuitText);
    platform::getCtrlIndex(p, PANEL_6_SAMPLING, sampling);
    // GPS firmware always gets sampling index 1, whatever the user chose.
    if (core::isGpsFirmware(core::logger.deviceFirmware)) sampling = 1;
    // Takes the first word, converts it to Latin-1 and cuts it to 11 bytes before it is stored or
    // sent.
    std::string driver = wireFromText(firstWord(driverText)).substr(0, kLoggerNameLength);
    std::string circuit = wireFromText(firstWord(circuitText)).substr(0, kLoggerNameLength);
    // The new names are stored before the exchange, so runs are filed under them. Only the
    // no-record branch below puts the old ones back.
    core::logger.loggerDriver = textFromWire(driver.c_str(), kLoggerNameLength);
    core::logger.loggerCircuit = textFromWire(circuit.c_str(), kLoggerNameLength);
    loggerLink.loggerSampling = sampling;

    unsigned char record[kSetupRecordLength];
    putNameField(record, driver);
    putNameField(record + kLoggerNameLength, circuit);
    record[kSetupRecordLength - 1] = static_cast<unsigned char>(sampling);

    bool driverOk = false, circuitOk = false, samplingOk = false;
    bool recordWritten = false;
    // Each exchange sends the command, waits for the header, writes the record and reads its
    // 23-byte echo. The loop stops at the first echo that matches in full; after six tries the
    // last echo's results stand.
    for (int exchange = 0; exchange < kSetupExchanges; ++exchange) {
        sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0x78, 0.2);
        if (!waitReplyHeader(port, 0xFA, 0x78, 0.2, 10, 3)) {
            errorMessage("SETUP ERROR", "ERRORE SETUP");
            // A logger that never took the record still holds what it held, and its runs must be filed
            // under those names; once a record went out it holds the new ones. The user's entries stay
            // on the panel for another try.
            if (!recordWritten) {
                core::logger.loggerDriver = previousDriver;
                core::logger.loggerCircuit = previousCircuit;
                loggerLink.loggerSampling = previousSampling;
            }
            platform::setCtrlVal(p, PANEL_6_DRIVER, driverText);
            platform::setCtrlVal(p, PANEL_6_CIRCUIT, circuitText);
            enableLinkTimer(true);
            platform::setActiveCtrl(p, PANEL_6_UCOMMENT);
            loggerLink.loggerRequest[kSetupRequest] = 0;
            return;
        }
        for (unsigned char b : record) platform::ComWrtByte(port, b);
        recordWritten = true;
        // The boxes are blanked during the exchange and refilled from the stored names afterwards.
        platform::setCtrlVal(p, PANEL_6_DRIVER, " ");
        platform::setCtrlVal(p, PANEL_6_CIRCUIT, " ");
        int echo[kSetupRecordLength];
        for (int& b : echo) b = platform::ComRdByte(port);
        driverOk = sameName(record, echo);
        circuitOk = sameName(record + kLoggerNameLength, echo + kLoggerNameLength);
        samplingOk = echo[kSetupRecordLength - 1] == sampling;
        if (driverOk && circuitOk && samplingOk) break;
    }
    // Only the fields the logger confirmed go back to the base colour. An unconfirmed field keeps
    // the edited colour.
    if (driverOk) platform::setCtrlAttr(p, PANEL_6_DRIVER, CtrlAttr::TextBgColour, kFieldColour);
    if (circuitOk) platform::setCtrlAttr(p, PANEL_6_CIRCUIT, CtrlAttr::TextBgColour, kFieldColour);
    if (samplingOk) platform::setCtrlAttr(p, PANEL_6_SAMPLING, CtrlAttr::TextBgColour, kFieldColour);
    platform::setCtrlVal(p, PANEL_6_DRIVER, core::logger.loggerDriver);
    platform::setCtrlVal(p, PANEL_6_CIRCUIT, core::logger.loggerCircuit);
    platform::setCtrlIndex(p, PANEL_6_SAMPLING, sampling);
    enableLinkTimer(true);
    platform::setCtrlAttr(p, PANEL_6_UPDATEUBOX, CtrlAttr::Visible, 0);
    platform::setActiveCtrl(p, PANEL_6_UCOMMENT);
    loggerLink.loggerRequest[kSetupRequest] = 0;
}

void serveRequests() {
    const auto& req = loggerLink.loggerRequest;
    if (req[kResetRequest] && !serveReset()) return;
    if (req[kZeroAxRequest] && !serveZero(true)) return;
    if (req[kZeroAyRequest]) {
        serveZero(false);
        return;
    }
    if (req[kSetupRequest]) {
        serveSetup();
        return;
    }
    if (req[kPinRequest]) {
        serveBluetooth(kPinRequest);
        return;
    }
    if (req[kNameRequest]) {
        serveBluetooth(kNameRequest);
        return;
    }
    if (req[kOffloadRequest]) serveOffload();
}

void setRequest(int request) {
    if (loggerLink.loggerRequest[request] == 0) loggerLink.loggerRequest[request] = 1;
}

// A name box after an edit: only 0-9, A-Z and a-z stay.
void checkName(int panel, int control) {
    std::string text;
    platform::getCtrlVal(panel, control, text);
    std::string cleaned;
    for (char c : text)
        if (isNameCharacter(static_cast<unsigned char>(c))) cleaned += c;
    // One message per edit, however many characters were removed. "Ro ssi!" becomes "Rossi".
    if (cleaned.size() != text.size())
        platform::messagePopup(tr("Error", "Errore"),
                               tr("Character not allowed", "Carattere non consentito"));
    platform::setCtrlVal(panel, control, cleaned);
    // Marks the field as edited and shows the upload button that raises the setup request.
    platform::setCtrlAttr(panel, control, CtrlAttr::TextBgColour, kEditedColour);
    platform::setCtrlAttr(panel, PANEL_6_UPDATEUBOX, CtrlAttr::Visible, 1);
}

bool confirmZero(bool ax) {
    return platform::confirmPopup(tr("MESSAGE", "MESSAGGIO"),
                                  ax ? tr("CONFIRM ZERO AX ?", "PROCEDERE CON AZZERAMENTO AX ?")
                                     : tr("CONFIRM ZERO AY ?", "PROCEDERE CON AZZERAMENTO AY ?")) == 1;
}

}  // namespace

int utmcon(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_TIMER_TICK) return 0;
    const int port = settings.comPort;
    // The live answer has no header: a stray byte left in the queue would shift every reading after it.
    platform::FlushInQ(port);
    // The six bytes go out one at a time, 10 ms apart.
    for (int b : {0xFF, 0xFD, 0xFC, 0xFB, 0xFA, 0x7C}) {
        platform::ComWrtByte(port, b);
        platform::delaySeconds(0.01);
    }
    int live[4];
    for (int& b : live) {
        b = platform::ComRdByte(port);
        // A reply cut short counts as one silent tick. The count resets only after a complete
        // reply, so kNoAnswerLimit silent ticks in a row close the link.
        if (b < 0) {
            if (++loggerLink.noAnswerCount >= kNoAnswerLimit) {
                loggerLink.noAnswerCount = 0;
                leaveLogger();
            }
            return 0;
        }
    }
    loggerLink.noAnswerCount = 0;
    // The divisor is 10 for firmware 300–349 and 470 otherwise. For bytes 100 and 120 the
    // difference is 20, giving 20 × 12.94 / 470 ≈ 0.55, or 25.88 on a gyro unit.
    const double divisor =
        core::logger.deviceFirmware >= 300 && core::logger.deviceFirmware <= 349 ? 10.0 : 470.0;
    platform::setCtrlVal(panel6(), PANEL_6_AX, (live[2] - live[0]) * kLiveScale / divisor);
    platform::setCtrlVal(panel6(), PANEL_6_AY, (live[3] - live[1]) * kLiveScale / divisor);
    // Requests are served only after a complete live reply, so a silent logger keeps them waiting.
    serveRequests();
    return 0;
}

int update(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) setRequest(kSetupRequest);
    return 0;
}

// Raises the offload flag once and dims the button, so it cannot be pressed again while the
// request is pending.
int offload(int panel, int control, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT || loggerLink.loggerRequest[kOffloadRequest] != 0) return 0;
    loggerLink.loggerRequest[kOffloadRequest] = 1;
    platform::setActiveCtrl(panel, PANEL_6_UCOMMENT);
    platform::setCtrlAttr(panel, control, CtrlAttr::Dimmed, 1);
    return 0;
}

int resubox(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) setRequest(kResetRequest);
    return 0;
}

// Zeroing needs a double click and a confirmation. A pending AX zero is not asked for twice.
int zeroax(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_DOUBLE_CLICK && loggerLink.loggerRequest[kZeroAxRequest] == 0 &&
        confirmZero(true))
        loggerLink.loggerRequest[kZeroAxRequest] = 1;
    return 0;
}

int zeroay(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_DOUBLE_CLICK && loggerLink.loggerRequest[kZeroAyRequest] == 0 &&
        confirmZero(false))
        loggerLink.loggerRequest[kZeroAyRequest] = 1;
    return 0;
}

// A sampling change only marks the field and shows the upload button; nothing is sent until
// update.
int smp(int panel, int control, int event, void*, int, int) {
    if (event != platform::EVENT_VAL_CHANGED) return 0;
    platform::setCtrlAttr(panel, control, CtrlAttr::TextBgColour, kEditedColour);
    platform::setCtrlAttr(panel, PANEL_6_UPDATEUBOX, CtrlAttr::Visible, 1);
    return 0;
}

int drv(int panel, int control, int event, void*, int, int) {
    if (event == platform::EVENT_VAL_CHANGED) checkName(panel, control);
    return 0;
}

int circ(int panel, int control, int event, void*, int, int) {
    if (event == platform::EVENT_VAL_CHANGED) checkName(panel, control);
    return 0;
}

// Leaving on commit closes the port and returns to the main menu through leaveLogger.
int exubcon(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) leaveLogger();
    return 0;
}

}  // namespace devices
