// The offload request of the link tick: one run from the logger into the run store, whole or not at all.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/device_state.h"
#include "core/offload_layout.h"
#include "core/run_store.h"
#include "core/settings.h"
#include "devices/framing.h"
#include "devices/logger.h"
#include "devices/offload_decode.h"
#include "devices/offload_protocol.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/logger.h"

namespace devices {

using core::settings;
using core::tr;
using platform::CtrlAttr;
using namespace ui;

namespace {

constexpr int kRsiBytes = 2000;
constexpr int kCommentBytes = 200;
constexpr int kBrowserRuns = 30;  // the numbers the data browser lists

// Built on first use and kept for the program's life. The transfer fills raw, the decode fills
// words and gpsTrack, and writeRunFiles reads them back, so all three work on this one instance.
OffloadTables& tables() {
    static auto* t = new OffloadTables();  // a whole ring, allocated once
    return *t;
}

void showBar(bool on) {
    platform::setCtrlAttr(loggerLink.loggerPanel, PANEL_6_BAR, CtrlAttr::Visible, on ? 1 : 0);
}
void setBar(double percent) {
    platform::setCtrlVal(loggerLink.loggerPanel, PANEL_6_BAR, percent);
    // The offload holds the loop for minutes: the bar is painted now.
    platform::repaintCtrl(loggerLink.loggerPanel, PANEL_6_BAR);
}
void resetBar() {
    setBar(0);
    showBar(false);
}

// Only GPS firmware has the port reopened, at kDeviceBaud with a 0.2 s read time-out; other
// firmware leaves the port as it is.
void reopenForGps(int port) {
    if (!fwHasGps(core::logger.deviceFirmware)) return;
    openComPort(port, kDeviceBaud);
    platform::SetComTime(port, 0.2);
}

void error(const char* english, const char* italian) {
    platform::messagePopup(tr("ERROR", "ERRORE"), tr(english, italian));
}

// Every path out of serveOffload ends here: both queues emptied, the request flag cleared, the
// offload box undimmed and the link timer, stopped at the start, running again.
void commonEnd(int port) {
    platform::FlushInQ(port);
    platform::FlushOutQ(port);
    loggerLink.loggerRequest[kOffloadRequest] = 0;
    platform::setCtrlAttr(loggerLink.loggerPanel, PANEL_6_OFFLOADUBOX, CtrlAttr::Dimmed, 0);
    enableLinkTimer(true);
}

// A value's text, of which the summary keeps the first five bytes (a shorter text brings its zero).
void putField(std::array<char, kRsiBytes>& rsi, int offset, const std::string& text) {
    // Example: "12" at offset 0 gives '1', '2', 0 and stops. A text of five or more bytes fills
    // all five with no zero, and the byte after stays zero only because rsi starts zeroed and no
    // field writes it.
    for (int i = 0; i < 5; ++i) {
        rsi[offset + i] = i < static_cast<int>(text.size()) ? text[i] : 0;
        if (i >= static_cast<int>(text.size())) break;
    }
}

std::array<char, kRsiBytes> runSummary(const DecodeResult& d, const std::string& driverShort,
                                       const std::string& comment) {
    std::array<char, kRsiBytes> rsi{};
    // best is in 10 ms units. For example, 7345 gives 1 minute, 73 − 60 = 13 seconds and "450"
    // from the hundredths 45 with a zero appended. With no lap timed it stays at 50000, stored as
    // 8, 20 and 000.
    const int best = d.bestLap;
    const int minutes = best / 6000;
    putField(rsi, 0, platform::format("%i", d.lapCount));
    putField(rsi, 200, platform::format("%i", minutes));
    putField(rsi, 400, platform::format("%02i", best / 100 - 60 * minutes));
    putField(rsi, 600, platform::format("%02i0", best % 100));
    // The driver's characters go back to the single bytes the logger names them by.
    putField(rsi, 800, wireFromText(driverShort));
    putField(rsi, 1000, platform::format("%i", d.maxRpmByte * 100));
    putField(rsi, 1200, platform::format("%i", core::logger.pcDateTime[0]));
    putField(rsi, 1400, platform::format("%i", core::logger.pcDateTime[1]));
    // Stored one lower than the lap count at which the best lap ended.
    putField(rsi, 1600, platform::format("%i", d.bestLapNumber - 1));
    putField(rsi, 1606, platform::format("%i", core::logger.deviceFirmware));
    putField(rsi, 1612, platform::formatFixed(settings.cameraDelay, 4, 2));
    // The comment is cut to 200 bytes. At full length it ends exactly at byte 1999 with no zero
    // after it; shorter ones are followed by the array's zeros.
    const std::string wire = wireFromText(comment);
    std::copy_n(wire.begin(), std::min<std::size_t>(wire.size(), kCommentBytes), rsi.begin() + 1800);
    return rsi;
}

// The run's base path (without extension) under a free number: a stored run is never replaced.
std::string freeBasePath(const std::string& datPath) {
    // The last three characters of the base are taken as the run number and replaced: base
    // "dir/ABC012" gives prefix "dir/ABC", tried as "dir/ABC001", "dir/ABC002" and so on.
    const std::string base(platform::pathWithoutExtension(datPath));
    const std::string prefix = base.substr(0, base.size() - 3);
    // A number counts as taken when any one of the five run files exists under it, so a
    // half-stored run also blocks its number.
    auto taken = [&](const std::string& b) {
        for (const char* ext : {".dat", ".lin", ".rsi", ".tdf", ".gps"})
            if (platform::fileExists(b + ext)) return true;
        return false;
    };
    if (!taken(base)) return base;
    for (int n = 1; n <= core::kMaxRunNumber; ++n) {
        const std::string b = prefix + platform::format("%03i", n);
        if (!taken(b)) return b;
    }
    // Every number up to kMaxRunNumber is taken; callers treat the empty result as no place found.
    return {};
}

struct RunFiles {
    std::string lin, dat, tdf, gps, rsi;
};

// Writes the run's files as temporaries, then renames them all; on failure removes what it wrote and
// names the file that failed.
bool writeRunFiles(const std::string& base, const OffloadRunInfo& run, const DecodeResult& d,
                   const std::string& driverShort, const std::string& comment, std::string& failed) {
    // Extra channels and tyre pressures exist only on firmware with the extra byte. The channels
    // come from bits 0–3 and the pressures from bit 4, the same bits layoutOf reads when sizing
    // records.
    core::OffloadChannels ch;
    ch.firmware = run.firmware;
    ch.flags = run.flags;
    ch.inputTypes = run.inputTypes;
    for (int k = 0; k < 4; ++k)
        ch.extraChannels[k] = fwHasExtraByte(run.firmware) && ((run.extraByte >> k) & 1);
    ch.tyrePressures = fwHasExtraByte(run.firmware) && (run.extraByte & 0x10);
    ch.axZero = run.axZero;
    ch.ayZero = run.ayZero;
    const auto table = core::offloadChannelTable(ch);
    const std::string header = core::offloadHeader(ch);
    const auto rsi = runSummary(d, driverShort, comment);
    OffloadTables& t = tables();
    const bool gps = fwHasGps(run.firmware) && run.runHasGps;
    // Entry 0 of the track holds its fill count, so the .gps file, written with gpsFill entries,
    // carries its own length first.
    if (gps) t.gpsTrack[0] = static_cast<double>(d.gpsFill);

    // Files are handled in this order, .rsi last; a writer's negative return counts as failure.
    struct Part {
        std::string ext;
        std::function<int(const std::string&)> write;
    };
    std::vector<Part> parts = {
        {".lin",
         [&](const std::string& p) {
             // The writers capture this call's locals by reference; they run only before this
             // function returns, so those locals outlive them.
             return platform::writeNumberArray(p, table.data(), core::kLinEntries, 13);
         }},
        {".dat", [&](const std::string& p) { return platform::writeByteImage(p, header.data(), 108); }},
        {".tdf",
         [&](const std::string& p) {
             return platform::writeWords(p, t.words.data(), static_cast<int>(d.wordCount));
         }},
    };
    if (gps)
        parts.push_back({".gps", [&](const std::string& p) {
                             return platform::writeDoubles(p, t.gpsTrack.data(), static_cast<int>(d.gpsFill));
                         }});
    parts.push_back(
        {".rsi", [&](const std::string& p) { return platform::writeByteImage(p, rsi.data(), kRsiBytes); }});

    std::vector<std::string> written;
    auto undo = [&] {
        for (const std::string& p : written) platform::deleteFile(p);
    };
    // First pass: every file goes to a .part temporary. A failure deletes that temporary and all
    // earlier ones, so no final name is touched before all data is on disk.
    for (const Part& part : parts) {
        const std::string tmp = base + part.ext + ".part";
        if (part.write(tmp) < 0) {
            // failed takes the final name, not the temporary's, for the caller's message.
            failed = base + part.ext;
            platform::deleteFile(tmp);
            undo();
            return false;
        }
        written.push_back(tmp);
    }
    std::vector<std::string> renamed;
    // Second pass: renames in the same order. On failure, undo removes the temporaries and the
    // loop after it removes the files already renamed.
    for (const Part& part : parts) {
        if (platform::renameFile(base + part.ext + ".part", base + part.ext) < 0) {
            failed = base + part.ext;
            undo();
            for (const std::string& p : renamed) platform::deleteFile(p);
            return false;
        }
        renamed.push_back(base + part.ext);
    }
    return true;
}

// Stores the run; the logger already counts it offloaded, so a failure offers another folder.
void storeRun(const TransferResult& transfer, const DecodeResult& d, bool havePaths,
              const std::string& driverShort, const std::string& fallbackName) {
    // The comment is read from the panel once and reused for every folder tried.
    std::string comment;
    platform::getCtrlVal(loggerLink.loggerPanel, PANEL_6_UCOMMENT, comment);
    platform::makeFolder(core::dataFolderPath("Config"));
    std::string base = havePaths ? freeBasePath(core::runStore.runFilePaths[core::kRunDat]) : std::string();
    // With no base, the message names the run folder as what could not be written.
    std::string failed = base.empty() ? std::string("run folder") : std::string();
    if (!base.empty() && writeRunFiles(base, transfer.run, d, driverShort, comment, failed)) {
        platform::messagePopup("INFO",
                               platform::format("%s\n%s", tr("DATA SAVED", "I DATI SONO STATI SALVATI"),
                                                std::string(platform::pathFileName(base)).c_str()));
        return;
    }
    // In another folder the run keeps the base's own file name, or the counter-based fallback when
    // there was no base; freeBasePath renumbers it if that name is taken there.
    const std::string name = base.empty() ? fallbackName : std::string(platform::pathFileName(base));
    // Repeats until a write succeeds or the folder dialog is cancelled. A cancel returns with the
    // run stored nowhere, though the logger already counts it offloaded.
    for (;;) {
        platform::messagePopup(
            tr("ERROR", "ERRORE"),
            platform::format(
                "%s %s\n%s", tr("CANNOT WRITE", "IMPOSSIBILE SCRIVERE"), failed.c_str(),
                tr("Choose a folder to save the run", "Scegliere una cartella per salvare il run")));
        std::string folder;
        if (platform::dirSelectPopup("", tr("Save Run", "Salva Run"), true, true, folder) <= 0) return;
        const std::string other = freeBasePath(platform::joinPath(folder, name) + ".dat");
        if (!other.empty() && writeRunFiles(other, transfer.run, d, driverShort, comment, failed)) {
            platform::messagePopup(
                "INFO",
                platform::format("%s\n%s", tr("DATA SAVED", "I DATI SONO STATI SALVATI"), other.c_str()));
            return;
        }
    }
}

// The run's name by the logger's counters as they stand, for a run that has no place in the run store.
std::string runName(const std::string& driverShort) {
    const auto& l = core::logger;
    // For example, totalRuns 7 with runsToOffload 3 gives 7 − 3 + 1 = 5, so the name ends in
    // "005". With none left to offload, totalRuns is used, and the clamp keeps the number within
    // 1..kMaxRunNumber.
    const int n = l.runsToOffload >= 1 ? l.totalRuns - l.runsToOffload + 1 : l.totalRuns;
    return platform::format("%s%s%03i", core::safeFolderName(l.loggerDateShort).c_str(), driverShort.c_str(),
                            std::clamp(n, 1, core::kMaxRunNumber));
}

void refreshCounters() {
    // After acknowledging this run the logger should report one fewer to offload, never below
    // zero. Two refreshes are tried after a 0.5 s wait, and a mismatch only warns; storing goes
    // ahead.
    const int expected = std::max(core::logger.runsToOffload - 1, 0);
    platform::delaySeconds(0.5);
    if (refreshLoggerParams(2) && core::logger.runsToOffload == expected) return;
    if (refreshLoggerParams(2) && core::logger.runsToOffload == expected) return;
    error("RUN TO OFFLOAD NUMBER MISMATCH", "NUMERO RUN DA SCARICARE INCORRETTO");
}

}  // namespace

void serveOffload() {
    const int port = settings.comPort;
    // The link timer stays off until commonEnd, so no other request is served during the offload.
    enableLinkTimer(false);
    if (core::logger.totalRuns == 0 && core::logger.runsToOffload == 0) {
        platform::messagePopup("INFO", tr("NO DATA TO OFFLOAD", "NESSUN DATO DA SCARICARE"));
        commonEnd(port);
        return;
    }
    const int fw = core::logger.deviceFirmware;
    OffloadTables& t = tables();
    // The callback gets −1 at each header attempt, which shows the bar, then page percentages.
    const TransferResult r = transferRun(port, fw, t, loggerLink.offloadFailCount, [](int percent) {
        if (percent < 0)
            showBar(true);
        else
            setBar(percent);
    });
    // Any end not matched here goes straight to commonEnd with no message.
    switch (r.end) {
        case TransferEnd::CheckId:
            showBar(false);
            error("CHECK ID ERROR", "ERRORE ID");
            break;
        case TransferEnd::DataLink:
            showBar(false);
            error("DATA LINK ERROR ABORTED OFFLOAD", "ERRORE CONNESSIONE, SCARICO DATI INTERROTTO");
            resetBar();
            platform::FlushInQ(port);
            reopenForGps(port);
            break;
        case TransferEnd::NBytes:
            reopenForGps(port);
            error("N BYTES ERROR", "ERRORE BYTES SCARICATI");
            break;
        case TransferEnd::Checksum:
            resetBar();
            platform::FlushInQ(port);
            reopenForGps(port);
            error("CHECKSUM ERROR ABORTED OFFLOAD", "ERRORE CHECKSUM SCARICO DATI INTERROTTO");
            break;
        case TransferEnd::GivenUp:
            resetBar();
            reopenForGps(port);
            error("IMPOSSIBLE TO OFFLOAD, RUN WILL BE DELETED",
                  "IMPOSSIBILE SCARICARLO, IL RUN SARA' CANCELLATO");
            platform::delaySeconds(0.3);
            refreshLoggerParams(4);
            platform::delaySeconds(0.3);
            // After a run is given up the counter starts over, so the next run again gets five
            // abandonments.
            loggerLink.offloadFailCount = 0;
            break;
        case TransferEnd::Received: {
            // The count is of this run's abandonments: one carried over from a run offloaded whole
            // would give the next run up before its own five.
            loggerLink.offloadFailCount = 0;
            const DecodeResult d = offloadDecode(r.run, t);
            // Firmware 211 to 214 gets the closing byte 1000 times, any other firmware once. The
            // four bytes after it depend on whether the run had a lap.
            const int ends = fw >= 211 && fw <= 214 ? 1000 : 1;
            for (int i = 0; i < ends; ++i) platform::ComWrtByte(port, 0xFE);
            for (int b :
                 d.lapCount == 0 ? std::array{0xFC, 0xFD, 0xFA, 0xFB} : std::array{0xFD, 0xFA, 0xFB, 0xFD})
                platform::ComWrtByte(port, b);
            // When this returns false, storeRun has no base and asks for a folder.
            const bool havePaths = core::makeRunFilePaths(d.lapCount);
            // Named by the logger's state as it stood before the counters are read again.
            const std::string driverShort = core::driverShortName();
            const std::string fallback = runName(driverShort);
            refreshCounters();
            storeRun(r, d, havePaths, driverShort, fallback);
            resetBar();
            break;
        }
    }
    commonEnd(port);
}

}  // namespace devices
