// Connecting to the logger: the Connect List, the parameter block, the CONNECT panel and the date check.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/app_state.h"
#include "core/device_state.h"
#include "core/help.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "devices/framing.h"
#include "devices/logger.h"
#include "platform/serial.h"
#include "platform/table.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/logger.h"

namespace devices {

// Connects to the logger and holds the link state, shared by all the logger code, in loggerLink.
// When two or more clients have a port, openLogger lists them and Connecting connects to the one
// clicked; otherwise openLogger calls connectLogger straight away. connectLogger opens the port
// and asks for the parameter block until it arrives in full. It then replaces the main menu and
// the Connect List with the CONNECT panel, starts the link timer and offers to align the logger's
// date. refreshLoggerParams reads the block again after a reset but updates only the names,
// sampling and counts. The text helpers here are also used by the Bluetooth and link-timer code.
LoggerLink loggerLink;

using core::settings;
using core::tr;
using platform::CtrlAttr;
using namespace ui;

namespace {

// With more rows than this, the table gets scroll bars and a narrower column.
constexpr int kListRowsShown = 9;
// True only while Connecting runs connectLogger. On a port failure it keeps the Connect List open
// so that another client can be chosen.
bool connectingFromList = false;

// One tooltip: the control it belongs to and both texts, of which tr picks one.
struct Tip {
    int control;
    const char* english;
    const char* italian;
};

constexpr Tip kLoggerTips[] = {
    {PANEL_6_CIRCUIT, "Enter Circuit Name", "Scrivi Nome Circuito"},
    {PANEL_6_DRIVER, "Enter Driver Name", "Scrivi Nome Pilota"},
    {PANEL_6_SAMPLING, "Select Sampling Rate", "Selezione Frequenza Campionamento"},
    {PANEL_6_UPDATEUBOX, "Upload Entered Values", "Invia Parametri Modificati"},
    {PANEL_6_TOTRUN, "Total Run Number", "Numero Totale di Run Registrati"},
    {PANEL_6_ROFF, "Runs to Offload", "Run da Scaricare"},
    {PANEL_6_OFFLOADUBOX, "Offload Data", "Scarica i Dati"},
    {PANEL_6_AX, "Ax Value, Double Click to Zero",
     "Valore Accelerometro Longitudinale, Doppio Click per Azzerare"},
    {PANEL_6_AY, "Ay Value, Double Click to Zero",
     "Valore Accelerometro Laterale, Doppio Click per Azzerare"},
    {PANEL_6_UCOMMENT, "Comment to add before offloading data",
     "Aggiungere Commento prima di Scaricare il Run"},
    {PANEL_6_RESET, "Press To Reset Logger", "Resetta il Logger"},
    {PANEL_6_SN, "Serial Number", "Numero di Serie"},
    {PANEL_6_VN, "Firmware Version Number", "Versione Firmware"},
    {PANEL_6_UBOXD, "Logger Date", "Data del Logger"},
    {PANEL_6_FS, "Flash Memory Status", "Stato Memoria Flash"},
    {PANEL_6_BT, "Bluetooth Setup to modify device name and pin",
     "Bluetooth Setup per modificare nome dispositivo e pin"},
};

void setLoggerPanelTips() {
    for (const Tip& t : kLoggerTips)
        platform::setCtrlAttr(loggerLink.loggerPanel, t.control, CtrlAttr::TooltipText,
                              tr(t.english, t.italian));
}

void setConnectListTips() {
    platform::setCtrlAttr(loggerLink.connectListPanel, PANEL_4_CLIENTABLE, CtrlAttr::TooltipText,
                          tr("Click on Client Name to Connect", "Cliccare sul Nome per Collegarsi"));
}

// The firmware number decides the optional controls. 207–299 and 400–499 show the Bluetooth
// button; 300–349 shows the gyro picture and the rate labels. utmcon uses the same 300–349 range
// to choose its divisor.
bool bluetoothFirmware(int fw) { return (fw >= 207 && fw <= 299) || (fw >= 400 && fw <= 499); }
bool gyroFirmware(int fw) { return fw >= 300 && fw <= 349; }

// Safe to call twice, since the handle is zeroed and only a positive handle is discarded;
// connectLogger relies on this.
void discardMainMenu() {
    if (core::app.mainPanel > 0) platform::discardPanel(core::app.mainPanel);
    core::app.mainPanel = 0;
}

void discardConnectList() {
    if (loggerLink.connectListPanel > 0) platform::discardPanel(loggerLink.connectListPanel);
    loggerLink.connectListPanel = 0;
}

// Shows the text in the Connect List's message box and makes the box visible.
void showConnectingText(std::string_view text) {
    const int p = loggerLink.connectListPanel;
    platform::setCtrlVal(p, PANEL_4_TEXTMSG, text);
    platform::setCtrlAttr(p, PANEL_4_TEXTMSG, CtrlAttr::Visible, 1);
    // The connection blocks the loop: the text is painted now or never.
    platform::repaintCtrl(p, PANEL_4_TEXTMSG);
}

// Day 5, month 3 gives "05-MAR" and "05MAR". A month outside 1–12 comes out as JAN through
// monthName.
void buildLoggerDate(int day, int month) {
    core::logger.loggerDateText = platform::format("%02i-%s", day, monthName(month));
    core::logger.loggerDateShort = platform::format("%02i%s", day, monthName(month));
}

// The names, sampling and counts as the logger holds them, on the CONNECT panel.
void showLoggerParams() {
    const int p = loggerLink.loggerPanel;
    platform::setCtrlVal(p, PANEL_6_DRIVER, core::logger.loggerDriver);
    platform::setCtrlVal(p, PANEL_6_CIRCUIT, core::logger.loggerCircuit);
    platform::setCtrlIndex(p, PANEL_6_SAMPLING, loggerLink.loggerSampling);
    platform::setCtrlVal(p, PANEL_6_TOTRUN, core::logger.totalRuns);
    platform::setCtrlVal(p, PANEL_6_ROFF, core::logger.runsToOffload);
}

// Reads the block after its header; false, with nothing stored, when a byte did not come in time.
bool readParamBlock() {
    // The layout: two name fields of kLoggerNameLength bytes each (driver, then circuit); then
    // sampling, runs to offload, total runs, month, day and flash status at 22–27; then serial
    // number and firmware as low-byte-first pairs.
    unsigned char block[kParamBlockLength];
    for (unsigned char& b : block) {
        const int read = platform::ComRdByte(settings.comPort);
        if (read < 0) return false;
        b = static_cast<unsigned char>(read);
    }
    const auto* chars = reinterpret_cast<const char*>(block);
    core::logger.loggerDriver = textFromWire(chars, kLoggerNameLength);
    core::logger.loggerCircuit = textFromWire(chars + kLoggerNameLength, kLoggerNameLength);
    loggerLink.loggerSampling = block[22];
    core::logger.runsToOffload = block[23];
    core::logger.totalRuns = block[24];
    loggerLink.loggerMonth = block[25];
    loggerLink.loggerDay = block[26];
    loggerLink.flashStatus = block[27];
    // Low byte first: bytes 28 = 0x34 and 29 = 0x12 give 4660, which is shown as "SN04660".
    loggerLink.serialNumber = block[29] * 256 + block[28];
    // Bytes 30 = 44 and 31 = 1 give firmware 300, a gyro unit, shown as "UB0300".
    core::logger.deviceFirmware = block[31] * 256 + block[30];
    return true;
}

// Fills the CONNECT panel from the block just read. It must run after readParamBlock and
// buildLoggerDate, because it only displays the values they stored.
void fillLoggerPanel() {
    const int p = loggerLink.loggerPanel;
    const int fw = core::logger.deviceFirmware;
    // A flash status of zero is shown as an error; any other value counts as good.
    platform::setCtrlVal(p, PANEL_6_FS, loggerLink.flashStatus == 0 ? "FLASH ERROR" : "FLASH OK");
    platform::setCtrlVal(p, PANEL_6_UBOXD, core::logger.loggerDateText);
    platform::setCtrlVal(p, PANEL_6_SN, platform::format("SN%05i", loggerLink.serialNumber));
    platform::setCtrlAttr(p, PANEL_6_BT, CtrlAttr::Visible, bluetoothFirmware(fw) ? 1 : 0);
    // The GPS unit tool borrows this port; its button appears once the tool is part of the program.
    const bool gpsTool = core::isGpsFirmware(fw) && platform::isCallbackRegistered("gpstool");
    platform::setCtrlAttr(p, PANEL_6_GPST, CtrlAttr::Visible, gpsTool ? 1 : 0);
    const bool gyro = gyroFirmware(fw);
    platform::setCtrlAttr(p, PANEL_6_PICTURE_GYRO, CtrlAttr::Visible, gyro ? 1 : 0);
    platform::setCtrlAttr(p, PANEL_6_PICTURE, CtrlAttr::Visible, gyro ? 0 : 1);
    platform::setCtrlAttr(p, PANEL_6_AX, CtrlAttr::LabelText, gyro ? "YAW RATE" : "AX");
    platform::setCtrlAttr(p, PANEL_6_AY, CtrlAttr::LabelText, gyro ? "LEAN RATE" : "AY");
    // The camera button needs both a camera type above zero and a registered camoffload callback.
    const bool camera = settings.cameraType > 0 && platform::isCallbackRegistered("camoffload");
    platform::setCtrlAttr(p, PANEL_6_CAM, CtrlAttr::Visible, camera ? 1 : 0);
    platform::setCtrlVal(p, PANEL_6_VN, platform::format("UB%04i", fw));
    showLoggerParams();
    // The three editable fields start in the base colour. An edit turns them kEditedColour until
    // serveSetup sees the logger confirm them.
    for (int field : {PANEL_6_DRIVER, PANEL_6_CIRCUIT, PANEL_6_SAMPLING})
        platform::setCtrlAttr(p, field, CtrlAttr::TextBgColour, kFieldColour);
}

// A negative handle from loadPanel is passed back unchanged. The optional controls start hidden,
// and fillLoggerPanel decides which of them appear.
int loadLoggerPanel() {
    const int p = platform::loadPanel(0, PANEL_6);
    if (p < 0) return p;
    for (int hidden : {PANEL_6_BT, PANEL_6_GPST, PANEL_6_BAR})
        platform::setCtrlAttr(p, hidden, CtrlAttr::Visible, 0);
    return p;
}

// Writes the PC's date into the logger and resets its run counter, when the user agrees.
void offerDateReset() {
    const int port = settings.comPort;
    auto& pc = core::logger.pcDateTime;  // hour, minute, second, month, day, year
    // Only month and day are compared, not the year. When they match, nothing is sent and nothing
    // is asked.
    if (pc[3] == loggerLink.loggerMonth && pc[4] == loggerLink.loggerDay) return;
    if (platform::confirmPopup(tr("MESSAGE", "MESSAGGIO"),
                               tr("NEW DATE, RESET RUN NUMBER ? (RUNS TO OFFLOAD WILL BE CANCELLED)",
                                  "LA DATA E' CAMBIATA, RESETTARE IL CONTEGGIO RUN ? (I RUN DA SCARICARE "
                                  "SARANNO CANCELLATI)")) != 1)
        return;
    sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0x7E, 0.1);
    if (!waitReplyHeader(port, 0xFA, 0x7E, 0.1, 20, 2)) return;
    // Writes month then day. The logger answers day then month.
    platform::ComWrtByte(port, pc[3]);
    platform::ComWrtByte(port, pc[4]);
    const int day = platform::ComRdByte(port);
    const int month = platform::ComRdByte(port);
    // An answer cut short is no answer: nothing is taken from it and nothing is reset.
    if (day < 0 || month < 0) return;
    // The month the logger reports replaces the stored PC month. The date text is rebuilt only for
    // a month from 1 to 12; otherwise the previous text stays on the panel.
    pc[3] = month;
    if (month >= 1 && month <= 12) buildLoggerDate(day, month);
    platform::setCtrlVal(loggerLink.loggerPanel, PANEL_6_UBOXD, core::logger.loggerDateText);

