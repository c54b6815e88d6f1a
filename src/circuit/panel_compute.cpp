// The computing controls of the Circuit Mapping panel: App, Close, Adjust, the sliders and the two boxes.
#include <algorithm>

#include "circuit/circuit_map.h"
#include "circuit/circuit_panel.h"
#include "circuit/map_drawing.h"
#include "circuit/panel_controls.h"
#include "core/help.h"
#include "core/lap_table.h"
#include "core/run.h"
#include "graph/graph_state.h"
#include "platform/ui.h"
#include "ui/panels/circuit_mapping.h"

namespace circuit {

using namespace ui;
using platform::EVENT_COMMIT;
using platform::EVENT_LEFT_CLICK;
using platform::EVENT_RIGHT_CLICK;
using platform::EVENT_VAL_CHANGED;

namespace {

constexpr double kMinTopSpeed = 10;  // km/h: a lap slower than this has no usable speed
constexpr int kMinLapSamples = 3;

int panel() { return panelState.circuitPanel; }

int readBox(int control) {
    int value = 0;
    platform::getCtrlVal(panel(), control, value);
    return value;
}

// Read afresh on each compute, so every recompute uses the controls as they stand: offset from
// AYS_2, gain from AYS, rotation from ALPHA, and the two boxes as flags.
MapSettings panelSettings() {
    return {.offset = sliderValue(PANEL_8_AYS_2),
            .gain = sliderValue(PANEL_8_AYS),
            .rotation = sliderValue(PANEL_8_ALPHA),
            .invertAy = readBox(PANEL_8_INVAY) != 0,
            .antiClockwise = readBox(PANEL_8_CWISE) != 0};
}

// Draws the first mapCount − 1 points and marks the graph as holding a computed map rather than
// the stored one. It keeps up to kMaxRecords points in drawnX/drawnY, and the clamp keeps a
// negative count from reading mapX. With mapCount 500, 499 points are drawn and 500 kept.
void drawn() {
    const int count = mapState.mapCount;
    drawComputedMap(panel(), PANEL_8_GRAPH_CRC, count - 1);
    setMapGraphVisible(true);
    mapState.storedMapDrawn = false;
    const int kept = std::clamp(count, 0, kMaxRecords);
    panelState.drawnX.assign(mapState.mapX.begin(), mapState.mapX.begin() + kept);
    panelState.drawnY.assign(mapState.mapY.begin(), mapState.mapY.begin() + kept);
}

// App and Close refuse a lap without a usable speed, or too short to make a map of.
bool lapRefused() {
    // chanMax[2] must reach 10 km/h and the lap must have at least 3 samples; a NaN top value
    // fails the test and the lap is refused.
    if (graph::graphState.chanMax[2] >= kMinTopSpeed && shownLapLength() >= kMinLapSamples) return false;
    circuitMessage("Info", "'Speed' channel value error", "Info", "Errore valori canale 'Speed'");
    return true;
}

// The computing layout: the gain, offset and rotation sliders and both boxes are shown, ALPHA_2
// and CINVC are hidden, SDEF is dimmed, APP_2 is shown and enabled, and LOADC is hidden.
void computingLayout() {
    showControls({PANEL_8_AYS, PANEL_8_AYS_2, PANEL_8_ALPHA}, true);
    showControls({PANEL_8_ALPHA_2, PANEL_8_CINVC}, false);
    showControls({PANEL_8_APP, PANEL_8_CLOSEC}, true);
    dimControls({PANEL_8_SDEF}, true);
    showControls({PANEL_8_APP_2}, true);
    dimControls({PANEL_8_APP_2}, false);
    showControls({PANEL_8_LOADC}, false);
    showControls({PANEL_8_INVAY, PANEL_8_CWISE}, true);
}

}  // namespace

// Makes the adjusted curvature the base for later computes; the clamp means a negative mapCount
// copies nothing.
void copyAdjustedCurvature() {
    std::copy_n(mapCalc.mapCurvatureAdj.begin(), std::clamp(mapState.mapCount, 0, kMaxLapSamples),
                mapCalc.mapCurvature.begin());
}

int shownLapLength() {
    const core::Run& run = core::run1;
    const int lap = graph::graphState.curLap;
    // Gives 0 for a lap outside 1..lapCount or past kMaxLaps − 1. Otherwise it gives the gap
    // between the lap's bounds, e.g. bounds 400 and 1200 give 800 samples, capped at the smaller
    // of kLapCapacity and kMaxLapSamples.
    if (lap < 1 || lap >= core::kMaxLaps || lap > run.lapCount) return 0;
    return std::clamp(run.lapBound[lap] - run.lapBound[lap - 1], 0,
                      std::min(graph::kLapCapacity, kMaxLapSamples));
}

LapTraces shownLapTraces() {
    const auto& values = graph::graphState.chanVal;
    const bool ay = isLateralAcceleration(core::run1.chanName[13]);
    return {values[0].data(), values[2].data(), (ay ? values[13] : values[12]).data(), shownLapLength(), ay};
}

void computeCircuitMap(int close) {
    showControls({PANEL_8_AYS, PANEL_8_AYS_2, PANEL_8_ALPHA}, true);
    const LapTraces lap = shownLapTraces();
    computeMapPoints(lap, panelSettings(), close);
    drawn();
    // A computed map has no stored length: with circuitLength 0 the share lookups of map_link give
    // none or their fallback.
    mapState.circuitLength = 0;
    showDistance(lap.length > 0 ? lap.distance[lap.length - 1] : 0.0);
}

void computeCircuitMapAdjusted() {
    computeAdjustedPoints(shownLapLength(), sliderValue(PANEL_8_CINVC));
    drawn();
}

int app(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) core::helpPicture("CIRCUIT1");
    if (event != EVENT_LEFT_CLICK || lapRefused()) return 0;
    computingLayout();
    // Starts a fresh open map: no closing and no heading drift carried over, and CINVC goes back
    // to 1.0 below.
    mapCalc.mapCloseFlag = 0;
    mapCalc.headingDrift = 0;
    computeCircuitMap(0);
    setSliderValue(PANEL_8_CINVC, 1.0);
    setSecondCursor(false);
    panelState.gainChanged = 0;
    setDistanceEditable(true);
    return 0;
}

