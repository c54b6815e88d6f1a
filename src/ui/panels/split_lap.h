// The Split Lap panel PANEL_9, a child of the graph panel shown as a modal popup in one of three views:
// the split table of every lap, the max-avg-min table, or the split comparison of two marked laps.
#pragma once

#include "platform/resource.h"

namespace ui {

enum SplitLapControl {
    PANEL_9_LAPMANAGER = 1,
    PANEL_9_GRAPHCOMP,
    PANEL_9_CIRCSPLIT,
    PANEL_9_REFLAP1,
    PANEL_9_REFLAP2,
    PANEL_9_COLAP1,
    PANEL_9_COLAP2,
    PANEL_9_DATE,
    PANEL_9_DRIVER,
    PANEL_9_RUN,
    PANEL_9_CIRCUIT,
    PANEL_9_Exit,
};

enum SplitLapMenuItem { SPLITLAP_PRINT = 1 };

platform::PanelDef splitLapPanelDef();
platform::MenuBarDef splitLapMenuBar();

}  // namespace ui