    // The run reset itself, the same command serveReset sends. refreshLoggerParams then shows the
    // new counts.
    sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0x80, 0.2);
    platform::delaySeconds(0.3);
    if (waitReplyHeader(port, 0xFA, 0x80, 0.2, 10, 2) && refreshLoggerParams(2)) {
        platform::messagePopup("INFO", tr("RESET COMPLETED", "RESET COMPLETATO"));
        return;
    }
    platform::messagePopup(tr("ERROR", "ERRORE"), tr("RESET ERROR", "ERRORE DURANTE IL RESET"));
    // Leaves the link as serveReset leaves it after a failure: timer on and reset flag clear.
    enableLinkTimer(true);
    loggerLink.loggerRequest[kResetRequest] = 0;
}

}  // namespace

// Stops at the first zero or at length, whichever comes first. "ABC" followed by zeros gives
// "ABC"; 11 bytes with no zero are all kept. The result is converted from Latin-1.
std::string textFromWire(const char* bytes, int length) {
    int n = 0;
    while (n < length && bytes[n] != 0) ++n;
    return platform::fromLatin1(std::string_view(bytes, static_cast<std::size_t>(n)));
}

// The opposite direction: text converted to Latin-1 for the logger. Its length is not limited
// here; the callers cut it.
std::string wireFromText(std::string_view text) { return platform::toLatin1(text); }