int Closecirc(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) core::helpPicture("CIRCUIT1");
    if (event != EVENT_LEFT_CLICK || lapRefused()) return 0;
    computingLayout();
    mapCalc.mapCloseFlag = 1;
    // adjustKept is set by rotate2 once a CINVC change has been settled; Close then works from the
    // adjusted curvature instead of the lap.
    if (panelState.adjustKept == 0) {
        computeCircuitMap(1);
    } else {
        // Close the curvature as adjusted, without going back to the lap.
        copyAdjustedCurvature();
        mapState.mapCount = 0;
        computeCircuitMapAdjusted();
        // Copied again after the recompute so the closed result becomes the base; adjustKept is
        // cleared so the next Close goes back to the lap.
        copyAdjustedCurvature();
        panelState.adjustKept = 0;
    }
    setSliderValue(PANEL_8_CINVC, 1.0);
    setSecondCursor(false);
    setDistanceEditable(true);
    return 0;
}

// Only switches to the adjustment layout and enables cursor 2; nothing is recomputed until ALPHA_2
// or CINVC moves.
int adj(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) core::helpPicture("CIRCUIT2");
    if (event != EVENT_LEFT_CLICK) return 0;
    showControls({PANEL_8_AYS, PANEL_8_AYS_2}, false);
    showControls({PANEL_8_ALPHA_2, PANEL_8_CINVC}, true);
    showControls({PANEL_8_ALPHA}, false);
    showControls({PANEL_8_APP, PANEL_8_CLOSEC}, true);
    dimControls({PANEL_8_SDEF}, true);
    showControls({PANEL_8_APP_2, PANEL_8_LOADC}, false);
    setSecondCursor(true);
    showControls({PANEL_8_INVAY, PANEL_8_CWISE}, false);
    return 0;
}

// A commit on either box (awise forwards here) recomputes with the close flag in force, so an open
// map stays open and a closed one stays closed.
int invertc(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    showControls({PANEL_8_APP, PANEL_8_CLOSEC, PANEL_8_SDEF, PANEL_8_APP_2}, true);
    computeCircuitMap(mapCalc.mapCloseFlag);
    return 0;
}

int awise(int panel, int control, int event, void* data, int d1, int d2) {
    return invertc(panel, control, event, data, d1, d2);
}

int def(int, int, int event, void*, int, int) {
    if (event == EVENT_VAL_CHANGED) computeCircuitMap(mapCalc.mapCloseFlag);
    return 0;
}

int corr(int panel, int control, int event, void* data, int d1, int d2) {
    return def(panel, control, event, data, d1, d2);
}

int rotate(int, int, int event, void*, int, int) {
    if (event != EVENT_VAL_CHANGED) return 0;
    // ALPHA_2 takes the heading in force before the recompute changes it, and mapRotateOnly marks
    // this compute as a rotation.
    setSliderValue(PANEL_8_ALPHA_2, mapCalc.mapHeading[0]);  // the rotation in force until now
    mapCalc.mapRotateOnly = 1;
    computeCircuitMap(mapCalc.mapCloseFlag);
    return 0;
}

int corr3(int, int, int event, void*, int, int) {
    if (event != EVENT_VAL_CHANGED) return 0;
    mapState.mapCount = 0;
    // gainChanged 1 marks a CINVC change not yet kept; rotate2 asks about it.
    panelState.gainChanged = 1;
    computeCircuitMapAdjusted();
    return 0;
}

int rotate2(int, int, int event, void*, int, int) {
    if (event != EVENT_VAL_CHANGED) return 0;
    // On a pending CINVC change the user is asked. Yes copies the adjusted curvature as the base
    // and resets CINVC to 1.0, No keeps the old base, and either way the change is settled and
    // adjustKept is set.
    if (panelState.gainChanged == 1) {
        if (circuitConfirm("MESSAGE", "HOLD CHANGE ?", "MESSAGGIO", "SALVARE LE MODIFICHE ?")) {
            copyAdjustedCurvature();
            setSliderValue(PANEL_8_CINVC, 1.0);
        }
        panelState.adjustPendingCount = 0;
        panelState.gainChanged = 0;
        panelState.adjustKept = 1;
    }
    mapState.mapCount = 0;
    // Both map cursors go back to point 0 and the heading comes from ALPHA_2 before the adjusted
    // recompute.
    mapCalc.mapCursorA = mapCalc.mapCursorB = 0;
    mapCalc.mapHeading[0] = sliderValue(PANEL_8_ALPHA_2);
    computeCircuitMapAdjusted();
    return 0;
}

}  // namespace circuit
