/*
 * Opens and leaves the J-box tool panel and sets up the connection. When the tool opens, it waits
 * for the J-box's ready beacon. connectJbox then asks for the connection record, copies it into
 * the shared jbox record, draws the connected panel and starts the poll timer. Two teardown paths
 * share showUnconnected but drop different sets of pending requests. Menu names and tooltips are
 * set in English or Italian through core::tr.
 */
#include "devices/jbox_tool.h"

#include <array>

#include "core/app_state.h"
#include "core/help.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "devices/framing.h"
#include "devices/jbox_poll.h"
#include "devices/jbox_state.h"
#include "devices/logger.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/jbox_tool.h"

namespace devices {

using core::tr;
using platform::CtrlAttr;
using platform::MenuAttr;

JboxState jbox;

namespace {

constexpr long kJboxBaud = 57600;
constexpr int kGreen = 0x00FF00;
constexpr int kRed = 0xFF0000;

struct Tip {
    int first, last;  // a range of controls
    const char* english;
    const char* italian;
};

// Each entry covers every control id from first to last, so each range relies on consecutive ids.
constexpr Tip kTips[] = {
    {ui::SERIAL_T1, ui::SERIAL_T4, "Sensor Type, Double Left Click to start calibration",
     "Tipo di Sensore connesso, Doppio Click con tasto sinistro del mouse per iniziare la calibrazione"},
    {ui::SERIAL_V1, ui::SERIAL_V4, "Sensor Reading, Double Left Click to zero the sensor",
     "Valore del Sensore, Doppio Click con tasto sinistro del mouse per azzerare il sensore"},
    {ui::SERIAL_BT1, ui::SERIAL_BT4, "Sensor Output Voltage in mV", "Tensione in uscita dal Sensore in mV"},
    {ui::SERIAL_SEND, ui::SERIAL_SEND, "Click for manual Connect/Disconnect",
     "Cliccare per Connettersi/Disconnettersi manualmente"},
    {ui::SERIAL_TPMS, ui::SERIAL_TPMS, "Click to display TPMS monitor",
     "Clicare per visualizzare il monitor TPMS"},
};

struct ItemName {
    int item;
    const char* english;
    const char* italian;
};

constexpr ItemName kItemNames[] = {
    {ui::MENUBAR_3_MENU1_Program, "Default Calibrations", "Calibrazioni di Default"},
    {ui::MENUBAR_3_MENU1_Save, "Save Calibrations as Default", "Salvare Calibrazioni come Default"},
    {ui::MENUBAR_3_MENU1_Copy, "Copy Calibrations", "Copiare Calibrazioni"},
    {ui::MENUBAR_3_MENU2_ITEM2, "Flip Position", "Rovesciare Posizione"},
};

void setButton(const char* label, int colour) {
    platform::setCtrlAttr(jbox.jboxPanel, ui::SERIAL_SEND, CtrlAttr::LabelText, label);
    platform::setCtrlAttr(jbox.jboxPanel, ui::SERIAL_SEND, CtrlAttr::ButtonColour, colour);
}

void setLanguageTexts() {
    const int bar = jbox.jboxMenuBar;
    platform::setCtrlVal(jbox.jboxPanel, ui::SERIAL_TXT3, tr("REAR", "DIETRO"));
    for (const ItemName& n : kItemNames)
        platform::setMenuBarAttr(bar, n.item, MenuAttr::ItemName, tr(n.english, n.italian));
    static constexpr const char* kKinds[3][2] = {
        {"Pedal", "Pedale"}, {"Valve", "Valvola"}, {"Steer", "Sterzo"}};
    for (int from = 1; from <= kJboxInputs; ++from) {
        // Four sources × three kinds × three targets other than the source gives 36 copy items,
        // matching copyRequest's range of 1 to 36.
        platform::setMenuBarAttr(bar, ui::copySourceMenu(from), MenuAttr::ItemName,
                                 platform::format("%s%i", tr("From Input N.", "Da Ingresso N."), from));
        // Kinds 1 to 3 are named Pedal, Valve and Steer, in the same order as KIND_PEDAL to
        // KIND_STEERING.
        for (int kind = 1; kind <= 3; ++kind) {
            platform::setMenuBarAttr(bar, ui::copyKindMenu(from, kind), MenuAttr::ItemName,
                                     tr(kKinds[kind - 1][0], kKinds[kind - 1][1]));
            for (int to = 1; to <= kJboxInputs; ++to)
                if (to != from)
                    platform::setMenuBarAttr(
                        bar, ui::copyMenuItem(from, kind, to), MenuAttr::ItemName,
                        platform::format("%s%i", tr("To Input N.", "A Ingresso N."), to));
        }
    }
}

// The J-box sends FC over and over while it is ready for a connection.
void connectAfterBeacon() {
    platform::FlushInQ(jbox.jboxComPort);
    // A beacon heard in time leads straight to a single connection request, since connectJbox is
    // given 0 retries.
    if (waitReplyHeader(jbox.jboxComPort, 0xFC, 0xFC, 0.2, 4, 4)) {
        connectJbox(0);
        return;
    }
    const std::string text = platform::format(
        "%s", tr("J-BOX NOT READY FOR CONNECTION. CHECK DASH IS POWERED OFF",
                 "LA J-BOX NON E' PRONTA PER LA CONNESSIONE. CONTROLLA CHE IL DASH SIA SPENTO"));
    const std::string title = platform::format("%s", tr("MESSAGE", "MESSAGGIO"));
    platform::messagePopup(title, text);
}

void noAnswer() {
    platform::messagePopup(tr("ERROR", "ERRORE"), tr("NO ANSWER FROM J-BOX", "NESSUNA RISPOSTA DALLA J-BOX"));
    // The port is closed here. connectJbox opens it again on the next attempt.
    platform::CloseCom(jbox.jboxComPort);
}

// The connection record after its header FB AA: serial and version, a pause, the four status and type
// bytes and the flip, then the detonation levels and the tyre-pressure flag where the J-box has them.
struct InfoRecord {
    // tpmsFlag starts at 1, so a J-box that sends no flag is treated as sending no tyre-pressure
    // data.
    int serial = 0, version = 0, flip = 0, detHigh = 0, detLow = 0, tpmsFlag = 1;
    std::array<int, kJboxInputs> status = {}, typeByte = {};
};

// False when any byte of the record failed to arrive: a record cut short is no answer.
bool readInfoRecord(InfoRecord& r) {
    const int port = jbox.jboxComPort;
    bool whole = true;
    auto next = [&] {
        const int b = platform::ComRdByte(port);
        whole = whole && b >= 0;
        return b;
    };
    int head[4];
    // The first four bytes arrive before the pause. The rest is read after it.
    for (int& b : head) b = next();
    platform::delaySeconds(0.5);
    for (int& s : r.status) s = next();
    for (int& t : r.typeByte) t = next();
    r.flip = next();
    bool det = false;
    for (int s : r.status) det = det || s == 5;
    // The two level bytes are read only when some input reports status 5. Otherwise the next byte
    // read is the tyre-pressure flag.
    if (det) {
        r.detHigh = next();
        r.detLow = next();
    }
    r.serial = head[0] + head[1] * 256;
    // Both words are little-endian. The version has to be known before the read below, because it
    // decides whether one more byte is expected.
    r.version = head[2] + head[3] * 256;
    if (r.version == 105 || r.version == 106) r.tpmsFlag = next();
    return whole;
}

void showConnected(const InfoRecord& r) {
    const int panel = jbox.jboxPanel, bar = jbox.jboxMenuBar;
    platform::setMenuBarAttr(bar, ui::MENUBAR_3_MENU2_ITEM2, MenuAttr::Dimmed, 0);
    setButton("DISCONNECT", kGreen);
    // This reads the jbox fields rather than the record, so connectJbox must copy flip and flag
    // into jbox before calling this.
    platform::setCtrlAttr(panel, ui::SERIAL_CANVAS, CtrlAttr::Visible, jbox.jboxFlip ? 0 : 1);
    platform::setCtrlAttr(panel, ui::SERIAL_CANVAS_2, CtrlAttr::Visible, jbox.jboxFlip ? 1 : 0);
    platform::setCtrlAttr(panel, ui::SERIAL_TPMS, CtrlAttr::Visible, jbox.jboxTpmsFlag == 0 ? 1 : 0);
    bool anySensor = false;
    for (int s : r.status) anySensor = anySensor || s != 0;
    for (int item : {ui::MENUBAR_3_MENU1_Program, ui::MENUBAR_3_MENU1_Save, ui::MENUBAR_3_MENU1_Copy})
        platform::setMenuBarAttr(bar, item, MenuAttr::Dimmed, anySensor ? 0 : 1);
    // With no sensor at all, the whole Copy item is already dimmed. Otherwise only the source
    // menus of empty inputs are dimmed.
    if (anySensor)
        for (int n = 1; n <= kJboxInputs; ++n)
            platform::setMenuBarAttr(bar, ui::copySourceMenu(n), MenuAttr::Dimmed,
                                     r.status[n - 1] == 0 ? 1 : 0);
    // Zero-padded. For example, serial 123 shows as SN00123 and version 105 as JB0105.
    platform::setCtrlVal(panel, ui::SERIAL_SN, platform::format("SN%05i", r.serial));
    platform::setCtrlVal(panel, ui::SERIAL_VN, platform::format("JB%04i", r.version));
    for (int n = 1; n <= kJboxInputs; ++n) showJboxInputType(n);
}

// The look of a panel without a connection; the caller clears the requests that end with it.
void showUnconnected() {
    const int panel = jbox.jboxPanel;
    jbox.jboxConnected = 0;
    for (int item : {ui::MENUBAR_3_MENU1_Program, ui::MENUBAR_3_MENU1_Save, ui::MENUBAR_3_MENU1_Copy,
                     ui::MENUBAR_3_MENU2_ITEM2})
        platform::setMenuBarAttr(jbox.jboxMenuBar, item, MenuAttr::Dimmed, 1);
    platform::setCtrlVal(panel, ui::SERIAL_SN, "");
    platform::setCtrlVal(panel, ui::SERIAL_VN, "");
    jboxTimerOn(false);
    clearJboxInputs();
    // Resets the silent-poll count so a later connection starts from zero.
    jbox.noAnswerCount = 0;
    setButton("CONNECT", kRed);
}

void leaveJboxTool() {
    // Only the display and the requests are reset; nothing is sent to the J-box.
    if (jbox.jboxConnected) jboxDisconnectReset();
    jbox.tpmsMonitorShown = 0;
    platform::discardPanel(jbox.jboxPanel);
    jbox.jboxPanel = 0;
    jbox.jboxMenuBar = 0;
    // The port stays open, and the main menu comes back without its title, focus and tooltips.
    core::returnToMainMenu(false);
}

}  // namespace

void setJboxPanelTips() {
    for (const Tip& t : kTips)
        for (int control = t.first; control <= t.last; ++control)
            platform::setCtrlAttr(jbox.jboxPanel, control, CtrlAttr::TooltipText, tr(t.english, t.italian));
}

void openJboxTool() {
    // Resets the logger link's count of abandoned transfers.
    loggerLink.offloadFailCount = 0;
    jbox.tpmsMonitorShown = 0;
    jbox.tpmsLearnState = 0;
    jbox.tpmsUnitRequest = 0;
    jbox.jboxPanel = platform::loadPanel(0, ui::SERIAL);
    // If the panel fails to load, the main menu is kept and nothing else is changed.
    if (jbox.jboxPanel < 0) return;
    jbox.jboxMenuBar = platform::loadMenuBar(jbox.jboxPanel, ui::MENUBAR_3);
    // No input can be zeroed or calibrated before a connection.
    for (int p = 1; p <= kJboxInputs; ++p)
        for (int control : {ui::serialVoltsCtrl(p), ui::serialReadingCtrl(p), ui::serialTypeCtrl(p)})
            platform::setCtrlAttr(jbox.jboxPanel, control, CtrlAttr::Dimmed, 1);
    platform::discardPanel(core::app.mainPanel);
    platform::displayPanel(jbox.jboxPanel);
    setJboxPanelTips();
    jbox.jboxComPort = core::settings.jboxComPortSetting;
    const int opened = openComPort(jbox.jboxComPort, kJboxBaud);
    // The manual connect button is shown only when the port opened with a result of 0.
    platform::setCtrlAttr(jbox.jboxPanel, ui::SERIAL_SEND, CtrlAttr::Visible, opened == 0 ? 1 : 0);
    setLanguageTexts();
    // A connection flag still set from before is ended rather than reused. The user then connects
    // with the button.
    if (jbox.jboxConnected == 0)
        connectAfterBeacon();
    else
        jboxDisconnectReset();
}

int connectJbox(int retries) {
    const int port = jbox.jboxComPort;
    if (openComPort(port, kJboxBaud) < 0) {
        platform::messagePopup(tr("ERROR", "ERRORE"), tr("CHECK COM PORT", "CONTROLLA LA PORTA COM"));
        return 0;
    }
    platform::FlushInQ(port);
    platform::FlushOutQ(port);
    // Sends the request up to retries + 1 times and gives up after the last unanswered one.
    for (int attempt = 0;; ++attempt) {
        sendCommand(port, 0xFD, 0xFA, 0xFC, 0xFB, 0x96, 0.1);
        if (waitReplyHeader(port, 0xFB, 0xAA, 0.1, 10, 3)) break;
        if (attempt >= retries) {
            noAnswer();
            return 0;
        }
    }
    InfoRecord record;
    // If the record comes back incomplete, none of the shared record is updated.
    if (!readInfoRecord(record)) {
        noAnswer();
        return 0;
    }
    jbox.jboxTpmsFlag = record.tpmsFlag;
    jbox.jboxInputStatus = record.status;
    jbox.jboxTypeByte = record.typeByte;
    // Values above 1 become 1, so the flip is always 0 or 1 afterwards.
    jbox.jboxFlip = record.flip > 1 ? 1 : record.flip;
    jbox.deviceFirmware = record.version;
    // Without a detonation sensor, the stored levels keep their earlier values.
    for (int s : record.status)
        if (s == 5) {
            jbox.detLevelHigh = record.detHigh;
            jbox.detLevelLow = record.detLow;
            break;
        }
    for (int n = 0; n < kJboxInputs; ++n) jbox.jboxInputType[n] = jbox.jboxTypeByte[n] / 4;
    jbox.jboxConnected = 1;
    showConnected(record);
    jboxTimerOn(true);
    jbox.noAnswerCount = 0;
    return 0;
}

// Drops the zeroing, calibration and both default requests. Copy, flip and tyre-pressure requests
// stay set.
void jboxDisconnectReset() {
    showUnconnected();
    jbox.zeroRequest = 0;
    jbox.calibrateRequest = 0;
    jbox.saveDefaultRequest = 0;
    jbox.programDefaultRequest = 0;
}

// The save, program, copy and flip requests survive a lost link.
void loseJbox() {
    showUnconnected();
    jbox.zeroRequest = 0;
    jbox.calibrateRequest = 0;
}

int jbconnect(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    if (jbox.jboxConnected == 0) {
        connectAfterBeacon();
    } else {
        jboxDisconnectReset();
        // showUnconnected leaves the TPMS button as it was, so the manual disconnect hides it
        // here.
        platform::setCtrlAttr(jbox.jboxPanel, ui::SERIAL_TPMS, CtrlAttr::Visible, 0);
    }
    return 0;
}

int exitjbtool(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) leaveJboxTool();
    return 0;
}

void QuitJB(int, int, void*, int) { leaveJboxTool(); }

void helpjb(int, int, void*, int) { core::helpPicture("HJB"); }

}  // namespace devices
