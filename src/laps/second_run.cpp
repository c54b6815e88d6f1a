// Loading run 2 of a two-run compare from the browser's double click: read whole by the run reader into
// run 2 (run 1's tables and layout untouched), its channels paired with run 1's, its lap list and label
// filled, and the compare drawn. A run 2 that cannot be read ends the compare with the reader's message,
// back on run 1 alone.
#include <string>

#include "analysis/analysis_state.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/lap_table.h"
#include "core/run.h"
#include "core/run_error.h"
#include "core/run_reader.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/graph_opening.h"
#include "graph/graph_state.h"
#include "graph/run_loading.h"
#include "laps/lap_display.h"
#include "laps/lap_label.h"
#include "laps/lap_state.h"
#include "laps/run_pairing.h"
#include "laps/single_run_view.h"
#include "laps/two_run_compare.h"
#include "platform/table.h"
#include "platform/ui.h"
#include "ui/panels/data_browser.h"
#include "ui/panels/graph_panel.h"

namespace laps {

namespace {

using platform::CtrlAttr;

int graphPanel() { return graph::graphState.graphPanel; }

void setVisible(int control, bool visible) {
    platform::setCtrlAttr(graphPanel(), control, CtrlAttr::Visible, visible ? 1 : 0);
}

// The handle is zeroed so later code sees no browser panel open.
void discardBrowser() {
    platform::discardPanel(core::browser.dataPanel);
    core::browser.dataPanel = 0;
}

// The compare ends: the message said why, and run 1 is on show alone.
void refuseRun2(core::RunError error) {
    twoRun.run2Ready = false;
    core::compare.compareStage = 0;
    discardBrowser();
    platform::messagePopup(core::runErrorTitle(), core::runErrorText(error));
    restoreSingleRunView();
    platform::displayPanel(graphPanel());
}

// chanHasName2[k] is 1 when run 2's trace k has the name of any of run 1's traces 0..kTraces-1.
// The search stops at the first match, and an empty name stays 0.
void markNamesakes() {
    for (int k = 0; k < graph::kTraces; ++k) {
        const std::string& name = core::run2.chanName[k];
        int found = 0;
        for (int j = 0; j < graph::kTraces && !found && !name.empty(); ++j)
            found = sameChannelName(name, core::run1.chanName[j]) ? 1 : 0;
        twoRun.chanHasName2[k] = found;
    }
}

// Run 2's lap list is rebuilt, and both lists are sized together from both lap counts and the
// analysis mode.
void fillLapLists() {
    const int panel = graphPanel();
    const auto& c = core::compare;
    platform::clearListCtrl(panel, ui::PANEL_LAPLIST2);
    const core::LapList list = core::lapListItems(core::run2, {.secondRun = true,
                                                               .browserRequester = c.browserRequester,
                                                               .twoRunCompare = c.twoRunCompare,
                                                               .english = core::english()});
    for (const core::LapListItem& item : list.items)
        platform::insertListItem(panel, ui::PANEL_LAPLIST2, -1, item.text, item.value);
    core::LapListSize one, two;
    core::lapListSizesWithRun2(core::run1.lapCount, core::run2.lapCount, analysis::viewState.analysisMode, one,
                               two);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, CtrlAttr::VisibleLines, one.lines);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST, CtrlAttr::VertScrollBar, one.scrollBar);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST2, CtrlAttr::VisibleLines, two.lines);
    platform::setCtrlAttr(panel, ui::PANEL_LAPLIST2, CtrlAttr::VertScrollBar, two.scrollBar);
}

}  // namespace

void loadSecondRun() {
    auto& c = core::compare;
    auto& b = core::browser;
    auto& g = graph::graphState;
    platform::Cell cell;
    // The active cell is read before selectRunCell. With requester 2 it is recorded as run 2's
    // cell even if the checks below then reject it.
    platform::getActiveTableCell(b.dataPanel, ui::DATA_DRIVERS, cell);
    const int found = core::selectRunCell(c.browserRequester);
    if (c.browserRequester == 2) {
        b.run2Column = cell.column;
        b.run2Row = cell.row;
    }
    // A cell outside columns 1..kBrowserListMax, or past the number of runs that driver's column
    // holds, returns with nothing changed and the browser still open.
    if (cell.column < 1 || cell.column > core::kBrowserListMax || cell.row < 1 ||
        cell.row > b.runsPerDriver[cell.column - 1])
        return;
    if (found == 0) return refuseRun2(core::RunError::MissingFile);

    // Run 1's base rate is recorded before run 2 is read.
    twoRun.rateRun1 = core::run1.baseRate;
    const core::RunError error =
        core::readRun(core::selection.dataFilePath2, "", g.xAxisDistance == 1, core::run2);
    if (error != core::RunError::None) return refuseRun2(error);
    core::run2.gpsCount = 0;  // run 2 keeps no GPS fixes
    twoRun.rateRun2 = core::run2.baseRate;
    twoRun.run2Ready = true;

    discardBrowser();
    const int panel = graphPanel();
    // An empty title keeps the previous run-2 file name.
    if (const std::string name = graph::runFileTitleOf(core::selection.dataFilePath2); !name.empty())
        twoRun.runFileName2 = name;
    platform::setCtrlVal(panel, ui::PANEL_FILENAME_2, twoRun.runFileName2);
    setVisible(ui::PANEL_LAP, true);
    setVisible(ui::PANEL_FILENAME_2, true);

    // Channels are marked and paired, and the lists filled, before run 2's lap is chosen and
    // labelled.
    markNamesakes();
    matchRun2Channels();
    fillLapLists();

    // Run 2 opens on its best lap when it has one, otherwise on lap 1.
    g.curLap2 = core::run2.bestLap > 0 ? core::run2.bestLap : 1;
    nav.lapLabelText = writeLapLabel(g.curLap2, core::run2.lapCount);
    platform::setCtrlVal(panel, ui::PANEL_LAP_2, nav.lapLabelText);
    const int colour = core::compareColour();
    platform::setCtrlAttr(panel, ui::PANEL_CMP2, CtrlAttr::OnColour, colour);
    platform::setCtrlAttr(panel, ui::PANEL_LAP_2, CtrlAttr::TextColour, colour);
    formatLapTime2();
    // The three compare lap-time controls take the texts formatLapTime2 left in nav.lapTimeText,
    // on the compare colour.
    const int times[3] = {ui::PANEL_LAPTIME1C, ui::PANEL_LAPTIME2C, ui::PANEL_LAPTIME3C};
    for (int k = 0; k < 3; ++k) {
        platform::setCtrlVal(panel, times[k], nav.lapTimeText[k]);
        platform::setCtrlAttr(panel, times[k], CtrlAttr::TextBgColour, colour);
        setVisible(times[k], true);
    }

    graph::runLoad.runLoaded = 1;
    // At stage 2 a compare is already drawn, so it is redrawn with run 2's new lap. Otherwise run
    // 2's browser place is recorded and the compare starts.
    if (c.compareStage == 2) {
        compareRunsPlot(3);
    } else {
        c.run2BrowserIndex = core::selection.browserIndex;
        b.run2Column = cell.column;
        b.run2Row = cell.row;
        compareRunsPlot(0);
        setVisible(ui::PANEL_CHDIR, false);
    }
    platform::displayPanel(panel);
}

}  // namespace laps
