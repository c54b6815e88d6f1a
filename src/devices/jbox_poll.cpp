/*
 * Runs the J-box tool's poll timer. Each tick sends the poll bytes, reads the reply for the four
 * inputs (plus a tyre-pressure block on firmware that has one) into the shared jbox record,
 * redraws the inputs and hands at most one pending request to its serve function. A tick with no
 * answer counts toward losing the connection, and kJboxSilentPollsForLoss silent ticks in a row
 * call loseJbox. The helpers here open and close the service frame that requests use:
 * beginJboxService switches the timer off before its pause and flush, so no tick reads the port
 * while a request is using it.
 */
#include "devices/jbox_poll.h"

#include "core/settings.h"
#include "devices/framing.h"
#include "devices/jbox_calibration.h"
#include "devices/jbox_copy.h"
#include "devices/jbox_defaults.h"
#include "devices/jbox_sensors.h"
#include "devices/jbox_state.h"
#include "devices/jbox_tool.h"
#include "devices/tpms_monitor.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "ui/panels/jbox_tool.h"

namespace devices {

namespace {

// Sent one byte at a time with a 10 ms gap after each byte.
constexpr unsigned char kPoll[] = {0xFF, 0xFD, 0xFC, 0xFA, 0xFB, 0xA0};

// Only these two firmware versions add the tyre-pressure flag to the poll reply and to the
// connection record.
bool hasTpmsData(int firmware) { return firmware == 105 || firmware == 106; }

// The first pending request in order, served inside this tick.
void serveRequest() {
    // Only the first match is served in a tick. Later requests wait for later ticks, so a zeroing
    // always goes before a calibration that is pending at the same time. Learn state 2 calls
    // blinkLearn on every tick until the state changes.
    if (jbox.zeroRequest >= 1 && jbox.zeroRequest <= 4)
        serveZero();
    else if (jbox.zeroRequest >= 5 && jbox.zeroRequest <= 8)
        serveZeroReset();
    else if (jbox.calibrateRequest > 0)
        serveCalibration();
    else if (jbox.saveDefaultRequest > 0)
        serveSaveDefaults();
    else if (jbox.programDefaultRequest > 0)
        serveProgramDefaults();
    else if (jbox.copyRequest > 0)
        serveCopy();
    else if (jbox.flipRequest > 0)
        serveFlip();
    else if (jbox.tpmsLearnState == 1)
        serveLearnStart();
    else if (jbox.tpmsLearnState == 2)
        blinkLearn();
    else if (jbox.tpmsLearnState == 3)
        serveLearnStop();
    else if (jbox.tpmsUnitRequest == 1)
        serveTpmsUnit();
}

}  // namespace

void jboxTimerOn(bool on) {
    platform::setCtrlAttr(jbox.jboxPanel, ui::SERIAL_TIMER, platform::CtrlAttr::Enabled, on ? 1 : 0);
}

void jboxInfo(const char* english, const char* italian) {
    platform::messagePopup("INFO", core::tr(english, italian));
}

void jboxError(const char* english, const char* italian) {
    platform::messagePopup(core::tr("ERROR", "ERRORE"), core::tr(english, italian));
}

void flushJboxQueues() {
    platform::FlushInQ(jbox.jboxComPort);
    platform::FlushOutQ(jbox.jboxComPort);
}

// The timer goes off first, so the pause and flush cannot be cut into by a tick that writes a
// poll.
void beginJboxService() {
    jboxTimerOn(false);
    platform::delaySeconds(0.3);
    flushJboxQueues();
}

void settleJboxPort() {
    platform::delaySeconds(0.3);
    flushJboxQueues();
}

// Reply layout: FF, then volts, reading, status and type byte for each input in turn. Firmware 105
// or 106 then adds the flag. If the flag is 0, four wheel bytes follow for each of the four
// fields, field by field. That makes 34 bytes in all, against 17 without the block.
bool readJboxPoll() {
    const int port = jbox.jboxComPort;
    // A stray byte left from an earlier exchange would shift every field of the reply.
    platform::FlushInQ(port);
    // The poll is no command frame: no time-out is set, so the reads wait as long as the last exchange
    // left the port's time-out.
    for (unsigned char b : kPoll) {
        platform::ComWrtByte(port, b);
        platform::delaySeconds(0.01);
    }
    // Any other first byte, including a failed read, is treated as no answer, and none of the
    // state is touched.
    if (platform::ComRdByte(port) != 0xFF) return false;
    for (int n = 0; n < kJboxInputs; ++n) {
        // Stored as int16 so a failed read stays negative, which showJboxReadings then skips.
        jbox.jboxVolts[n] = std::int16_t(platform::ComRdByte(port));
        jbox.jboxReading[n] = std::int16_t(platform::ComRdByte(port));
        jbox.jboxInputStatus[n] = platform::ComRdByte(port);
        jbox.jboxTypeByte[n] = platform::ComRdByte(port);
    }
    if (hasTpmsData(jbox.deviceFirmware)) {
        jbox.jboxTpmsFlag = platform::ComRdByte(port);
        if (jbox.jboxTpmsFlag == 0) {
            for (auto* field :
                 {&jbox.tpmsPressureByte, &jbox.tpmsTemperatureByte, &jbox.tpmsLedOn, &jbox.tpmsLedShown})
                for (int& value : *field) value = platform::ComRdByte(port);
        }
    }
    // The type is the type byte with its low two bits dropped. For example, 21 / 4 gives type 5.
    for (int n = 0; n < kJboxInputs; ++n) jbox.jboxInputType[n] = jbox.jboxTypeByte[n] / 4;
    return true;
}

void showJboxReadings() {
    const bool imperial = core::imperial();
    for (int n = 1; n <= kJboxInputs; ++n) {
        const int r = jbox.jboxReading[n - 1], v = jbox.jboxVolts[n - 1];
        // An input without a sensor, or whose bytes did not arrive, keeps what it showed.
        if (jbox.jboxInputStatus[n - 1] <= 0 || r < 0 || v < 0) continue;
        // The flip moves each input to its mirrored panel position, so input 1 shows at position 4
        // when flipped.
        const int p = jboxPositionOfInput(n, jbox.jboxFlip);
        platform::setCtrlVal(jbox.jboxPanel, ui::serialVoltsCtrl(p), jboxVoltsShown(v));
        platform::setCtrlVal(jbox.jboxPanel, ui::serialReadingCtrl(p),
                             jboxReadingShown(jbox.jboxInputType[n - 1], r, imperial));
    }
}

int jtmcon(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_TIMER_TICK) return 0;
    // A missed answer only counts; the panel keeps its last values until the loss limit calls
    // loseJbox.
    if (!readJboxPoll()) {
        if (++jbox.noAnswerCount >= kJboxSilentPollsForLoss) loseJbox();
        return 0;
    }
    jbox.noAnswerCount = 0;
    // The rings and labels are redrawn before the values, so each value shows under the label of
    // the type from this same poll.
    refreshJboxInputs();
    for (int n = 0; n < kJboxInputs; ++n)
        if (jbox.jboxInputType[n] == 12 && jbox.jboxReading[n] >= 0) jbox.jboxReading[n] &= 0x3F;
    showJboxReadings();
    // A flag of 1 means this poll carried no tyre-pressure block, so an open monitor is closed
    // before it could be filled with old bytes.
    if (jbox.jboxTpmsFlag == 1 && jbox.tpmsMonitorShown) closeTpmsMonitor();
    if (jbox.tpmsMonitorShown) fillTpmsMonitor();
    // Served last, once this tick's reply has been read in full, so a request's exchange starts on
    // a quiet line.
    serveRequest();
    return 0;
}

}  // namespace devices
