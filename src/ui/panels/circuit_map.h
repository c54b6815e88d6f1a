// The floating circuit map CMAP: a small child of the graph panel showing the event's circuit, with the
// shown lap's position (cursor 1) and the compared lap's (cursor 2).
#pragma once

#include "platform/resource.h"
#include "ui/panels/graph_panel.h"

namespace ui {

enum CircuitMapControl {
    CMAP_GCIRC = 1,
};

// The place a map panel takes the first time it is shown: at the left, its foot just above the strip of
// run names under the lap graph, so that the names stay readable. The room left above the map is its
// title strip's at the smallest panel scale.
constexpr int kCircuitMapLeft = 5;
constexpr int kCircuitMapWidth = 302;
constexpr int kCircuitMapHeight = 223;
constexpr int kCircuitMapTitleRoom = 28;
constexpr int kCircuitMapTop = kNameStripTop - kCircuitMapTitleRoom - kCircuitMapHeight;
// On a graph panel cut shorter than its layout the map rises to stay whole: top = panel height - this.
constexpr int kCircuitMapBottomGap = 250;

platform::PanelDef circuitMapPanel();

}  // namespace ui
