// The floating circuit map CMAP: a small child of the graph panel showing the event's circuit, with the
// shown lap's position (cursor 1) and the compared lap's (cursor 2).
#pragma once

#include "platform/resource.h"

namespace ui {

enum CircuitMapControl {
    CMAP_GCIRC = 1,
};

// The place a map panel takes the first time it is shown.
constexpr int kCircuitMapLeft = 5;
constexpr int kCircuitMapWidth = 302;
constexpr int kCircuitMapHeight = 223;
constexpr int kCircuitMapBottomGap = 250;  // top = graph panel height - this

platform::PanelDef circuitMapPanel();

}  // namespace ui
