#include "circuit/map_loading.h"

#include <string>

#include "circuit/circuit_file.h"
#include "circuit/map_drawing.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"

namespace circuit {

void loadCircuitMap() {
    const std::string& name = core::selection.circuitMapName;
    if (name.empty() || readCircuitFile(core::dataFolderPath("Circuit\\" + name)) != 0) {
        mapState.circuitLoaded = 0;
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

}  // namespace circuit
