/*
 * Loads run 1 and puts it on the graph panel. loadRun1 reads the run first; on a read error it
 * only shows a message and falls back to what was on screen. After a successful read it discards
 * the browser and opens the graph panel, then resets compare and zoom state. It then loads the
 * last channel configuration, fills the lap list, shows the lap controls on the opening entry and
 * reports notices last. The browser's double click reaches it through readRunTable and
 * loadRunFromBrowser, which build a RunToLoad from the browser's selection.
 */
#include "graph/run_loading.h"

#include "analysis/analysis_state.h"
#include "analysis/analysis_views.h"
#include "channels/config_loading.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/lap_table.h"
#include "core/run_files.h"
#include "core/run_reader.h"
#include "core/run_selection.h"
#include "core/run_summary.h"
#include "core/settings.h"
#include "graph/browser_exits.h"
#include "graph/graph_state.h"
#include "graph/test_run_loading.h"
#include "laps/delta_tool.h"
#include "laps/two_run_compare.h"
#include "platform/table.h"
#include "platform/ui.h"
#include "ui/panels/data_browser.h"
#include "ui/panels/graph_panel.h"

namespace graph {

using core::browser;
using core::compare;
using core::run1;
using core::RunError;
using core::selection;

// The single instance of the load state shared with the rest of the graph code.
RunLoadState runLoad;

namespace {

constexpr int kRedText = 0xFF0000;

int graphPanel() { return graphState.graphPanel; }

void discardBrowser() {
    platform::discardPanel(browser.dataPanel);
    browser.dataPanel = 0;
}

// A run that cannot be read changes nothing that was loaded: the run on screen before stays, or the
// browser when there was none. A malformed lap clock ends data analysis, as it always has.
void refuseRun(RunError error) {
    platform::messagePopup(core::runErrorTitle(), core::runErrorText(error));
    if (error == RunError::ClockJump) {
        discardBrowser();
        endDataAnalysis();
        return;
    }
    // With no run loaded, or no graph panel, the browser stays open so another run can be picked.
    if (runLoad.runLoaded == 1 && platform::panelExists(graphPanel())) {
        discardBrowser();
        platform::displayPanel(graphPanel());
    }
}

void resetRunState() {
    platform::clearListCtrl(graphPanel(), ui::PANEL_LAPLIST);
    compare.twoRunDrawn = 0;
    compare.overlayActive = 0;
    // When the browser was opened to pick a compare run, the compare settings are kept.
    if (compare.browserRequester == 0) {
        compare.twoRunCompare = 0;
        compare.compareStage = 0;
    }
    // A trace counts as named when run 1 gives its channel a non-empty name.
    for (int k = 0; k < core::kChannelNames; ++k) runLoad.chanHasName[k] = run1.chanName[k].empty() ? 0 : 1;
    graphState.zoomed = 0;
    laps::endDeltaTool();
}

void fillLapList() {
    const core::LapList list = core::lapListItems(run1, {.secondRun = false,
                                                         .browserRequester = compare.browserRequester,
                                                         .twoRunCompare = compare.twoRunCompare,
                                                         .english = core::english()});
    for (const core::LapListItem& item : list.items)
        platform::insertListItem(graphPanel(), ui::PANEL_LAPLIST, -1, item.text, item.value);
    if (list.redText)
        platform::setCtrlAttr(graphPanel(), ui::PANEL_LAPLIST, platform::CtrlAttr::TextColour, kRedText);
    const core::LapListSize size =
        core::lapListSize(run1.lapCount, compare.twoRunCompare, analysis::viewState.analysisMode);
    platform::setCtrlAttr(graphPanel(), ui::PANEL_LAPLIST, platform::CtrlAttr::VisibleLines, size.lines);
    platform::setCtrlAttr(graphPanel(), ui::PANEL_LAPLIST, platform::CtrlAttr::VertScrollBar, size.scrollBar);
}

// What the user should hear of once: a .gps left out, a lap table cut, a run longer than the program holds.
void tellNotices(const core::RunNotices& notices) {
    if (notices.gpsUnreadable) platform::messagePopup(core::noticeTitle(), core::gpsUnreadableText());
    if (notices.lapsCut) platform::messagePopup(core::noticeTitle(), core::lapsCutText());
    // A cut lap table already accounts for the shortened run, so the length notice is shown only
    // without it.
    if (notices.samplesCut && !notices.lapsCut)
        platform::messagePopup(core::noticeTitle(), core::runTooLongText(run1.lapCount));
}

// The summary's best lap, when the summary held is the one of this run.
int bestLapOfSummary(std::string_view dataFilePath) {
    // The summary in memory belongs to this run only when its record path matches the run's .rsi
    // companion; otherwise the run opens as if no best lap had been read.
    return core::runSummary.rsiRecordPath == core::companionPath(dataFilePath, "rsi")
               ? core::runSummary.texts.bestLapRead
               : 0;
}

}  // namespace

bool loadRun1(const RunToLoad& run) {
    core::RunNotices notices;
    const RunError error =
        core::readRun(run.view.dataFilePath, run.gpsPath, graphState.xAxisDistance == 1, run1, &notices);
    if (error != RunError::None) {
        refuseRun(error);
        return false;
    }
    // Reached only after a successful read, so a refused run never closes the browser here.
    discardBrowser();
    openGraphPanel(run.view.withMap);
    // Runs after the panel is opened, since it clears the lap list of that panel.
    resetRunState();
    showRunFileName(run.view.dataFilePath);
    channels::loadLastChannelConfig();
    core::sampleRate = run1.baseRate;
    fillLapList();
    runLoad.bestLapRead = run.bestLapRead;
    const int entry = core::openingEntry(run.bestLapRead, run1);
    LoadedRunView view = run.view;
    // A .gps that could not be read is shown as absent, and gpsFile becomes -1 below.
    if (notices.gpsUnreadable) view.hasGps = false;
    showLapControls(view, core::lapLabel(entry, run1), entry);
    graphState.videoFile = view.hasVideo ? 0 : -1;
    graphState.gpsFile = view.hasGps ? 0 : -1;
    if (run.view.withMap)
        finishWithCircuitMap();
    else
        finishWithoutCircuitMap();
    analysis::settleViewAfterRunLoad(analysis::viewState.analysisMode);
    // Set only once the panel is fully built, so that a later refusal returns to this run.
    runLoad.runLoaded = 1;
    // Notices come last, over the finished graph panel.
    tellNotices(notices);
    return true;
}

void loadRunFromBrowser() {
    const int panel = browser.dataPanel;
    platform::Cell cell;
    std::string text;
    platform::getActiveTableCell(panel, ui::DATA_DRIVERS, cell);
    platform::getTableCellVal(panel, ui::DATA_DRIVERS, cell, text);
    // A cell that is empty or starts with a space is ignored.
    if (text.empty() || text.front() == ' ') return;
    const int found = core::selectRunCell(0);
    // In a two-run compare the clicked cell is remembered before the range check below.
    if (compare.twoRunCompare == 1) {
        browser.run1Column = cell.column;
        browser.run1Row = cell.row;
    }
    if (cell.column < 1 || cell.column > core::kBrowserListMax ||
        cell.row > browser.runsPerDriver[cell.column - 1])
        return;
    core::writeLastRunDir(selection.runDirPath);
    // The last run directory has already been written, even when the run is then refused.
    if (found == 0) {  // the run's file went away since the browser listed it
        refuseRun(RunError::MissingFile);
        return;
    }
    RunToLoad run;
    run.view = {.dataFilePath = selection.dataFilePath,
                .hasVideo = selection.videoFile >= 0,
                .hasGps = selection.gpsFile >= 0,
                .withMap = true};
    if (selection.gpsFile >= 0) run.gpsPath = selection.gpsPath;
    run.bestLapRead = bestLapOfSummary(selection.dataFilePath);
    loadRun1(run);
}

int readRunTable(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != platform::EVENT_LEFT_DOUBLE_CLICK)
        return core::Read(panel, control, event, callbackData, eventData1, eventData2);
    // Run 1 is loaded outside a two-run compare, or when browserRequester is 1. Within a two-run
    // compare at a stage past 0, the double click loads the second run instead; otherwise it does
    // nothing.
    if (compare.twoRunCompare == 0 || compare.browserRequester == 1)
        loadRunFromBrowser();
    else if (compare.twoRunCompare == 1 && compare.compareStage > 0)
        laps::loadSecondRun();
    return 0;
}

void registerRunLoadingCallbacks() {
    // The name "Read" is bound to readRunTable, which forwards every event except the double click
    // to core::Read.
    platform::registerCallback("Read", readRunTable);
    platform::registerCallback("tdata", tdata);
}

}  // namespace graph
