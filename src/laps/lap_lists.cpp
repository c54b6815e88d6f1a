/*
 * Runs the two lap lists of the graph panel. laplist and laplist2 open or close run 1's or run 2's
 * list, and only one is open at a time. sellap and sellap2 act on a double-clicked entry by
 * showing a lap or opening the split-lap, max-avg-min or browser view. Run 1's list holds the laps
 * at indices 0..n-1, a blank entry at n, "SPLIT LAPS" at n+1, "MAX-AVG-MIN" at n+2 and, in a
 * two-run compare, "DATA FILE" at n+3. Right clicks in run 1's list mark two laps in nav and turn
 * entry n+1 into "COMPARELAP", whose double click opens the marked laps compare.
 */
#include "laps/lap_lists.h"

#include <algorithm>

#include "circuit/map_loading.h"
#include "core/compare_state.h"
#include "core/help.h"
#include "core/lap_table.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/cursor_line.h"
#include "graph/graph_state.h"
#include "laps/compare_entries.h"
#include "laps/floating_map.h"
#include "laps/lap_buttons.h"
#include "laps/lap_state.h"
#include "laps/strip_edits.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace laps {

namespace {

constexpr double kSplitMinTopSpeed = 20.0;  // km/h: a lap slower than this has no usable speed channel
constexpr int kOrange = platform::makeColor(255, 102, 0);
// Texts of entries n+1 and n+2 of run 1's list, written back by clearLapMarks and laplist after
// marking has replaced them.
constexpr const char* kSplitLaps = "SPLIT LAPS";
constexpr const char* kMaxAvgMin = "MAX-AVG-MIN";

int graphPanel() { return graph::graphState.graphPanel; }

// The selected index, or -1 when the list cannot be read, which the callers here reject as no
// pick.
int currentEntry(int list) {
    int index = -1;
    if (platform::getCtrlIndex(graphPanel(), list, index) < 0) return -1;
    return index;
}

void setEntry(int index, const std::string& text) {
    platform::replaceListItemLabel(graphPanel(), ui::PANEL_LAPLIST, index, text);
}

// An entry made to read `text`: replaced when the list has it, appended when it is the next one.
void putEntry(int index, const char* text) {
    int count = 0;
    platform::getNumListItems(graphPanel(), ui::PANEL_LAPLIST, count);
    // An index two or more past the end is ignored, so entries must be written in increasing
    // order, as laplist does from n+1 to n+4.
    if (index < count)
        setEntry(index, text);
    else if (index == count)
        platform::insertListItem(graphPanel(), ui::PANEL_LAPLIST, -1, text, 0);
}

void infoMessage(const char* english, const char* italian) {
    platform::messagePopup("Info", core::tr(english, italian));
}

// The checks before the split-lap view: a usable speed channel first, then a circuit.
bool splitLapViewAllowed() {
    // chanMax[2] is the speed trace's maximum in the graph state; at or below 20 km/h the view is
    // refused.
    if (graph::graphState.chanMax[2] <= kSplitMinTopSpeed) {
        infoMessage("'Speed' channel value error", "Errore valori canale 'Speed'");
        return false;
    }
    if (!circuit::circuitLoaded()) {
        infoMessage("Circuit", "Circuito");
        return false;
    }
    return true;
}

// Hides the control and flips its shown flag, the same flag the list buttons flip on each click.
void hideList(int list, int& shown) {
    platform::setCtrlAttr(graphPanel(), list, platform::CtrlAttr::Visible, 0);
    shown = shown == 0 ? 1 : 0;
}

// A long list reaches down to where the floating map sits: the list the user opens lies over it, so
// that its last entries can be read and picked without moving the map.
void showOverFloatingMap(int list) { platform::bringCtrlToFront(graphPanel(), list); }

// Each of the three zero-line plots with a positive handle is deleted and the graph repainted; the
// handles themselves are left as they were.
void deleteZeroLines() {
    auto& g = graph::graphState;
    for (int plot : {g.zeroLinePlot, g.auxZeroLinePlot1, g.auxZeroLinePlot2}) {
        if (plot <= 0) continue;
        platform::deleteGraphPlot(graphPanel(), ui::PANEL_GRAPH, plot);
        platform::repaintCtrl(graphPanel(), ui::PANEL_GRAPH);
    }
}

bool isLapEntry(int index) { return index >= 0 && index <= core::run1.lapCount - 1; }

// The "DATA FILE" entry: the browser reopens for run 1, without the floating map of the run left.
void pickRun1Again() {
    settleStripEdits();  // edits of the run on screen are kept or undone before another run 1 is picked
    core::selection.browserIndex = core::compare.run1BrowserIndex;
    discardFloatingMap();
    returnToBrowser(1);
}

// With two laps marked, a double click only hides the list, and only entry n+1 opens the marked
// laps compare: outside any compare, with more than two laps, and with a circuit loaded. Otherwise
// the cursors and zero lines are cleared and the entry chosen. Example with n = 12: index 4 shows
// position 5, index 12 (blank) shows position 13, index 13 opens the split-lap view and 14
// max-avg-min. Index 15 returns to the browser in a two-run compare at stage 2.
void doubleClickRun1() {
    const int n = core::run1.lapCount;
    if (nav.lapMarkState == 1) return;  // the list stays shown until the second lap is marked
    if (nav.lapMarkState == 2) {
        hideList(ui::PANEL_LAPLIST, nav.lapListShown);
        const auto& c = core::compare;
        if (currentEntry(ui::PANEL_LAPLIST) == n + 1 && c.twoRunCompare == 0 && c.compareStage == 0 &&
            n > 2) {
            if (circuit::circuitLoaded())
                openMarkedLapsCompareView();
            else
                infoMessage("Circuit", "Circuito");
        }
        return;
    }
    graph::graphState.mmaState = 0;
    if (graph::graphState.zoomed == 0)
        platform::setCtrlAttr(graphPanel(), ui::PANEL_MMA, platform::CtrlAttr::Visible, 1);
    graph::hideAuxCursors();
    hideList(ui::PANEL_LAPLIST, nav.lapListShown);
    const int i = currentEntry(ui::PANEL_LAPLIST);
    deleteZeroLines();
    const auto& c = core::compare;
    if (i < 0) return;
    if (i <= n) {  // a lap, or the empty entry after the in lap (shown as the in lap)
        showRun1Lap(i + 1);
    } else if (n <= 2) {
        return;
    } else if (i == n + 1) {
        if (splitLapViewAllowed()) openSplitLapView();
    } else if (i == n + 3 && c.twoRunCompare == 1 && c.compareStage == 2) {
        pickRun1Again();
    } else if (i == n + 2) {
        // Mode 0 only outside any compare, mode 1 in a two-run compare; a compare stage without a
        // second run opens nothing.
        if (c.twoRunCompare == 0 && c.compareStage == 0) openMaxAvgMinView(0);
        if (c.twoRunCompare == 1) openMaxAvgMinView(1);
    }
}

// Ignored during a compare stage. Each right click advances the mark state: 1 marks the reference,
// and 2 marks the compared lap, relabels n+1 as COMPARELAP and blanks n+2. A third click restores
// both marked entries and starts again at 1, and a click off a lap entry takes the step back.
// Example: right clicks on indices 2 and 5 leave markedLap1 = 3 and markedLap2 = 6.
void rightClickRun1() {
    if (core::compare.compareStage != 0) return;
    const int n = core::run1.lapCount;
    if (++nav.lapMarkState == 3) {
        nav.lapMarkState = 1;
        setEntry(nav.markedLap1 - 1, core::lapEntryText(core::run1, nav.markedLap1));
        setEntry(nav.markedLap2 - 1, core::lapEntryText(core::run1, nav.markedLap2));
    }
    const int i = currentEntry(ui::PANEL_LAPLIST);
    if (!isLapEntry(i)) {
        --nav.lapMarkState;
        return;
    }
    setEntry(i, markedEntryText(i, nav.lapMarkState));
    if (nav.lapMarkState == 1) {
        nav.markedLap1 = i + 1;
    } else {
        nav.markedLap2 = i + 1;
        setEntry(n + 1, "COMPARELAP");
        setEntry(n + 2, " ");
    }
}

}  // namespace

