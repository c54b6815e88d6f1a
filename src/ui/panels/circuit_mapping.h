// The Circuit Mapping panel PANEL_8: the map graph, the buttons that compute, adjust, sector, save and
// open a circuit map, the sliders of the computation and the circuit distance.
#pragma once

#include "platform/resource.h"

namespace ui {

enum CircuitMappingControl {
    PANEL_8_DECORATION = 1,
    PANEL_8_DECORATION_3,
    PANEL_8_DECORATION_4,
    PANEL_8_GRAPH_CRC,
    PANEL_8_APP,
    PANEL_8_CLOSEC,
    PANEL_8_APP_2,
    PANEL_8_SDEF,
    PANEL_8_SAVEC,
    PANEL_8_LOADC,
    PANEL_8_EXIT_C_1,
    PANEL_8_INVAY,
    PANEL_8_CWISE,
    PANEL_8_AYS,
    PANEL_8_AYS_2,
    PANEL_8_ALPHA,
    PANEL_8_ALPHA_2,
    PANEL_8_CINVC,
    PANEL_8_CIRCDIST,
};

platform::PanelDef circuitMappingPanel();

}  // namespace ui
