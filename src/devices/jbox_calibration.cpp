/*
 * Double clicks on two columns of the J-box panel start a zero, a zero reset or a calibration; the
 * dialogues only ask and check, then leave what was chosen in jbox and set zeroRequest or
 * calibrateRequest. The poll later calls the matching serve function, which sends the command,
 * reads the J-box's answer, reports it and clears the request. zeroRequest 1 to 4 means a zero at
 * that panel position, 4 plus an input number means a zero reset of that input, and
 * calibrateRequest 1 means calPoints and calDescending are ready to send. While a request is set,
 * no new dialogue of its kind opens.
 */
#include "devices/jbox_calibration.h"

#include <string>

#include "core/settings.h"
#include "devices/framing.h"
#include "devices/jbox_poll.h"
#include "devices/jbox_sensors.h"
#include "devices/jbox_state.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/jbox_tool.h"

namespace devices {

using core::tr;

namespace {

const char* messageTitle() { return tr("MESSAGE", "MESSAGGIO"); }
// Only the popup's 1 counts as yes; any other return is taken as a refusal.
bool ask(const std::string& text) { return platform::confirmPopup(messageTitle(), text) == 1; }
void tell(const char* english, const char* italian) {
    platform::messagePopup(messageTitle(), tr(english, italian));
}

void focusConnect() { platform::setActiveCtrl(jbox.jboxPanel, ui::SERIAL_SEND); }

// The sensor kind selected at panel position p, compared with the KIND_ constants.
int ringKind(int p) {
    int kind = 0;
    platform::getCtrlVal(jbox.jboxPanel, ui::serialTypeCtrl(p), kind);
    return kind;
}

// The panel position (1 to 4) of one of a column's controls.
int positionOf(int control, int firstOfRow) { return control - firstOfRow + 1; }

// Left double click. A refusal or a temperature sensor leaves zeroRequest at 0, so no exchange
// follows.
void zeroInput(int p) {
    const int input = jboxInputAtPosition(p, jbox.jboxFlip);
    if (!ask(platform::format("%s%i ?", tr("CONFIRM ZERO INPUT ", "PROCEDERE CON AZZERAMENTO INGRESSO "),
                              input))) {
        jbox.zeroRequest = 0;
        return;
    }
    int shown = 0;
    platform::getCtrlVal(jbox.jboxPanel, ui::serialReadingCtrl(p), shown);
    // Kept per panel position, where serveZero finds it through zeroRequest; it is stored before
    // the kind check, so a refused temperature zero still overwrites it.
    jbox.zeroReading[p - 1] = std::int16_t(shown);
    const int kind = ringKind(p);
    if (kind == KIND_TEMPERATURE) {
        tell("THIS SENSOR CANNOT BE ZEROED", "NON E' POSSIBILE AZZERARE QUESTO SENSORE");
        jbox.zeroRequest = 0;
        return;
    }
    jbox.zeroSensorKind = kind;
    // The J-box numbers inputs from 0 and the panel from 1, e.g. input 3 is sent as 2.
    jbox.zeroInputIndex = input - 1;
    // Set last, after the kind and index that serveZero reads through it.
    jbox.zeroRequest = p;
}

// Right double click: the reset is filed for the input shown at p, not for the position, as 4 +
// input, e.g. 6 for input 2, which serveZeroReset turns back into 2.
void resetZero(int p) {
    if (!ask(tr("RESET ZERO ON THIS INPUT ?", "RESETTARE GLI ZERO IN QUESTO INGRESSO ?"))) {
        jbox.zeroRequest = 0;
        return;
    }
    if (ringKind(p) == KIND_TEMPERATURE) {
        tell("RESET NOT REQUIRED FOR THIS SENSOR", "RESET NON NECESSARIO PER QUESTO SENSORE");
        jbox.zeroRequest = 0;
        return;
    }
    jbox.zeroRequest = 4 + jboxInputAtPosition(p, jbox.jboxFlip);
}

void positionError() {
    tell("POSITION ERROR", "POSIZIONE ERRATA");
    jbox.calibrateRequest = 0;
}

// The five positions: each yes takes the voltage byte of the latest poll, which goes on while the question
// is open. The values must rise or fall strictly from one position to the next.
void capturePositions(int kind) {
    static constexpr const char* kPercent[5][2] = {{"SET POSITION TO 0%", "POSIZIONARE AL 0%"},
                                                   {"SET POSITION TO 25%", "POSIZIONARE AL 25%"},
                                                   {"SET POSITION TO 50%", "POSIZIONARE AL 50%"},
                                                   {"SET POSITION TO 75%", "POSIZIONARE AL 75%"},
                                                   {"SET POSITION TO 100%", "POSIZIONARE AL 100%"}};
    static constexpr const char* kAngle[5][2] = {
        {"SET POSITION TO 60 DEGREES LEFT", "POSIZIONARE A 60 GRADI SINISTRA"},
        {"SET POSITION TO 30 DEGREES LEFT", "POSIZIONARE A 30 GRADI SINISTRA"},
        {"SET POSITION TO 0 deg", "POSIZIONARE A 0 gradi"},
        {"SET POSITION TO 30 DEGREES RIGHT", "POSIZIONARE A 30 GRADI DESTRA"},
        {"SET POSITION TO 60 DEGREES RIGHT", "POSIZIONARE A 60 GRADI DESTRA"}};
    // Steering sensors are set at five angles and the other kinds at five travel percentages; the
    // order of the prompts is the order of calPoints.
    const auto& texts = kind == KIND_STEERING ? kAngle : kPercent;
    for (int k = 0; k < 5; ++k) {
        if (!ask(tr(texts[k][0], texts[k][1]))) {
            jbox.calibrateRequest = 0;
            return;
        }
        // The latest polled voltage byte of the input being calibrated, taken at the moment yes is
        // answered.
        const int captured = jbox.jboxVolts[jbox.calInputIndex];
        // A poll whose voltage byte did not arrive gives no position.
        if (captured < 0) return positionError();
        jbox.calPoints[k] = std::int16_t(captured);
        if (k == 0) continue;
        const int previous = jbox.calPoints[k - 1];
        // The first two points fix the direction: e.g. 200 then 150 sets calDescending to 1, and
        // every later point must then be lower than the one before; equal first points give no
        // direction and are refused.
        if (k == 1) {
            if (captured == previous) return positionError();
            jbox.calDescending = captured < previous ? 1 : 0;
        } else if (jbox.calDescending ? captured >= previous : captured <= previous) {
            return positionError();
        }
    }
    // Only a full, strictly monotonic set of five points raises the request.
    jbox.calibrateRequest = 1;
}

// A level typed at a prompt: 0 when the entry holds no number; false when the entry was cancelled.
bool promptLevel(const char* english, const char* italian, int& level) {
    std::string response;
    if (platform::promptPopup(messageTitle(), tr(english, italian), response, 2) != 0) return false;
    // Reset before scanning so that an entry without a number gives 0, which fails the high level
    // and is raised to 5 for the low.
    level = 0;
    platform::scanInt(response, level);
    return true;
}

void levelError() {
    tell("LEVEL ERROR", "VALORE LIVELLO ERRATO");
    jbox.calibrateRequest = 0;
}

void enterDetLevels() {
    int high = 0, low = 0;
    if (!promptLevel("ENTER LEVEL HIGH (MAX=63)", "DIGITARE LIVELLO ALTO (MAX=63)", high)) {
        jbox.calibrateRequest = 0;
        return;
    }
    // Below level 1 there is no level value the J-box can take.
    if (high < 1) return levelError();
    // The high level converted by detLevelValue; the message for 64 and above is a notice only,
    // and the entry goes on.
    jbox.calPoints[0] = std::int16_t(detLevelValue(high));
    if (high >= 64) tell("HIGH LEVEL DISABLED", "LIVELLO ALTO DISABILITATO");
    if (!promptLevel("ENTER LEVEL LOW (MIN=5)", "DIGITARE VALORE LIVELLO BASSO (MIN=5)", low)) {
        jbox.calibrateRequest = 0;
        return;
    }
    // A low level under 5 is raised to 5 (3 is taken as 5); 64 or more is placed one below the
    // converted high value.
    if (low < 5)
        jbox.calPoints[1] = std::int16_t(detLevelValue(5));
    else if (low < 64)
        jbox.calPoints[1] = std::int16_t(detLevelValue(low));
    else
        jbox.calPoints[1] = std::int16_t(jbox.calPoints[0] - 1);
    // The converted high value must exceed the converted low one, else nothing is stored.
    if (jbox.calPoints[0] <= jbox.calPoints[1]) return levelError();
    jbox.detLevelHigh = jbox.calPoints[0];
    jbox.detLevelLow = jbox.calPoints[1];
    // Detonation levels are always sent as descending, and calPoints[2] to [4] stay 0 from the
    // reset in calibrate.
    jbox.calDescending = 1;
    jbox.calibrateRequest = 1;
}

// Asks whether to go on, showing the current levels for a detonation sensor, then dispatches on
// the sensor kind to the five-position capture or to the level entry.
void calibrate(int p) {
    focusConnect();
    // Read here only to choose the question; they are read again once the answer is given.
    jbox.calSensorKind = ringKind(p);
    jbox.calInputIndex = jboxInputAtPosition(p, jbox.jboxFlip) - 1;
    std::string question;
    if (jbox.calSensorKind == KIND_DETONATION) {
        int h = 0, l = 0;
        detLevelsShown(jbox.detLevelHigh, jbox.detLevelLow, h, l);
        question = platform::format("%s%i  %s%i\n%s", tr("CURRENT LEVELS: HIGH=", "LIVELLI IMPOSTATI: ALTO="),
                                    h, tr("LOW=", "BASSO="), l,
                                    tr("PROCEED WITH NEW SETTING ?", "VUOI MODIFICARE I VALORI ?"));
    } else {
        question = tr("PROCEED WITH SENSOR CALIBRATION ?", "PROCEDERE CON CALIBRAZIONE SENSORE ?");
    }
    if (!ask(question)) {
        jbox.calibrateRequest = 0;
        return;
    }
    // Cleared so that points from an earlier calibration never reach the J-box, e.g. in the three
    // slots a detonation entry leaves unused.
    jbox.calPoints = {};
    jbox.calDescending = 0;
    // Read again after the question, taking the panel's values as they stand when the user
    // answered.
    jbox.calSensorKind = ringKind(p);
    jbox.calInputIndex = jboxInputAtPosition(p, jbox.jboxFlip) - 1;
    switch (jbox.calSensorKind) {
        // These cases return without touching calibrateRequest, which is still 0 because cal opens
        // this dialogue only when it is 0.
        case KIND_NONE:
            tell("NO SENSOR CONNECTED TO THIS INPUT", "NESSUN SENSORE CONNESSO ALL'INGRESSO");
            return;
        case KIND_TEMPERATURE:
            tell("CANNOT CALIBRATE THIS SENSOR", "NON E' POSSIBILE CALIBRARE QUESTO SENSORE");
            return;
        case KIND_PEDAL:
        case KIND_VALVE:
        case KIND_STEERING:
            return capturePositions(jbox.calSensorKind);
        case KIND_DETONATION:
            return enterDetLevels();
        default:
            return;  // torque and gyro sensors take no calibration
    }
}

}  // namespace

// Only double clicks act, and none while a zero or reset is pending; left asks for a zero, right
// for a zero reset.
int zeroin(int, int control, int event, void*, int, int) {
    if (event != platform::EVENT_LEFT_DOUBLE_CLICK && event != platform::EVENT_RIGHT_DOUBLE_CLICK) return 0;
    if (jbox.zeroRequest != 0) return 0;
    focusConnect();
    // The position is the control's offset from SERIAL_V1 plus one, e.g. SERIAL_V1 + 2 gives
    // position 3.
    const int p = positionOf(control, ui::SERIAL_V1);
    if (event == platform::EVENT_LEFT_DOUBLE_CLICK)
        zeroInput(p);
    else
        resetZero(p);
    return 0;
}

// Calibrations start only on a left double click with no calibration pending; the position is
// counted from SERIAL_T1.
int cal(int, int control, int event, void*, int, int) {
    if (event != platform::EVENT_LEFT_DOUBLE_CLICK || jbox.calibrateRequest != 0) return 0;
    calibrate(positionOf(control, ui::SERIAL_T1));
    return 0;
}

// Serves zeroRequest 1 to 4: after the 0x8C frame come the sensor kind less one, the J-box input
// index and the low byte of the raw reading jboxZeroRawReading derives from the stored panel
// reading.
void serveZero() {
    const int port = jbox.jboxComPort;
    const int p = jbox.zeroRequest;
    beginJboxService();
    sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0x8C, 0.2);
    platform::ComWrtByte(port, (jbox.zeroSensorKind - 1) & 0xFF);
    platform::ComWrtByte(port, jbox.zeroInputIndex);
    platform::ComWrtByte(port, jboxZeroRawReading(jbox.zeroSensorKind, jbox.zeroReading[p - 1]) & 0xFF);
    // Up to three passes of ten reads at 0.2 s each for FA A0; the queues are flushed whether or
    // not it came.
    const bool answered = waitReplyHeader(port, 0xFA, 0xA0, 0.2, 10, 3);
    if (answered) {
        jboxInfo("ZEROING INPUT COMPLETED", "AZZERAMENTO INGRESSO COMPLETATO");
        platform::delaySeconds(0.3);
    } else {
        jboxError("ZEROING ERROR", "ERRORE AZZERAMENTO");
    }
    flushJboxQueues();
    jboxTimerOn(true);
    focusConnect();
    // Cleared only at the end, so zeroin stays closed for the whole exchange.
    jbox.zeroRequest = 0;
}

