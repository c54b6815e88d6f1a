/*
 * Prepares the graph panel and its floating circuit map for a run that has just been loaded.
 * openGraphPanel has to come first, because it loads or reuses the panel whose handle,
 * graphState.graphPanel, every other function here writes to, and it creates the child map panel
 * kept in circuit::mapState.cmapPanel. showRunFileName and showLapControls then fill in the
 * panel's labels and turn its controls on or off. Last, finishWithCircuitMap or
 * finishWithoutCircuitMap places or hides the map and shows the opening lap. Throughout, the flags
 * in core::compare (browserRequester, twoRunCompare, overlayActive) decide whether the panel is
 * set up for a single run or for a comparison.
 */
#include "graph/graph_opening.h"

#include <algorithm>
#include <functional>

#include "analysis/analysis_state.h"
#include "circuit/map_loading.h"
#include "core/app_state.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/graph_registration.h"
#include "graph/graph_state.h"
#include "graph/lap_display.h"
#include "graph/palettes.h"
#include "graph/run_loading.h"
#include "laps/two_run_compare.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/graph_panel.h"

namespace graph {

using core::compare;
using core::run1;
using core::settings;

// Set by showRunFileName to the file name of the last loaded run, without its folder or extension.
std::string runFileTitle;

namespace {

// Compared with analysis::viewState.analysisMode in showLapControls: the video button is hidden
// while that mode is kVideoView, and the GPS button while it is kGpsTrackView.
constexpr int kVideoView = 5;
constexpr int kGpsTrackView = 6;

int graphPanel() { return graphState.graphPanel; }
int mapPanel() { return circuit::mapState.cmapPanel; }

void setVisible(int control, bool visible) {
    platform::setCtrlAttr(graphPanel(), control, platform::CtrlAttr::Visible, visible ? 1 : 0);
}

}  // namespace

// The map panel where the user left it while it lies whole inside the graph panel; otherwise at its
// first place, at the graph panel's left just above the run names under the graph (the graph panel holds
// the map, not the screen).
void placeMapPanel(bool freshPanel) {
    constexpr int kTitleStrip = 20;  // the strip the user drags the map by, above its client area
    auto& g = circuit::mapState.cmapGeometry;
    // Left and top both 0 mean that no place has been stored yet, so the default geometry below is
    // used.
    const bool placed = g[0] != 0 || g[1] != 0;
    // Only an existing panel has its position read back, which keeps where the user dragged it. A
    // fresh panel has no position of its own yet, so it takes the stored g. Width and height, g[2]
    // and g[3], are never read back.
    if (placed && !freshPanel) {
        platform::getPanelAttr(mapPanel(), platform::PanelAttr::Left, g[0]);
        platform::getPanelAttr(mapPanel(), platform::PanelAttr::Top, g[1]);
    }
    int areaWidth = ui::kGraphPanelWidth, areaHeight = ui::kGraphPanelHeight;
    platform::getPanelAttr(graphPanel(), platform::PanelAttr::Width, areaWidth);
    platform::getPanelAttr(graphPanel(), platform::PanelAttr::Height, areaHeight);
    // Example: with a 1000 by 700 graph panel, a 300 by 250 map at left 600, top 450 fits across
    // (600 + 300 = 900 ≤ 1000) but not down (450 + 20 + 250 = 720 > 700), so it goes back to the
    // default place.
    const bool inside =
        g[0] >= 0 && g[1] >= 0 && g[0] + g[2] <= areaWidth && g[1] + kTitleStrip + g[3] <= areaHeight;
    // The default top is capped at areaHeight - kCircuitMapBottomGap, so on a short graph panel
    // the map still starts at least that gap above the bottom.
    if (!placed || !inside)
        g = {ui::kCircuitMapLeft, std::min(ui::kCircuitMapTop, areaHeight - ui::kCircuitMapBottomGap),
             ui::kCircuitMapWidth, ui::kCircuitMapHeight};
    const platform::PanelAttr attrs[] = {platform::PanelAttr::Left, platform::PanelAttr::Top,
                                         platform::PanelAttr::Width, platform::PanelAttr::Height};
    // All four attributes are written on every call, so a fresh panel also takes the stored size.
    for (int k = 0; k < 4; ++k) platform::setPanelAttr(mapPanel(), attrs[k], g[k]);
}

// Cursor 2 (the compared lap) out of sight, cursor 1 (the shown lap) in the scheme's colour.
void setMapCursors() {
    platform::setCursorAttr(mapPanel(), ui::CMAP_GCIRC, 2, platform::CursorAttr::SnapMode, 0);
    platform::setCursorAttr(mapPanel(), ui::CMAP_GCIRC, 2, platform::CursorAttr::Colour,
                            platform::TRANSPARENT);
    platform::setCursorAttr(mapPanel(), ui::CMAP_GCIRC, 1, platform::CursorAttr::Colour,
                            settings.outdoorColours == 1 ? kMapCursorGreen : kMapCursorYellow);
}

namespace {

void hideMapPanel() {
    // The map graph is made invisible as well as the panel; reloadFloatingMap sets it visible
    // again before it displays the panel.
    platform::setCtrlAttr(mapPanel(), ui::CMAP_GCIRC, platform::CtrlAttr::Visible, 0);
    platform::hidePanel(mapPanel());
}

void showOpeningLap() {
    // A load requested by a compare shows the lap with mode 1, plots the two-run comparison again
    // with mode 2 and displays the panel. Any other load shows the lap alone with mode 0.
    if (compare.browserRequester == 1) {
        showLap(1);
        laps::compareRunsPlot(2);
        platform::displayPanel(graphPanel());
    } else {
        showLap(0);
    }
}

}  // namespace

std::string runFileTitleOf(std::string_view dataFilePath) {
    // The folder is stripped first, then the extension: a path ending in data/run12.dat gives
    // run12.
    return std::string(platform::pathWithoutExtension(platform::pathFileName(dataFilePath)));
}

void openGraphPanel(bool withMap) {
    GraphState& g = graphState;
    // One graph panel at a time: the one a change of folder hid is used again, cleared of what the
    // earlier run left on it that this load does not set.
    if (!platform::panelExists(g.graphPanel)) {
        loadGraphPanel();
    } else if (analysis::viewState.analysisMode == 0 && compare.browserRequester == 0) {
        // A reused panel is cleared only when no analysis view is open and no compare requested
        // the load. The lap list text goes back to black, the configuration name is blanked and
        // the second lap list is hidden.
        platform::setCtrlAttr(graphPanel(), ui::PANEL_LAPLIST, platform::CtrlAttr::TextColour, 0x000000);
        platform::setCtrlVal(graphPanel(), ui::PANEL_CONFIGF, "");
        setVisible(ui::PANEL_LAPLIST2, false);
    }
    if (!withMap) {  // a test run: no map, and the rest of the panel as it is
        setVisible(ui::PANEL_LAP, false);
        return;
    }
    // The map panel is loaded once, as a child of the graph panel, and only while no analysis view
    // is open. placeMapPanel(true) then applies the stored geometry instead of reading back a
    // position the panel does not have yet.
    if (analysis::viewState.analysisMode == 0 && !platform::panelExists(circuit::mapState.cmapPanel)) {
        circuit::mapState.cmapPanel = platform::loadPanel(g.graphPanel, ui::CMAP);
        placeMapPanel(true);
    }
    initTracePalette();
    // Both backgrounds take plotAreaColour, so the plot and the frame around it show one colour.
    platform::setGraphAttr(graphPanel(), ui::PANEL_GRAPH, platform::GraphAttr::PlotBgColour,
                           g.plotAreaColour);
    platform::setGraphAttr(graphPanel(), ui::PANEL_GRAPH, platform::GraphAttr::GraphBgColour,
                           g.plotAreaColour);
    platform::setGraphAttr(graphPanel(), ui::PANEL_GRAPH, platform::GraphAttr::GridColour, g.gridColour);
    // The compare and print buttons are hidden, and the map cursors reset, only while no overlay
    // is active; an active two-run overlay leaves them as they are.
    if (compare.overlayActive == 0) {
        for (int control : {ui::PANEL_COMP, ui::PANEL_COMPFILE, ui::PANEL_PRINTGRAPH})
            setVisible(control, false);
        setMapCursors();
    }
    // The lap label stays hidden until showLapControls shows it with the opening lap's name.
    setVisible(ui::PANEL_LAP, false);
}

void showRunFileName(std::string_view dataFilePath) {
    runFileTitle = runFileTitleOf(dataFilePath);
    // During a two-run compare the data-file label and its caption are left untouched.
    if (compare.twoRunCompare == 0) {
        platform::setCtrlVal(graphPanel(), ui::PANEL_DATAF, runFileTitle);
        setVisible(ui::PANEL_DATAF, true);
        setVisible(ui::PANEL_DATAFILE, true);
    }
    if (compare.browserRequester == 1) platform::setCtrlVal(graphPanel(), ui::PANEL_FILENAME_1, runFileTitle);
}

void showLapControls(const LoadedRunView& run, std::string_view lapLabel, int openingEntry) {
    setVisible(ui::PANEL_LAP, true);
    platform::setCtrlVal(graphPanel(), ui::PANEL_LAP, lapLabel);
    // The entry is clamped into 1..lapCount, or to 1 when there are no laps. With 5 laps, entry 0
    // reads lapTime[1] and entry 9 reads lapTime[5].
    const core::LapTime& t = run1.lapTime[std::clamp(openingEntry, 1, std::max(run1.lapCount, 1))];
    // Minutes are plain, seconds are padded to two digits and milliseconds to three, each of the
    // last two with a leading colon: 1 min 5 s 42 ms shows as 1, :05, :042.
    const std::string times[] = {platform::format("%d", t.min), platform::format(":%02d", t.s),
                                 platform::format(":%03d", t.ms)};
    // The fields are in the same order as times: LAPTIME3 gets the minutes, LAPTIME1 the seconds,
    // LAPTIME2 the milliseconds.
    const int timeFields[] = {ui::PANEL_LAPTIME3, ui::PANEL_LAPTIME1, ui::PANEL_LAPTIME2};
    for (int k = 0; k < 3; ++k) {
        platform::setCtrlVal(graphPanel(), timeFields[k], times[k]);
        setVisible(timeFields[k], true);
        platform::setCtrlAttr(graphPanel(), timeFields[k], platform::CtrlAttr::TextBgColour,
                              platform::TRANSPARENT);
    }
    for (int control : {ui::PANEL_LAPPLUS, ui::PANEL_TEXTMSG_6, ui::PANEL_LAPMIN, ui::PANEL_PLOT,
                        ui::PANEL_BRKSLIP, ui::PANEL_CFG, ui::PANEL_XY, ui::PANEL_ADDSTRIP, ui::PANEL_LOADCFG,
                        ui::PANEL_PWR, ui::PANEL_DATAFILE, ui::PANEL_CONFIGFILE})
        setVisible(control, true);
    for (int control : {ui::PANEL_FILENAME_1, ui::PANEL_FILENAME_2, ui::PANEL_CMP1, ui::PANEL_EXCEL,
                        ui::PANEL_CIRCUIT, ui::PANEL_MMA})
        setVisible(control, false);
    // When a compare requested the load, CMP2 and LAP_2 keep their current visibility.
    if (compare.browserRequester == 0) {
        setVisible(ui::PANEL_CMP2, false);
        setVisible(ui::PANEL_LAP_2, false);
    }
    const int view = analysis::viewState.analysisMode;
    // The video button needs the run's video, a view other than kVideoView and no active overlay.
    // The GPS button needs GPS data and a view other than kGpsTrackView.
    setVisible(ui::PANEL_VIDEO, run.hasVideo && view != kVideoView && compare.overlayActive == 0);
    setVisible(ui::PANEL_GPSCFG, run.hasGps && view != kGpsTrackView);
}

namespace {

// The views that draw the circuit themselves, where the floating map would cover their own controls: they
// put the map aside when they open, and it stays aside until they close.
bool viewKeepsMapAside(int mode) {
    return mode == analysis::kCircuitView || mode == analysis::kSlipView || mode == analysis::kVideoView ||
           mode == analysis::kGpsView;
}

}  // namespace

void reloadFloatingMap() {
    // The map is hidden before the circuit file is read again; it is shown below only if a circuit
    // loaded and the open view does not keep the map aside.
    hideMapPanel();
    circuit::loadCircuitMap();
    platform::setGraphAttr(mapPanel(), ui::CMAP_GCIRC, platform::GraphAttr::PlotBgColour,
                           settings.outdoorColours == 1 ? kLightPlotColour : 0x000000);
    if (circuit::circuitLoaded() && !viewKeepsMapAside(analysis::viewState.analysisMode)) {
        platform::setCtrlAttr(mapPanel(), ui::CMAP_GCIRC, platform::CtrlAttr::Visible, 1);
        placeMapPanel();
        const std::string& name = core::selection.circuitMapName;
        // The title is the map file's name up to its first dot, so circuitA.map gives circuitA. A
        // name without a dot is kept whole, because find returns npos and substr then takes the
        // rest.
        platform::setPanelAttr(mapPanel(), platform::PanelAttr::Title, name.substr(0, name.find('.')));
        platform::displayPanel(mapPanel());
    } else {
        platform::hidePanel(mapPanel());
    }
}

void finishWithCircuitMap() {
    reloadFloatingMap();
    // The cursors are set after the reload, and the opening lap is drawn last.
    setMapCursors();
    showOpeningLap();
}

// Unlike finishWithCircuitMap, this always displays the panel itself and always shows the lap with
// mode 0, even when a compare requested the load.
void finishWithoutCircuitMap() {
    hideMapPanel();
    setMapCursors();
    showLap(0);
    platform::displayPanel(graphPanel());
}

}  // namespace graph
