#include "analysis/analysis_views.h"

#include "analysis/channel_map.h"
#include "analysis/csv_export.h"
#include "analysis/gear_detection.h"
#include "analysis/circuit_window.h"
#include "analysis/gps_track_view.h"
#include "analysis/graph_print.h"
#include "analysis/max_min_cursors.h"
#include "analysis/settings_panel.h"
#include "analysis/slip_view.h"
#include "analysis/torque_view.h"
#include "analysis/view_frame.h"
#include "analysis/view_settings.h"
#include "analysis/xy_readouts.h"
#include "circuit/map_cursors.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "platform/ui.h"
#include "replay/video_replay.h"

namespace analysis {

void redrawAnalysisView(int analysisMode) {
    if (analysisMode == kHistogramView) drawHistoXyView();
    if (analysisMode == kCircuitView) drawChannelMap(0);
    if (analysisMode == kSlipView) {
        // The new lap's events, on the lap graph just replotted and on the circuit, and the value table
        // beside the view again.
        redrawSlipView();
        const auto& c = core::compare;
        graph::updateChannelTable(c.compareStage, c.twoRunCompare, 0);
    }
    if (analysisMode == kTorqueView) redrawTorqueView(kLapChangeBins);
    if (analysisMode == kVideoView) replay::showLapVideo();
    const int lap = graph::graphState.curLap;
    if (analysisMode == kGpsView && lap > 1 && lap < core::run1.lapCount) plotGpsTrack(lap);
}

void settleViewAfterRunLoad(int analysisMode) {
    if (analysisMode == kGpsView) showGpsViewControls();
    if (analysisMode == kVideoView) replay::showVideoViewControls();
}

void moveViewCursors() { moveXyAndTorqueCursors(); }

void redrawChannelMap() { drawChannelMap(mapView.mapChannelIsGear); }

void redrawCompareView(bool histograms) {
    const int mode = viewState.analysisMode;
    if (mode == kHistogramView && histograms) drawHistoXyView();
    if (mode == kCircuitView) {
        const auto& c = core::compare;
        const auto& g = graph::graphState;
        detectGears(g.refLap, g.curLap2, c.overlayActive, c.twoRunCompare);
        drawChannelMap(mapView.mapChannelIsGear);
        // The captions beside the map cursor were written as the compare placed the cursor, before the
        // drawing found the compared lap's channel and gears: written again from what it found, so that
        // they read the compared lap at once (a run read for the first time, a lap of its own).
        if (c.compareStage == 2) circuit::showViewCursor();
    }
}

void closeAnalysisView() {
    if (viewState.analysisMode <= kNoView) return;
    if (viewState.analysisMode == kCircuitView) leaveCircuitWindow();
    saveViewSettings();
    viewState.analysisMode = kNoView;
}

void registerAnalysisCallbacks() {
    platform::registerCallback("histo", histo);
    platform::registerCallback("export", exportCallback);
    platform::registerCallback("printgraph", printgraph);
    platform::registerCallback("hxy", hxy);
    platform::registerCallback("UpdateMarker_1", UpdateMarker_1);
    platform::registerCallback("UpdateMarker_2", UpdateMarker_2);
    platform::registerCallback("lst1", lst1);
    platform::registerCallback("xchn1", xchn1);
    platform::registerCallback("ychn1", ychn1);
    platform::registerCallback("manmax", manmax);
    platform::registerCallback("minh1", minh1);
    platform::registerCallback("maxh1", maxh1);
    platform::registerCallback("div1", div1);
    platform::registerCallback("exithxy", exithxy);
    platform::registerCallback("crw", crw);
    platform::registerCallback("sector", sector);
    platform::registerCallback("dch", dch);
    platform::registerCallback("pmax", pmax);
    platform::registerCallback("Slip", Slip);
    platform::registerCallback("mma", mma);
    platform::registerCallback("gpsw", gpsw);
    platform::registerCallback("pwrplot", pwrplot);
    platform::registerCallback("brkadj", brkadj);
    platform::registerCallback("accadj", accadj);
    platform::registerCallback("alat", alat);
}

}  // namespace analysis
