#include "circuit/map_loading.h"

#include <string>

#include "circuit/circuit_file.h"
#include "circuit/map_drawing.h"
#include "circuit/panel_controls.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"

namespace circuit {

CircuitPaths circuitPaths;

void loadCircuitMap() {
    const std::string& name = core::selection.circuitMapName;
    const std::string path = core::dataFolderPath("Circuit\\" + name);
    const int status = name.empty() ? kCircuitFileMissing : readCircuitFile(path);
    if (status != 0) {
        mapState.circuitLoaded = 0;
        // A file that is there but cannot be used is named once; an event without a map stays silent.
        if (status != kCircuitFileMissing || (!name.empty() && platform::fileExists(path)))
            circuitMessage("File Error", ("Circuit file " + path + " cannot be read.").c_str(), "ERRORE FILE",
                           ("Il file circuito " + path + " non puo' essere letto.").c_str());
        return;
    }
    mapState.circuitLoaded = 1;
    mapState.sectorCount = 0;
    mapState.circuitLength = mapState.circuitMap[1][0];
    if (platform::panelExists(mapState.cmapPanel))
        drawRunMap(mapState.cmapPanel, ui::CMAP_GCIRC);
    else
        mapState.mapAxisRange = squareRange(headerExtents());
    copyStoredPoints();
}

void loadRunCircuitMap() {
    if (readCircuitFile(circuitPaths.gpsCircuitPath) != 0) return;
    mapState.sectorCount = 0;
    mapState.circuitLength = mapState.circuitMap[1][0];
    copyStoredPoints();
    mapState.mapAxisRange = squareRange(headerExtents());
}

}  // namespace circuit