// The number shown is the index itself (position - 1), the time comes from lapTime clamped into
// the table, and the mark ends the text: index 3 with mark 2 gives " -03-  ", then the time, then
// "-2".
std::string markedEntryText(int index, int mark) {
    const core::LapTime& time = core::run1.lapTime[std::clamp(index + 1, 1, core::kMaxLaps - 1)];
    return platform::format(" -%02d-  ", index) + core::lapTimeText(time) + platform::format("-%d", mark);
}

// Marked lap 1 is always rewritten, lap 2 only when both are marked; the state returns to 0, so
// the next right click marks a reference.
void clearLapMarks() {
    setEntry(nav.markedLap1 - 1, core::lapEntryText(core::run1, nav.markedLap1));
    if (nav.lapMarkState == 2) setEntry(nav.markedLap2 - 1, core::lapEntryText(core::run1, nav.markedLap2));
    const int n = core::run1.lapCount;
    setEntry(n + 1, kSplitLaps);
    setEntry(n + 2, kMaxAvgMin);
    nav.lapMarkState = 0;
}

void endLapMarking() {
    if (nav.lapMarkState != 0) clearLapMarks();
}

int sellap(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_LEFT_DOUBLE_CLICK) doubleClickRun1();
    if (event == platform::EVENT_RIGHT_CLICK) rightClickRun1();
    return 0;
}

