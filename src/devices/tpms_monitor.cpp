/*
 * Shows the J-box's tyre readings on their own panel and hands the user's learn and unit clicks to
 * the J-box poll. The button callbacks only set shared jbox fields. Learning moves through
 * tpmsLearnState: 0 idle, 1 start asked, 2 learning, 3 stop asked. A unit toggle waits in
 * tpmsUnitRequest. The poll's serve functions send the command, wait for the answer where one is
 * expected and move the state on. fillTpmsMonitor copies the polled bytes onto the panel.
 */
#include "devices/tpms_monitor.h"

#include "core/help.h"
#include "core/settings.h"
#include "devices/framing.h"
#include "devices/jbox_poll.h"
#include "devices/jbox_sensors.h"
#include "devices/jbox_state.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/tpms.h"

namespace devices {

using core::tr;
using platform::CtrlAttr;

namespace {

constexpr int kLearnRed = 0xFF0000;
constexpr int kLearnGrey = 0xC0C0C0;
// Tenths of a psi in one bar, so a count of tenths of a psi divided by it gives bar.
constexpr double kTenthsPsiPerBar = 145.03773779;

// Does nothing once the monitor is closed, so a serve that ends after the panel is discarded
// touches no control. A null label keeps the current one.
void setLearnButton(int colour, const char* label) {
    if (!jbox.tpmsMonitorShown) return;
    platform::setCtrlAttr(jbox.tpmsDbPanel, ui::TPMS_LEARN, CtrlAttr::ButtonColour, colour);
    if (label) platform::setCtrlAttr(jbox.tpmsDbPanel, ui::TPMS_LEARN, CtrlAttr::LabelText, label);
}

// Clears each wheel's readings and hides its LED when learning starts, so values from before the
// learn do not stay on show.
void blankWheels() {
    const int panel = jbox.tpmsDbPanel;
    for (int w = 0; w < kTpmsWheels; ++w) {
        platform::setCtrlVal(panel, ui::tpmsPressureCtrl(w), "--,--");
        platform::setCtrlVal(panel, ui::tpmsLedCtrl(w), 0);
        platform::setCtrlAttr(panel, ui::tpmsLedCtrl(w), CtrlAttr::Visible, 0);
        platform::setCtrlVal(panel, ui::tpmsTemperatureCtrl(w), "---");
    }
}

}  // namespace

std::string tpmsPressureText(int b) {
    // Only units 0 and 1 are known. A value above 255 gives a higher unit, a blank unit text and
    // the psi divisor.
    const int unit = b >> 7;
    const char* unitText = unit == 0 ? "psi" : unit == 1 ? "bar" : "   ";
    const double divisor = unit == 1 ? kTenthsPsiPerBar : 10.0;
    // The numerator is tenths of a psi. 0x5E has 30 whole psi and the half bit: (300 + 5) / 10 =
    // 30.50 psi. 0xA0 has the bar unit and 32 psi: 320 / 145.04 = 2.21 bar.
    const double value = (10 * (b & 0x3F) + 5 * ((b >> 6) & 1)) / divisor;
    return platform::format("%.2f %s", value, unitText);
}

std::string tpmsTemperatureText(int t, bool imperial) {
    const int celsius = t - 40;
    // int() truncates toward zero. Byte 65 is 25 °C and shows 77; byte 41 is 1 °C, which is 33.8
    // and shows 33.
    const int shown = imperial ? int(celsius * 1.8 + 32) : celsius;
    return platform::format("%i %s", shown, temperatureUnitText(imperial));
}

void setTpmsPanelTips() {
    const int panel = jbox.tpmsDbPanel;
    platform::setCtrlAttr(
        panel, ui::TPMS_LEARN, CtrlAttr::TooltipText,
        tr("Click to activate sensor learning, click again to terminate it",
           "Cliccare una volta per attivare l'apprendimento sensori, cliccare una seconda volta "
           "per terminarlo"));
    platform::setCtrlAttr(
        panel, ui::TPMS_UNITM, CtrlAttr::TooltipText,
        tr("Click to select bar or psi unit", "Cliccare per selezionare l'unita' di misura (bar o psi)"));
}

int tpmson(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_CLICK) {
        jbox.tpmsDbPanel = platform::loadPanel(0, ui::TPMS);
        // A failed load returns before anything changes, so the J-box panel stays shown.
        if (jbox.tpmsDbPanel < 0) return 0;
        setTpmsPanelTips();
        // The J-box panel stays loaded, so its poll keeps running and filling the monitor.
        platform::hidePanel(jbox.jboxPanel);
        platform::displayPanel(jbox.tpmsDbPanel);
        // Set only after the panel is up, because setLearnButton tests this flag before it touches
        // the panel.
        jbox.tpmsMonitorShown = 1;
    } else if (event == platform::EVENT_RIGHT_CLICK) {
        core::helpPicture("TPMSMON");
    }
    return 0;
}

