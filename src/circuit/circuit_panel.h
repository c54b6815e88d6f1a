// The Circuit Mapping panel: opened from the graph panel's circuit button on the run's stored map or on a
// map computed from the lap shown; recomputes, closes, rotates and adjusts the map, starts sector marking,
// saves a ".map" file, opens another circuit file and, on leaving, offers to save the sector marks.
#pragma once

#include <vector>

#include "circuit/map_compute.h"
#include "circuit/sector_detection.h"

namespace circuit {

struct CircuitPanelState {
    int circuitPanel = 0;  // PANEL_8 while it is open
    // Manual adjustment.
    int gainChanged = 0;  // DEF moved since the last change was held or dropped
    int adjustKept = 0;   // a "HOLD CHANGE ?" was answered: Close closes the adjusted map
    int adjustPendingCount = 0;
    // Sector marking.
    int sectorMarkMode = 0;
    int sectorExpectEnd = 0;
    int sectorStartPoint = 0;
    int sectorEndPoint = 0;
    Detections detectionList;
    // The computed map as the panel drew it last: its mapCount points. The views of the run's circuit
    // (the floating map's split marks, the video view, the Split Lap panel) copy the stored points into
    // mapX/mapY while the panel stays open, so Save writes the computed map from here.
    std::vector<double> drawnX, drawnY;
};

extern CircuitPanelState panelState;

// Registers the panel's callbacks (and the graph panel's circuit button) and tells the lap graph whether
// a circuit is loaded.
void registerCircuitCallbacks();
// Leaves the Circuit Mapping panel as its Exit does, when it is open: the sector marks offered for saving,
// the floating map reloaded, the panel discarded.
void closeCircuitPanel();

// The full computation with the panel's settings on the lap shown, drawn on the map graph.
void computeCircuitMap(int close);
// The manual adjustment between the map cursors with the DEF slider's gain, drawn on the map graph.
void computeCircuitMapAdjusted();
void setCircuitToolTips();
// The adjusted curvature becomes the map's own (a held local-gain change).
void copyAdjustedCurvature();

// The lap shown on the graph, as the computation reads it.
LapTraces shownLapTraces();
int shownLapLength();

int circuit(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int app(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Closecirc(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int adj(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int sdef(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int savec(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int loadc(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int exit_c_1(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int def(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int corr(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int rotate(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int rotate2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int corr3(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int invertc(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int awise(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

}  // namespace circuit
