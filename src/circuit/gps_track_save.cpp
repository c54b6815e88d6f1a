/*
 * Saves the recorded GPS lap as a circuit file. savegpsc checks that the lap is long enough and
 * not in centimetre mode, then asks for a .gpc name in the data folder's Circuit folder.
 * writeGpsCircuit fills mapState.circuitSaveBuffer with a header row, a length row and one row per
 * point, and writeSaveBuffer writes it out.
 */
#include "circuit/gps_track_save.h"

#include <algorithm>
#include <string>

#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/panel_controls.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace circuit {

GpsLapTrack gpsLapTrack;

namespace {

constexpr double kCentimetresPerMetre = 100.0;
constexpr int kCentimetreMode = 1;

}  // namespace

int writeGpsCircuit(const char* path) {
    const GpsLapTrack& t = gpsLapTrack;
    // Fixes beyond kMaxLapFixes are ignored, and the last kept fix is left out of the points.
    const int n = std::min(t.gpsLapTrackCount, kMaxLapFixes);
    const int points = n - 1;
    // Returns -1, with nothing written, when fewer than kMinMapPoints points remain.
    if (points < kMinMapPoints) return -1;
    const auto [xLo, xHi] = std::minmax_element(t.gpsLapTrackX.begin(), t.gpsLapTrackX.begin() + points);
    const auto [yLo, yHi] = std::minmax_element(t.gpsLapTrackY.begin(), t.gpsLapTrackY.begin() + points);
    auto& buffer = mapState.circuitSaveBuffer;
    // Row 0 holds the point count and the bounds, in the order x max, x min, y max, y min. With 50
    // fixes it counts 49 points, and the file gets 51 rows.
    buffer[0] = {static_cast<double>(points), *xHi, *xLo, *yHi, *yLo};
    // The length is divided by 100, so 123400 is stored as 1234.
    buffer[1] = {t.gpsLapTrackLength / kCentimetresPerMetre, 0, 0, 0, 0};
    for (int i = 0; i < points; ++i) buffer[i + 2] = {t.gpsLapTrackX[i], t.gpsLapTrackY[i], 0, 0, 0};
    // 0 means written; savegpsc treats any other result as a failure.
    return writeSaveBuffer(path, points + 2);
}

int savegpsc(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // The track's own file and nothing else: the Circuit Mapping panel keeps its file, whose sectors its
    // Exit saves, and its pending local change.
    // A circuit file holds positions in degrees: a short track or one in centimetres has no place there.
    if (gpsLapTrack.gpsLapTrackCount < kMinTrackFixes) {
        circuitMessage("File Error", "A GPS circuit needs a lap of more than 10 fixes: file not saved",
                       "ERRORE FILE", "Un circuito GPS richiede un giro di piu' di 10 punti: file non salvato");
        return 0;
    }
    // Mode 1 is the centimetre mode; any other mode goes on to the save.
    if (gpsLapTrack.gpsTrackMode == kCentimetreMode) {
        circuitMessage("File Error", "A track drawn in centimetres cannot be saved as a GPS circuit: file not saved",
                       "ERRORE FILE",
                       "Un tracciato in centimetri non puo' essere salvato come circuito GPS: file non salvato");
        return 0;
    }
    const std::string folder = core::dataFolderPath("Circuit");
    platform::makeFolders(folder);
    std::string path;
    const platform::FileSelect request = {.startFolder = folder,
                                          .defaultSpec = "*.gpc",
                                          .typeList = "*.gpc",
                                          .title = "Name of File to Save",
                                          .button = platform::FileButton::Save,
                                          .restrictFolder = false,
                                          .restrictExtension = true,
                                          .allowCancel = true,
                                          .allowNewFolders = false};
    // A cancelled selection reaches the "File not saved" message, just as a failed write does.
    if (platform::fileSelectPopup(request, path) > 0 && writeGpsCircuit(path.c_str()) == 0) return 0;
    circuitMessage("File Error", "File not saved", "ERRORE FILE", "IL FILE NON E' STATO SALVATO");
    return 0;
}

}  // namespace circuit
