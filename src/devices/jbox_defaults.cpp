/*
 * Default calibrations move between the J-box and a text file in the data folder through
 * defaultCalBlock. Saving reads a block from the J-box (command 0xAA) and writes the file; loading
 * reads the file and programs the J-box (0xAF). The menu callbacks only confirm and set
 * jbox.saveDefaultRequest or programDefaultRequest; the poll later calls the serve functions,
 * which clear them.
 */
#include "devices/jbox_defaults.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "devices/framing.h"
#include "devices/jbox_poll.h"
#include "devices/jbox_state.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/token_reader.h"
#include "platform/ui.h"

namespace devices {

using core::tr;

std::array<int, kCalFileNumbers> defaultCalBlock = {};

std::string defaultCalibrationFile() { return core::dataFolderPath("deft.txt"); }

namespace {

// A whole number written out in digits: a sign, digits, and at most a point followed by zeros ("12",
// "-3", "7.0"). A fraction, an exponent ("1e2"), nan or inf is no such number.
bool wholeNumber(std::string_view token, int& out) {
    // from_chars takes a leading minus but not a plus, so one plus is stripped here; "+-3" is
    // refused.
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
        if (!token.empty() && token.front() == '-') return false;
    }
    long long value = 0;
    const auto [stop, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || stop == token.data()) return false;
    std::string_view rest(stop, static_cast<std::size_t>(token.data() + token.size() - stop));
    // After the digits only nothing, or a point followed by zeros, may remain: "7." and "7.00"
    // pass, while "7.5" and "7e0" fail.
    if (!rest.empty() && (rest.front() != '.' || rest.find_first_not_of('0', 1) != std::string_view::npos))
        return false;
    // Values beyond long long already failed through from_chars's error; this rejects those beyond
    // int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// The file holds whole numbers only: one with a fraction or written with an exponent is not turned into
// one, it fails the file.
bool readDefaultCalibrations() {
    platform::TokenReader reader(defaultCalibrationFile());
    if (!reader.isOpen()) return false;
    std::array<int, kCalFileNumbers> numbers = {};
    std::string token;
    // Exactly kCalFileNumbers tokens are read and any further ones are ignored; a short or bad
    // file returns false with defaultCalBlock untouched, since the block is assigned only after
    // every number passed.
    for (int& n : numbers)
        if (!reader.next(token) || !wholeNumber(token, n)) return false;
    defaultCalBlock = numbers;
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
    // A pending program request keeps its block: the file is not read again until that request is
    // served.
    if (jbox.programDefaultRequest != 0) return;
    // The file is read at the click, so serveProgramDefaults later sends what was read then.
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
        // defaultCalBlock is filled in place, so after a failed read it holds the partial block,
        // with negative entries for missing bytes, though the file is not written.
        defaultCalBlock[i] = platform::ComRdByte(port);
        whole = whole && defaultCalBlock[i] >= 0;
    }
    // The trailer FA AA must follow the block; the file is written only when it and every byte
    // came.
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
    // Only the low byte of each of the first kCalBlockBytes numbers is sent, e.g. 300 goes out as
    // 44; a 0.5 s pause then precedes the wait for FA AF.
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
