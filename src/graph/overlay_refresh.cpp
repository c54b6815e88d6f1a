/*
 * Brings both overlays in line with the lap and readout in view. refreshOverlayPanels shows each
 * open button only while its overlay is closed and its channel was found. It then refreshes the
 * steering overlay (reload if flagged, placing, then the dials and balance word of one or two
 * laps) and the tyre-pressure overlay (reload if flagged, then placing). A missing channel
 * discards its overlay at once, and nothing is refreshed while compareStage is 1.
 */
#include "graph/overlay_refresh.h"

#include "core/compare_state.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "graph/overlay_panels.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"
#include "ui/panels/steering_overlay.h"

namespace graph {

namespace {

constexpr int kCyan = 0x00FFFF, kRed = 0xFF0000;
constexpr double kInnerTolerance = 10.0, kTolerance = 30.0;

void setVisible(int panel, int control, bool visible) {
    platform::setCtrlAttr(panel, control, platform::CtrlAttr::Visible, visible ? 1 : 0);
}

// The gyro's yaw rate at the readout sample of the shown lap, or of the compared lap.
double measuredYaw(bool compared) {
    const GraphState& g = graphState;
    if (g.gyroChannel < 1 || g.gyroChannel > 8) return 0.0;
    // Gyro channels 1 to 8 sit at rows 4 to 11 of the value arrays: gyroChannel 2 reads row 5.
    const int k = g.gyroChannel + 3;
    // The compared lap reads refTrace within one run and cmpChanVal in a two-run comparison.
    const LapArray& values = !compared                          ? g.chanVal[k]
                             : core::compare.twoRunCompare == 0 ? compareValues.refTrace[k]
                                                                : compareValues.cmpChanVal[k];
    const int i = compared ? g.readoutIndex2 : g.readoutIndex;
    // A readout index outside the lap gives 0.
    return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : 0.0;
}

// One lap's dials and understeer/oversteer word.
void fillLap(int panel, bool compared, double theoretical) {
    const double measured = measuredYaw(compared);
    platform::setCtrlVal(panel, compared ? ui::VISIO_TYWC : ui::VISIO_TYW, theoretical);
    platform::setCtrlVal(panel, compared ? ui::VISIO_FYWC : ui::VISIO_FYW, measured);
    const int flag = compared ? ui::VISIO_USOSFLAGC : ui::VISIO_USOSFLAG;
    const int balance = steerBalance(theoretical, measured, kInnerTolerance, kTolerance);
    if (balance == 0) {
        setVisible(panel, flag, false);
        return;
    }
    platform::setCtrlVal(panel, flag, balance < 0 ? "UNDER" : "OVER");
    platform::setCtrlAttr(panel, flag, platform::CtrlAttr::TextBgColour, balance < 0 ? kCyan : kRed);
    // The word shows only with both a steering and a gyro channel chosen.
    setVisible(panel, flag, graphState.steerChannel > 0 && graphState.gyroChannel > 0);
}

void refreshSteeringOverlay() {
    GraphState& g = graphState;
    // Without a steering row the overlay would stand still with stale values: it goes at once.
    if (g.steerFound == 0) {
        discardVisioPanel();
        return;
    }
    if (g.visioShown != 1 || core::compare.compareStage == 1) return;
    // A reloaded overlay is loaded here and displayed at the end, where the flag is cleared, so it
    // appears once and already filled.
    if (g.visioReload == 1) loadVisioPanel();
    const int panel = g.visioPanel;
    if (!platform::panelExists(panel)) return;
    const bool twoLaps = core::compare.overlayActive != 0;
    placeVisioPanel(twoLaps);
    fillLap(panel, false, g.theoYaw);
    // The compared lap's dials show only in a two-lap view.
    setVisible(panel, ui::VISIO_TYWC, twoLaps);
    setVisible(panel, ui::VISIO_FYWC, twoLaps);
    if (twoLaps) fillLap(panel, true, g.theoYaw2);
    if (g.visioReload == 1) {
        platform::displayPanel(panel);
        g.visioReload = 0;
    }
}

void refreshPressureOverlay() {
    GraphState& g = graphState;
    if (g.pressureFound == 0) {
        discardTpmsPanel();
        return;
    }
    if (g.vtpmsShown != 1 || core::compare.compareStage == 1) return;
    if (g.vtpmsReload == 1) loadTpmsPanel();
    if (!platform::panelExists(g.vtpmsPanel)) return;
    placeTpmsPanel(core::compare.overlayActive != 0);
    if (g.vtpmsReload == 1) {
        platform::displayPanel(g.vtpmsPanel);
        g.vtpmsReload = 0;
    }
}

}  // namespace

void refreshOverlayPanels() {
    const GraphState& g = graphState;
    setVisible(g.graphPanel, ui::PANEL_GETVISIO, g.visioShown == 0 && g.steerFound == 1);
    setVisible(g.graphPanel, ui::PANEL_GETTPMS, g.vtpmsShown == 0 && g.pressureFound == 1);
    refreshSteeringOverlay();
    refreshPressureOverlay();
}

}  // namespace graph
