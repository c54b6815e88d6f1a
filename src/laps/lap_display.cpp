/*
 * Writes the graph panel's lap label and lap time texts after a lap change. formatLapTime and
 * formatLapTime2 put run 1's or run 2's lap time into nav.lapTimeText. showMainLapTime or
 * showCompareLapTime then write those three texts into a control set. updateLapDisplay chooses the
 * label, the time set and any replot from the compare stage, the overlay and the two-run flag, in
 * that order.
 */
#include "laps/lap_display.h"

#include <string>

#include "core/compare_state.h"
#include "core/run.h"
#include "graph/graph_state.h"
#include "graph/lap_display.h"
#include "laps/lap_label.h"
#include "laps/lap_state.h"
#include "platform/ui.h"
#include "replay/replay_state.h"
#include "ui/panels/live_replay.h"
#include "ui/panels/graph_panel.h"

namespace laps {

namespace {

using platform::CtrlAttr;

// The texts go into the controls in array order, so each caller's control order decides which text
// lands where.
void writeTimeTexts(const int (&controls)[3]) {
    const int panel = graph::graphState.graphPanel;
    for (int k = 0; k < 3; ++k) platform::setCtrlVal(panel, controls[k], nav.lapTimeText[k]);
}

// The compared lap's time: minutes, seconds and milliseconds left to right, on the compare colour.
void showCompareLapTime() {
    const int panel = graph::graphState.graphPanel;
    const int controls[3] = {ui::PANEL_LAPTIME1C, ui::PANEL_LAPTIME2C, ui::PANEL_LAPTIME3C};
    writeTimeTexts(controls);
    for (int control : controls) {
        platform::setCtrlAttr(panel, control, CtrlAttr::Visible, 1);
        platform::setCtrlAttr(panel, control, CtrlAttr::TextBgColour, core::compareColour());
    }
}

}  // namespace

void formatLapTime() {
    int& curLap = graph::graphState.curLap;
    if (curLap == 0) curLap = 1;
    nav.lapTimeText = lapTimeTexts(core::run1.lapTime[lapTableEntry(core::run1, curLap)]);
}

void formatLapTime2() {
    nav.lapTimeText = lapTimeTexts(core::run2.lapTime[lapTableEntry(core::run2, graph::graphState.curLap2)]);
}

void showMainLapTime() {
    const int panel = graph::graphState.graphPanel;
    // The main set takes the texts in the order LAPTIME3, LAPTIME1, LAPTIME2, unlike the compare
    // set's 1, 2, 3.
    const int controls[3] = {ui::PANEL_LAPTIME3, ui::PANEL_LAPTIME1, ui::PANEL_LAPTIME2};
    writeTimeTexts(controls);
    for (int control : controls)
        platform::setCtrlAttr(panel, control, CtrlAttr::TextBgColour, platform::TRANSPARENT);
}

void copyLabelToLivePanel(const char* label) {
    // A closed dashboard's handle is stale, and the write is then lost.
    platform::setCtrlVal(replay::liveReplay.livePanel, ui::PANEL_20_LAP, std::string_view(label));
}

void updateLapDisplay(int mode) {
    auto& g = graph::graphState;
    const auto& c = core::compare;
    const int panel = g.graphPanel;
    const int stage = c.compareStage, overlay = c.overlayActive, twoRun = c.twoRunCompare;

    // While run 2 is not drawn yet the label counts run 2's laps.
    const int n = twoRun == 0 || c.twoRunDrawn == 1 ? core::run1.lapCount : core::run2.lapCount;
    nav.lapCountText = std::to_string(n);
    // Run 1's label is used when there is no two-run compare or when run 1's button asked for it,
    // with curLap first capped at run 1's lap count. Otherwise the label names run 2's lap
    // curLap2, and it reaches the control only below, while the stage is at most 1.
    if (twoRun == 0 || c.browserRequester == 1) {
        if (g.curLap > core::run1.lapCount) g.curLap = core::run1.lapCount;
        nav.lapLabelText = run1LapLabelWord(g.curLap) + "/" + nav.lapCountText;
        platform::setCtrlVal(panel, ui::PANEL_LAP, nav.lapLabelText);
    } else {
        nav.lapLabelText = lapLabelWord(g.curLap2, core::run2.lapCount) + "/" + nav.lapCountText;
    }
    if (stage <= 1) platform::setCtrlVal(panel, ui::PANEL_LAP, nav.lapLabelText);
    copyLabelToLivePanel(nav.lapLabelText.c_str());
    platform::setCtrlAttr(panel, ui::PANEL_PRINTGRAPH, CtrlAttr::Visible, 0);
    platform::setCtrlAttr(panel, ui::PANEL_LAP, CtrlAttr::Visible, 1);

    // At most one branch refreshes the time. With no compare at all, the main time is shown and
    // mode 0 is replotted. An overlaid same-run compare past stage 0 shows the compared time. A
    // two-run compare past stage 0 shows run 2's time and replots only in mode 1. Any other state,
    // such as stage 0 with an overlay, leaves the time texts as they were.
    if (stage == 0 && overlay == 0 && twoRun == 0) {
        formatLapTime();
        showMainLapTime();
        graph::showLap(0);
    } else if (overlay == 1 && twoRun == 0 && stage > 0) {
        formatLapTime();
        showCompareLapTime();
        // lapCountText is reset after the label was built, so the change affects only later
        // readers of nav.
        nav.lapCountText = std::to_string(core::run1.lapCount);
    } else if (twoRun == 1 && stage > 0) {
        formatLapTime2();
        showCompareLapTime();
        nav.lapCountText = std::to_string(core::run2.lapCount);
        if (mode == 1) graph::showLap(1);
    }
}

}  // namespace laps