// Acts only in a two-run compare, though the list is hidden on any double click. The blank entry
// at n2 shows the in lap through the min. The split-lap and browser entries need stage 2 and more
// than two laps; max-avg-min needs run 1 to have more than two.
int sellap2(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_LEFT_DOUBLE_CLICK) return 0;
    graph::graphState.mmaState = 0;
    if (graph::graphState.zoomed == 0)
        platform::setCtrlAttr(graphPanel(), ui::PANEL_MMA, platform::CtrlAttr::Visible, 1);
    graph::hideAuxCursors();
    hideList(ui::PANEL_LAPLIST2, nav.lapList2Shown);
    const int i = currentEntry(ui::PANEL_LAPLIST2);
    const int n2 = core::run2.lapCount;
    const auto& c = core::compare;
    if (i < 0 || c.twoRunCompare != 1) return 0;
    if (i <= n2) {  // a lap, or the blank entry after the in lap (shown as the in lap)
        showRun2Lap(std::min(i + 1, n2));
    } else if (i == n2 + 1 && c.compareStage == 2 && n2 > 2) {
        if (splitLapViewAllowed()) openSplitLapView();
    } else if (i == n2 + 3 && c.compareStage == 2 && n2 > 2) {
        core::selection.browserIndex = c.run2BrowserIndex;
        returnToBrowser(2);
    } else if (i == n2 + 2 && core::run1.lapCount > 2) {
        openMaxAvgMinView(1);
    }
    return 0;
}

// A left click with marks pending (before stage 2) clears them instead of writing the two-run
// entries. Otherwise a two-run compare with more than two laps gets entries n+1..n+4 written or
// appended. The list opens on the shown lap (curLap - 1), and run 2's list is closed.
int laplist(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_RIGHT_CLICK) {
        core::helpPicture("SPLITTIME");
        return 0;
    }
    if (event != platform::EVENT_LEFT_CLICK) return 0;
    const auto& c = core::compare;
    const int n = core::run1.lapCount;
    const int panel = graphPanel();
    if (nav.lapMarkState != 0 && c.compareStage < 2) {
        clearLapMarks();
    } else if (c.twoRunCompare == 1 && n > 2) {
        putEntry(n + 1, kSplitLaps);
        putEntry(n + 2, kMaxAvgMin);
        putEntry(n + 3, core::tr("DATA FILE", "FILE DATI"));
        putEntry(n + 4, " ");
    }
    const bool comparing = c.twoRunCompare == 1 || c.compareStage > 0;
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, platform::CtrlAttr::TextColour,
                          comparing ? core::kRun1Colour : kOrange);
    nav.lapListShown = nav.lapListShown == 0 ? 1 : 0;
    nav.lapList2Shown = 0;
    platform::setCtrlIndex(panel, ui::PANEL_LAPLIST, graph::graphState.curLap - 1);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST2, platform::CtrlAttr::Visible, 0);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, platform::CtrlAttr::Visible, nav.lapListShown);
    if (nav.lapListShown == 1) showOverFloatingMap(ui::PANEL_LAPLIST);
    return 0;
}

int laplist2(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_LEFT_CLICK) return 0;
    const int panel = graphPanel();
    nav.lapList2Shown = nav.lapList2Shown == 0 ? 1 : 0;
    nav.lapListShown = 0;
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST2, platform::CtrlAttr::TextColour, core::compareColour());
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, platform::CtrlAttr::Visible, 0);
    platform::setCtrlIndex(panel, ui::PANEL_LAPLIST2, graph::graphState.curLap2 - 1);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST2, platform::CtrlAttr::Visible, nav.lapList2Shown);
    if (nav.lapList2Shown == 1) showOverFloatingMap(ui::PANEL_LAPLIST2);
    return 0;
}

}  // namespace laps
