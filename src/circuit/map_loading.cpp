#include "circuit/map_loading.h"

#include <string>

#include "circuit/circuit_file.h"
#include "circuit/gps_tool.h"
#include "circuit/map_cursors.h"
#include "circuit/map_drawing.h"
#include "circuit/sector_bands.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/lap_display.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"

namespace circuit {

namespace {

// No map for this run: nothing of the circuit drawn last stays on the floating map to be shown or printed
// under this run's circuit name.
void clearFloatingMap() {
    mapState.circuitLoaded = 0;
    if (!platform::panelExists(mapState.cmapPanel)) return;
    platform::deleteGraphPlot(mapState.cmapPanel, ui::CMAP_GCIRC, -1);
    platform::deleteGraphAnnotation(mapState.cmapPanel, ui::CMAP_GCIRC, -1);
    mapState.splitMarkerPlots = {};
    mapState.cmapTrackPlot = 0;
}

}  // namespace

void loadCircuitMap() {
    const std::string& name = core::selection.circuitMapName;
    if (name.empty()) {
        clearFloatingMap();
        return;
    }
    const std::string path = core::dataFolderPath("Circuit\\" + name);
    if (readCircuitFile(path) != 0) {
        // Most circuits have no map; one that is there but cannot be used is named to the user.
        if (platform::fileExists(path))
            platform::messagePopup(
                core::tr("File Error", "ERRORE FILE"),
                name + ": " + core::tr("File not loaded", "IL FILE NON E' STATO CARICATO"));
        clearFloatingMap();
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

void redrawFloatingMap() {
    if (!circuitLoaded() || !platform::panelExists(mapState.cmapPanel)) return;
    drawRunMap(mapState.cmapPanel, ui::CMAP_GCIRC);
    // The redraw took the split marks and the cursors' track with it.
    if (const int timed = graph::splitMarkMode(); timed >= 0) markSplitPoints(timed);
    moveMapCursors();
}

void loadRunCircuitMap() {
    if (readCircuitFile(gpsTool.gpsCircuitPath) != 0) return;
    mapState.sectorCount = 0;
    mapState.circuitLength = mapState.circuitMap[1][0];
    copyStoredPoints();
    mapState.mapAxisRange = squareRange(headerExtents());
}

}  // namespace circuit
