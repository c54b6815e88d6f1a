// The logger's Bluetooth name and PIN: the BLUETOOTH SETUP popup sets a request, the link tick asks for
// the new value, sends it behind its own frame and shows what the logger echoes.
#include "core/help.h"
#include "core/settings.h"
#include "devices/framing.h"
#include "devices/logger.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/logger.h"

namespace devices {

using core::settings;
using core::tr;
using platform::CtrlAttr;
using namespace ui;

namespace {

// Changes the logger's Bluetooth PIN or name. The BTSETUP popup's PIN and NAME buttons only raise
// a flag in loggerLink.loggerRequest. serveBluetooth, run later from the link tick, prompts for
// the value, keeps its leading run of letters and digits, sends a command frame, writes a 16-byte
// zero-padded field and shows the 16 bytes the logger echoes back. Once the prompt is accepted,
// every way out of serveBluetooth goes through endBluetooth, so the link timer is switched back on
// and the flag is cleared.
constexpr int kBtFieldLength = 16;

// Common exit after the timer was switched off. It restarts the link timer, puts focus back on the
// comment box and clears the flag, so that chgpin or chgname can raise it again.
void endBluetooth(int request) {
    enableLinkTimer(true);
    platform::setActiveCtrl(loggerLink.loggerPanel, PANEL_6_UCOMMENT);
    loggerLink.loggerRequest[request] = 0;
}

void reportNoAnswer(bool pin) {
    platform::messagePopup(tr("ERROR", "ERRORE"),
                           pin ? tr("PIN ERROR", "ERRORE PIN") : tr("NAME ERROR", "ERRORE NOME"));
}

}  // namespace

void serveBluetooth(int request) {
    const bool pin = request == kPinRequest;
    const int port = settings.comPort;
    std::string typed;
    // The link timer still runs while the prompt is open; its tick cannot start again meanwhile.
    const char* title = pin ? tr("Bluetooth Pin", "Pin Bluetooth") : tr("Bluetooth Name", "Nome Bluetooth");
    // Any non-zero result from the prompt ends the request here. Only the flag is cleared, because
    // the timer has not been switched off yet.
    if (platform::promptPopup(title, "", typed, kBtFieldLength) != 0) {
        loggerLink.loggerRequest[request] = 0;
        return;
    }
    // From here until endBluetooth the timer stays off, so no tick polls the port between the
    // command and the echo, or while the popups below are open.
    enableLinkTimer(false);
    std::string text = firstWord(typed);
    // Counts the leading letters and digits, capped at 16. For example, "ab1-x" counts 3 and is
    // cut to "ab1", while "a" or a word starting with "-" counts under 2 and is refused.
    size_t allowed = 0;
    while (allowed < text.size() && allowed < kBtFieldLength &&
           isNameCharacter(static_cast<unsigned char>(text[allowed])))
        ++allowed;
    if (allowed < 2) {
        platform::messagePopup(tr("ERROR", "ERRORE"),
                               pin ? tr("PIN FORMAT IS INVALID", "FORMATO PIN NON VALIDO")
                                   : tr("NAME FORMAT IS INVALID", "FORMATO NOME NON VALIDO"));
        endBluetooth(request);
        return;
    }
    text.resize(allowed);

    // The two trailing command bytes choose PIN or name, and waitReplyHeader expects the same pair
    // back before the field is sent.
    const int code1 = pin ? 0xF0 : 0xF1;
    const int code2 = pin ? 0x7A : 0x7D;
    sendCommand(port, 0xE9, 0xFA, 0xE7, code1, code2, 0.2);
    if (!waitReplyHeader(port, code1, code2, 0.2, 10, 3)) {
        reportNoAnswer(pin);
        endBluetooth(request);
        return;
    }
    // Exactly 16 bytes always go out: the accepted text, then zeros to fill. A 5-character name is
    // followed by 11 zero bytes.
    for (int i = 0; i < kBtFieldLength; ++i)
        platform::ComWrtByte(port,
                             i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[i]) : 0);
    char echo[kBtFieldLength] = {};
    // The echo is read byte by byte, so a single missing byte is caught at once.
    for (char& b : echo) {
        const int read = platform::ComRdByte(port);
        if (read < 0) {
            // An echo cut short is no echo: reported as a logger that did not answer.
            reportNoAnswer(pin);
            platform::FlushInQ(port);
            endBluetooth(request);
            return;
        }
        b = static_cast<char>(read);
    }
    // textFromWire stops at the first zero of the echo, so the padding does not show.
    const std::string shown =
        platform::format("%s %s", pin ? tr("New Pin", "Nuovo Pin") : tr("New Name", "Nuovo Nome"),
                         textFromWire(echo, kBtFieldLength).c_str());
    platform::messagePopup(pin ? "Bluetooth Pin" : tr("Bluetooth Name", "Nome Bluetooth"), shown);
    // After the pause, any leftover input is dropped so it cannot be taken as part of a later
    // answer.
    platform::delaySeconds(2.0);
    platform::FlushInQ(port);
    platform::setCtrlAttr(loggerLink.loggerPanel, PANEL_6_UPDATEUBOX, CtrlAttr::Visible, 0);
    endBluetooth(request);
}

// A right click shows the help picture. Each left click loads a fresh BTSETUP panel into
// loggerLink.btSetupPanel and shows it as a popup; exitbt or leaveLogger discards it.
int btsetup(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_RIGHT_CLICK) {
        core::helpPicture("BT");
        return 0;
    }
    if (event != platform::EVENT_LEFT_CLICK) return 0;
    loggerLink.btSetupPanel = platform::loadPanel(0, BTSETUP);
    const int p = loggerLink.btSetupPanel;
    platform::messagePopup("INFO", tr("Bluetooth Setting can conly be modified through cable connection",
                                      "Il Setup Bluetooth puo'essere modificato solo se connessi via cavo"));
    platform::setCtrlAttr(p, BTSETUP_CHGNAME, CtrlAttr::LabelText, tr("NAME", "NOME"));
    platform::setCtrlAttr(p, BTSETUP_CHGPIN, CtrlAttr::LabelText, "PIN");
    platform::installPopup(p);
    return 0;
}

// Only raises the flag. A flag that is already set is left alone, so several presses before the
// next tick make one request.
int chgpin(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT && loggerLink.loggerRequest[kPinRequest] == 0)
        loggerLink.loggerRequest[kPinRequest] = 1;
    return 0;
}

int chgname(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT && loggerLink.loggerRequest[kNameRequest] == 0)
        loggerLink.loggerRequest[kNameRequest] = 1;
    return 0;
}

// Discards the popup and zeroes the handle, so leaveLogger does not discard it a second time.
int exitbt(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    platform::discardPanel(loggerLink.btSetupPanel);
    loggerLink.btSetupPanel = 0;
    return 0;
}

}  // namespace devices
