#include "devices/jbox_defaults.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/settings.h"
#include "devices/framing.h"
#include "devices/jbox_poll.h"
#include "devices/jbox_state.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/ui.h"

namespace devices {

using core::tr;

std::array<int, kCalFileNumbers> defaultCalBlock = {};

std::string defaultCalibrationFile() { return core::dataFolderPath("deft.txt"); }

// The file holds whole numbers only: one with a fraction is not cut down to one, it fails the file.
bool readDefaultCalibrations() {
    std::array<double, kCalFileNumbers> numbers = {};
    if (platform::readNumberArray(defaultCalibrationFile(), numbers.data(), kCalFileNumbers) !=
        kCalFileNumbers)
        return false;
    for (double n : numbers)
        if (!(n == std::trunc(n) && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()))
            return false;
    std::transform(numbers.begin(), numbers.end(), defaultCalBlock.begin(),
                   [](double n) { return static_cast<int>(n); });
    return true;
}

bool writeDefaultCalibrations() {
    return platform::writeNumberArray(defaultCalibrationFile(), defaultCalBlock.data(), kCalFileNumbers, 1) >=
           0;
}

void SaveFile(int, int, void*, int) {
    if (platform::confirmPopup(tr("MESSAGE", "MESSAGGIO"), tr("Save Calibrations as Default?",
                                                              "Salvare le Calibrazioni come Default?")) != 1)
        return;
    if (jbox.saveDefaultRequest == 0) jbox.saveDefaultRequest = 1;
}

void LoadFile(int, int, void*, int) {
    if (platform::confirmPopup(tr("MESSAGE", "MESSAGGIO"),
                               tr("Load Default Calibration?", "Caricare Calibrazioni di Default?")) != 1)
        return;
    if (jbox.programDefaultRequest != 0) return;
    if (readDefaultCalibrations())
        jbox.programDefaultRequest = 1;
    else
        platform::messagePopup(tr("MESSAGE", "MESSAGGIO"),
                               tr("CANNOT OPEN DEFAULT CALIBRATION FILE",
                                  "NON E' POSSIBILE APRIRE IL FILE CALIBRAZIONI DI DEFAULT"));
}

void serveSaveDefaults() {
    const int port = jbox.jboxComPort;
    beginJboxService();
    sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0xAA, 0.2);
    // A byte that does not come makes the whole block worthless: the rest would sit one place early.
    bool whole = true;
    for (int i = 0; i < kCalBlockBytes; ++i) {
        defaultCalBlock[i] = platform::ComRdByte(port);
        whole = whole && defaultCalBlock[i] >= 0;
    }
    const bool trailer = waitReplyHeader(port, 0xFA, 0xAA, 0.1, 20, 3);
    jbox.saveDefaultRequest = 0;
    if (!trailer || !whole) {
        jboxError("CALIBRATION DATA SAVE ERROR", "ERRORE SALVATAGGIO CALIBRAZIONI");
    } else if (writeDefaultCalibrations()) {
        jboxInfo("CALIBRATION DATA SAVED", "CALIBRAZIONI SALVATE");
        settleJboxPort();
    } else {
        jboxError("IMPOSSIBLE TO SAVE CALIBRATION DATA", "IMPOSSIBILE SALVARE LE CALIBRAZIONI");
    }
    jboxTimerOn(true);
}

void serveProgramDefaults() {
    const int port = jbox.jboxComPort;
    beginJboxService();
    sendCommand(port, 0xFD, 0xFC, 0xFB, 0xFA, 0xAF, 0.2);
    for (int i = 0; i < kCalBlockBytes; ++i) platform::ComWrtByte(port, defaultCalBlock[i] & 0xFF);
    platform::delaySeconds(0.5);
    const bool answered = waitReplyHeader(port, 0xFA, 0xAF, 0.2, 20, 3);
    jbox.programDefaultRequest = 0;
    if (answered) {
        jboxInfo("CALIBRATION DATA UPDATED", "CALIBRAZIONI AGGIORNATE");
        settleJboxPort();
    } else {
        jboxError("CALIBRATION DATA UPDATE ERROR", "ERRORE AGGIORNAMENTO CALIBRAZIONI");
    }
    jboxTimerOn(true);
}

}  // namespace devices