// Only spaces separate words. "  Monza Park" gives "Monza"; an empty or all-space text gives an
// empty string. A tab stays inside the word.
std::string firstWord(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const size_t end = text.find(' ', start);
    return std::string(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// Only ASCII digits and letters pass. Accented Latin-1 letters are refused.
bool isNameCharacter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Any month outside 1–12 falls back to "JAN".
const char* monthName(int month) {
    static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : kMonths[0];
}

// Sets every request flag to 0, so nothing asked earlier runs on the next tick.
void clearLoggerRequests() { loggerLink.loggerRequest.fill(0); }

// Switches the CONNECT panel's timer control on or off. A request handler turns it off while it
// talks to the logger and back on when it finishes.
void enableLinkTimer(bool on) {
    platform::setCtrlAttr(loggerLink.loggerPanel, PANEL_6_UTIMER, CtrlAttr::Enabled, on ? 1 : 0);
}

void openLogger() {
    // A request left from an earlier connection must not reach this logger, which may be another one.
    clearLoggerRequests();
    loggerLink.offloadFailCount = 0;
    connectingFromList = false;
    // Counts every client slot that has a port above zero.
    const int clients = static_cast<int>(std::count_if(
        std::begin(settings.clientComPort), std::end(settings.clientComPort), [](int p) { return p > 0; }));
    loggerLink.connectListPanel = platform::loadPanel(0, PANEL_4);
    const int p = loggerLink.connectListPanel;
    if (p < 0) return;
    if (clients >= 2) {
        // Table rows start at 1, and row r maps to clientRowPort[r-1]. Empty slots are skipped, so
        // clients in slots 0 and 3 become rows 1 and 2.
        loggerLink.clientRowPort.fill(0);
        int row = 0;
        for (int slot = 0; slot < core::kClientRows; ++slot) {
            if (settings.clientComPort[slot] <= 0) continue;
            platform::insertTableRows(p, PANEL_4_CLIENTABLE, -1, 1);
            loggerLink.clientRowPort[row] = settings.clientComPort[slot];
            ++row;
            platform::setTableCellVal(p, PANEL_4_CLIENTABLE, {1, row}, settings.clientName[slot]);
        }
        const bool scroll = row > kListRowsShown;
        platform::setTableAttr(p, PANEL_4_CLIENTABLE, platform::TableAttr::VisibleRows,
                               std::min(row, kListRowsShown));
        platform::setTableAttr(p, PANEL_4_CLIENTABLE, platform::TableAttr::ScrollBars, scroll ? 1 : 0);
        platform::setTableAttr(p, PANEL_4_CLIENTABLE, platform::TableAttr::ColumnHeaderVisible, 0);
        platform::setTableAttr(p, PANEL_4_CLIENTABLE, platform::TableAttr::RowHeaderVisible, 0);
        // 276 instead of 296 leaves room for the scroll bar.
        platform::setTableColumnWidth(p, PANEL_4_CLIENTABLE, 1, scroll ? 276 : 296);
        platform::setCtrlAttr(p, PANEL_4_TEXTMSG, CtrlAttr::Visible, 0);
        setConnectListTips();
        platform::displayPanel(p);
        // Drawn before the main menu goes: from the press on, the screen shows the list.
        platform::repaintPanel(p);
        discardMainMenu();
        return;
    }
    // With fewer than two clients, no list is offered. The panel only carries the "Connecting..."
    // text, and one retry means two sends at most.
    platform::setCtrlAttr(p, PANEL_4_CLIENTABLE, CtrlAttr::Visible, 0);
    platform::setCtrlAttr(p, PANEL_4_TITLE, CtrlAttr::Visible, 0);
    platform::setCtrlVal(p, PANEL_4_TEXTMSG, "Connecting...");
    platform::setCtrlAttr(p, PANEL_4_TEXTMSG, CtrlAttr::Visible, 1);
    connectLogger(1, kDeviceBaud);
}

void connectLogger(int retries, long baud) {
    const int port = settings.comPort;
    if (openComPort(port, baud) < 0) {
        platform::messagePopup(tr("ERROR", "ERRORE"), tr("CHECK COM PORT", "CONTROLLA LA PORTA COM"));
        // From the list the user may choose another client; on the direct road the main menu stays.
        if (!connectingFromList) discardConnectList();
        return;
    }
    // Only the first ten slots are counted here. With exactly one client, and not coming from the
    // list, the Connect List panel is displayed with its text; otherwise it is not displayed here.
    const int firstTen = static_cast<int>(
        std::count_if(settings.clientComPort, settings.clientComPort + 10, [](int p) { return p > 0; }));
    if (firstTen == 1 && !connectingFromList) {
        platform::displayPanel(loggerLink.connectListPanel);
        showConnectingText("Connecting...");
    }
    discardMainMenu();
    // Both queues are emptied so that stale bytes do not sit in front of the reply header.
    platform::FlushInQ(port);
    platform::FlushOutQ(port);

    // A block cut short counts as a send without answer.
    bool heard = false;
    // Makes retries + 1 sends: 2 from openLogger and 4 from Connecting. readParamBlock runs only
    // after a header was seen.
    for (int send = 0; send <= retries && !heard; ++send) {
        sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0x76, 0.1);
        heard = waitReplyHeader(port, 0xFA, 0x76, 0.2, 5, 3) == 1 && readParamBlock();
    }
    if (!heard) {
        // The main menu is drawn before the Connect List goes, so that the screen is never left empty
        // while the message is made.
        core::returnToMainMenu(false);
        platform::repaintPanel(core::app.mainPanel);
        discardConnectList();
        platform::messagePopup(tr("ERROR", "ERRORE"),
                               tr("NO ANSWER FROM LOGGER", "NESSUNA RISPOSTA DAL LOGGER"));
        platform::CloseCom(port);
        return;
    }
    loggerLink.deviceConnected = 1;
    // Builds the date text before the panel is filled, because fillLoggerPanel shows
    // loggerDateText.
    buildLoggerDate(loggerLink.loggerDay, loggerLink.loggerMonth);
    const platform::DateTime now = platform::currentDateTime();
    // Stored in the order offerDateReset reads: index 3 is the month and index 4 is the day.
    core::logger.pcDateTime = {now.hour, now.minute, now.second, now.month, now.day, now.year};

    discardMainMenu();
    discardConnectList();
    // Cleared again so that no click made during the connection reaches the new panel's first
    // tick.
    clearLoggerRequests();
    loggerLink.loggerPanel = loadLoggerPanel();
    fillLoggerPanel();
    const int p = loggerLink.loggerPanel;
    enableLinkTimer(true);
    // The upload button stays hidden until an edit in checkName or smp shows it.
    platform::setCtrlAttr(p, PANEL_6_UPDATEUBOX, CtrlAttr::Visible, 0);
    platform::setActiveCtrl(p, PANEL_6_UCOMMENT);
    platform::displayPanel(p);
    setLoggerPanelTips();

    if (loggerLink.flashStatus == 0)
        platform::messagePopup(tr("ERROR", "ERRORE"),
                               tr("FLASH MEMORY ERROR, IMPOSSIBLE TO STORE DATA",
                                  "ERRORE MEMORIA FLASH, IMPOSSIBILE MEMORIZZARE DATI"));
    // The live tick's count of silent replies starts at zero for this logger.
    loggerLink.noAnswerCount = 0;
    // Runs last, once the panel is shown, so its popups appear over the CONNECT panel.
    offerDateReset();
}

// Makes retries + 2 sends and reads the whole block in one ComRd. Returns 1 when the block came in
// full and 0 otherwise. On failure it also switches the timer back on and clears the reset flag,
// since a reset is what calls it.
int refreshLoggerParams(int retries) {
    const int port = settings.comPort;
    // The names, sampling and both counts; the rest of the block (date, flash, serial, firmware) is
    // read past and not refreshed. A block cut short counts as a send without answer.
    constexpr int kRefreshed = 2 * kLoggerNameLength + 3;
    char block[kParamBlockLength] = {};
    bool heard = false;
    for (int send = 0; send < retries + 2 && !heard; ++send) {
        sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0x76, 0.2);
        heard = waitReplyHeader(port, 0xFA, 0x76, 0.2, 5, 2) == 1 &&
                platform::ComRd(port, block, kParamBlockLength) == kParamBlockLength;
    }
    if (!heard) {
        platform::messagePopup(tr("ERROR", "ERRORE"),
                               tr("NO REFRESH PARAMS", "I PARAMETRI NON SONO STATI AGGIORNATI"));
        enableLinkTimer(true);
        loggerLink.loggerRequest[kResetRequest] = 0;
        return 0;
    }
    // The three counts follow the names at the same offsets readParamBlock uses: sampling, runs to
    // offload, total runs.
    const auto* counts = reinterpret_cast<const unsigned char*>(block + 2 * kLoggerNameLength);
    static_assert(kRefreshed <= kParamBlockLength);
    core::logger.loggerDriver = textFromWire(block, kLoggerNameLength);
    core::logger.loggerCircuit = textFromWire(block + kLoggerNameLength, kLoggerNameLength);
    loggerLink.loggerSampling = counts[0];
    core::logger.runsToOffload = counts[1];
    core::logger.totalRuns = counts[2];
    showLoggerParams();
    return 1;
}

