/*
 * Takes the graph panel's floating circuit map away and puts it back: discarding frees the panel
 * and zeroes its handle, and restoring shows or hides it by whether a circuit is loaded.
 */
#include "laps/floating_map.h"

#include <string>

#include "circuit/map_loading.h"
#include "core/run_selection.h"
#include "graph/graph_opening.h"
#include "platform/ui.h"
#include "ui/panels/circuit_map.h"

namespace laps {

void discardFloatingMap() {
    platform::discardPanel(circuit::mapState.cmapPanel);
    circuit::mapState.cmapPanel = 0;
}

void restoreFloatingMap() {
    const int map = circuit::mapState.cmapPanel;
    const bool loaded = circuit::circuitLoaded();
    platform::setCtrlAttr(map, ui::CMAP_GCIRC, platform::CtrlAttr::Visible, loaded ? 1 : 0);
    if (!loaded) {
        platform::hidePanel(map);
        return;
    }
    graph::placeMapPanel();
    const std::string& name = core::selection.circuitMapName;
    // The title is the map name up to its first dot; with no dot, find gives npos and the whole
    // name is kept.
    platform::setPanelAttr(map, platform::PanelAttr::Title, name.substr(0, name.find('.')));
    platform::displayPanel(map);
}

}  // namespace laps