void serveZeroReset() {
    const int port = jbox.jboxComPort;
    // Back from 4 + input to the input number, which offsets both the command and the expected
    // reply, e.g. input 2 sends 0x92 and awaits 0x9C.
    const int input = jbox.zeroRequest - 4;
    beginJboxService();
    sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0x90 + input, 0.2);
    if (waitReplyHeader(port, 0xFA, 0x9A + input, 0.2, 10, 3)) {
        jboxInfo("ZERO RESET COMPLETED", "RESET ZERO COMPLETATO");
        platform::delaySeconds(0.3);
    } else {
        jboxError("ZERO RESET ERROR", "ERRORE NEL RESET DELLO ZERO");
    }
    jbox.zeroRequest = 0;
    flushJboxQueues();
    jboxTimerOn(true);
}

void sendCalibrationPoints() {
    // Only the low byte of each value goes out, e.g. 300 is sent as 44.
    for (std::int16_t value : jbox.calPoints) platform::ComWrtByte(jbox.jboxComPort, value & 0xFF);
    platform::ComWrtByte(jbox.jboxComPort, jbox.calDescending);
}

void readCalibrationEcho() {
    // The echo is not compared; reading it takes it off the queue before the reply header is
    // searched for.
    for (int i = 0; i < 6; ++i) platform::ComRdByte(jbox.jboxComPort);
}

void serveCalibration() {
    const int port = jbox.jboxComPort;
    beginJboxService();
    // The third frame byte is 0xF9 here; kind and input index follow as in a zero, then the points
    // after a 0.5 s pause.
    sendCommand(port, 0xFD, 0xFC, 0xF9, 0xFA, 0x78, 0.2);
    platform::ComWrtByte(port, (jbox.calSensorKind - 1) & 0xFF);
    platform::ComWrtByte(port, jbox.calInputIndex);
    sendCalibrationPoints();
    platform::delaySeconds(0.5);
    readCalibrationEcho();
    // Cleared before the reply is awaited, so success or not the dialogue can be opened again
    // afterwards.
    jbox.calibrateRequest = 0;
    // Up to three passes of twenty reads at 0.1 s for FA 8C; only on success is the port settled.
    if (waitReplyHeader(port, 0xFA, 0x8C, 0.1, 20, 3)) {
        jboxInfo("CALIBRATION COMPLETED", "CALIBRAZIONE COMPLETATA");
        settleJboxPort();
    } else {
        // The queues stay as they are.
        jboxError("CALIBRATION ERROR", "ERRORE DI CALIBRAZIONE");
    }
    jboxTimerOn(true);
}

}  // namespace devices