int Connecting(int panel, int control, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    platform::Cell cell;
    platform::getActiveTableCell(panel, control, cell);
    // A click outside the filled rows, or on a row without a port, does nothing.
    if (cell.row < 1 || cell.row > core::kClientRows || loggerLink.clientRowPort[cell.row - 1] <= 0) return 0;
    // The chosen client's port becomes the settings port, and all later logger traffic uses it.
    settings.comPort = loggerLink.clientRowPort[cell.row - 1];
    std::string name;
    platform::getTableCellVal(panel, control, {1, cell.row}, name);
    platform::setCtrlAttr(panel, control, CtrlAttr::Visible, 0);
    platform::setCtrlAttr(panel, PANEL_4_TITLE, CtrlAttr::Visible, 0);
    showConnectingText(platform::format("%s\n\n%s%s", "Connecting to", name.c_str(), " ...."));
    connectingFromList = true;
    connectLogger(3, kDeviceBaud);
    connectingFromList = false;
    // The panel survives only when the port failed to open. The list is then restored so another
    // client can be chosen.
    if (platform::panelExists(panel)) {
        platform::setCtrlVal(panel, PANEL_4_TEXTMSG, " ");
        platform::setCtrlAttr(panel, control, CtrlAttr::Visible, 1);
        platform::setCtrlAttr(panel, PANEL_4_TITLE, CtrlAttr::Visible, 1);
    }
    return 0;
}

// Leaves the Connect List for the main menu without connecting.
int exitcon(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    discardConnectList();
    core::returnToMainMenu(false);
    return 0;
}

// Binds each panel callback name to its function. isCallbackRegistered checks the names "gpstool"
// and "camoffload", so a name left out here hides its button.
void registerLoggerCallbacks() {
    const struct {
        const char* name;
        platform::CtrlCallback callback;
    } callbacks[] = {
        {"Connecting", Connecting},
        {"exitcon", exitcon},
        {"utmcon", utmcon},
        {"update", update},
        {"offload", offload},
        {"resubox", resubox},
        {"zeroax", zeroax},
        {"zeroay", zeroay},
        {"smp", smp},
        {"drv", drv},
        {"circ", circ},
        {"exubcon", exubcon},
        {"btsetup", btsetup},
        {"camoffload", camoffload},
        {"chgpin", chgpin},
        {"chgname", chgname},
        {"exitbt", exitbt},
    };
    for (const auto& c : callbacks) platform::registerCallback(c.name, c.callback);
}

}  // namespace devices