void closeTpmsMonitor() {
    // Cleared before the discard, so setLearnButton stops writing to this panel handle.
    jbox.tpmsMonitorShown = 0;
    platform::discardPanel(jbox.tpmsDbPanel);
    jbox.tpmsDbPanel = 0;
    platform::displayPanel(jbox.jboxPanel);
}

int exitpmson(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) closeTpmsMonitor();
    return 0;
}

int learn(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_LEFT_CLICK) return 0;
    // Clicks in states 1 and 3 are ignored, so a second request cannot be queued before the poll
    // serves the first.
    if (jbox.tpmsLearnState == 0) {
        blankWheels();
        jbox.tpmsLearnState = 1;
    } else if (jbox.tpmsLearnState == 2) {
        jbox.tpmsLearnState = 3;
    }
    return 0;
}

int chunitm(int, int, int event, void*, int, int) {
    // A click while a toggle is still pending is dropped, so several quick clicks send one toggle.
    if (event == platform::EVENT_COMMIT && jbox.tpmsUnitRequest == 0) jbox.tpmsUnitRequest = 1;
    return 0;
}

void fillTpmsMonitor() {
    const int panel = jbox.tpmsDbPanel;
    const bool imperial = core::imperial();
    for (int w = 0; w < kTpmsWheels; ++w) {
        platform::setCtrlVal(panel, ui::tpmsPressureCtrl(w), tpmsPressureText(jbox.tpmsPressureByte[w]));
        // An LED's value and its visibility come from two separate polled bytes.
        platform::setCtrlVal(panel, ui::tpmsLedCtrl(w), jbox.tpmsLedOn[w] != 0 ? 1 : 0);
        platform::setCtrlAttr(panel, ui::tpmsLedCtrl(w), CtrlAttr::Visible,
                              jbox.tpmsLedShown[w] != 0 ? 1 : 0);
    }
    for (int w = 0; w < kTpmsWheels; ++w)
        platform::setCtrlVal(panel, ui::tpmsTemperatureCtrl(w),
                             tpmsTemperatureText(jbox.tpmsTemperatureByte[w], imperial));
}

void serveLearnStart() {
    beginJboxService();
    sendCommand(jbox.jboxComPort, 0xFD, 0xFC, 0xF1, 0xE6, 0xDF, 0.2);
    // If there is no answer, the state goes back to 0 with the grey button, so the next click asks
    // again.
    if (waitReplyHeader(jbox.jboxComPort, 0xE6, 0xDF, 0.2, 10, 3)) {
        jbox.tpmsBlinkCount = 0;
        platform::delaySeconds(0.3);
        setLearnButton(kLearnRed, "LEARNING");
        jbox.tpmsLearnState = 2;
    } else {
        setLearnButton(kLearnGrey, "LEARN ID");
        jbox.tpmsLearnState = 0;
    }
    // Runs whether or not the J-box answered, so the timer is always turned back on.
    jboxTimerOn(true);
}

void blinkLearn() {
    // The count runs 1..5 and then 0, and values below 3 are red. After the reset to 0 the ticks
    // go red, red, grey, grey, grey, red and repeat: three red in each six.
    if (++jbox.tpmsBlinkCount >= 6) jbox.tpmsBlinkCount = 0;
    setLearnButton(jbox.tpmsBlinkCount < 3 ? kLearnRed : kLearnGrey, nullptr);
}

void serveLearnStop() {
    beginJboxService();
    sendCommand(jbox.jboxComPort, 0xFD, 0xFC, 0xF1, 0xE6, 0xE0, 0.2);
    // Without the J-box's answer learning goes on, and the stop is sent again on the next tick.
    if (waitReplyHeader(jbox.jboxComPort, 0xE6, 0xE0, 0.2, 10, 3)) {
        setLearnButton(kLearnGrey, "LEARN ID");
        platform::delaySeconds(0.3);
        jbox.tpmsLearnState = 0;
    }
    jboxTimerOn(true);
}

void serveTpmsUnit() {
    beginJboxService();
    sendCommand(jbox.jboxComPort, 0xFD, 0xFC, 0xFB, 0xE8, 0xDF, 0.2);
    // Cleared without waiting for a reply, so a toggle the J-box missed is not sent again.
    jbox.tpmsUnitRequest = 0;
    jboxTimerOn(true);
}

}  // namespace devices
