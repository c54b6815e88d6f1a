// The Circuit Mapping panel: opening, sector marking, saving, opening a file and leaving.
#include "analysis/analysis_state.h"
#include "analysis/slip_view.h"
#include "circuit/circuit_panel.h"

#include <string>

#include "circuit/circuit_file.h"
#include "circuit/circuit_map.h"
#include "circuit/map_drawing.h"
#include "circuit/panel_controls.h"
#include "circuit/sector_bands.h"
#include "circuit/track_view.h"
#include "graph/lap_display.h"
#include "core/help.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/graph_opening.h"
#include "graph/graph_state.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/circuit_map.h"
#include "ui/panels/circuit_mapping.h"

namespace circuit {

CircuitPanelState panelState;

using namespace ui;
using platform::EVENT_COMMIT;
using platform::EVENT_LEFT_CLICK;
using platform::EVENT_RIGHT_CLICK;

namespace {

// Shortest distance, in metres, the last lapDist sample must reach for a lap to be mapped when the
// x axis is not distance.
constexpr double kMinLapDistance = 1.0;  // m
// Half the width of each detection oval drawn by sdef, so each marker is 10 m across on the map
// graph.
constexpr int kOvalRadius = 5;           // m
// The analysisMode value for which closing the panel also redraws the circuit with its sectors.
constexpr int kVideoView = 5;

int panel() { return panelState.circuitPanel; }

std::string circuitFolder() { return core::dataFolderPath("Circuit"); }

// Clears the half-done sector pair, so the next mark starts a new sector and does not end one.
void resetSectorMarking() {
    panelState.sectorExpectEnd = 0;
    panelState.sectorStartPoint = panelState.sectorEndPoint = 0;
}

// The floating map gives way to the panel's stored map.
void hideFloatingMap() {
    // Without the floating map panel there is nothing to hide; otherwise its map graph is hidden
    // before the panel itself.
    if (!platform::panelExists(mapState.cmapPanel)) return;
    platform::setCtrlAttr(mapState.cmapPanel, CMAP_GCIRC, platform::CtrlAttr::Visible, 0);
    platform::hidePanel(mapState.cmapPanel);
}

// Draws circuitMap on the panel graph and hides the floating map. It then shows the graph and the
// lap graph's sector bands, and puts the file's length (record 1, field 0) in the distance box.
void showStoredMap() {
    drawStoredMap(panel(), PANEL_8_GRAPH_CRC);
    hideFloatingMap();
    setMapGraphVisible(true);
    plotSectorBands();
    showDistance(mapState.circuitMap[1][0]);
}

// Both the Save and Open dialogs list only ".map" files in the circuit folder; only the Ok button
// of Open requires the chosen file to exist.
platform::FileSelect circuitDialog(const std::string& folder, const char* title,
                                   platform::FileButton button) {
    return {.startFolder = folder,
            .defaultSpec = "*.map",
            .typeList = "*.map",
            .title = title,
            .button = button,
            .restrictExtension = true,
            .allowCancel = true,
            .allowNewFolders = false,
            .mustExist = button == platform::FileButton::Ok};
}

}  // namespace

// Each control gets its English or Italian tip, as core::tr picks one of the two.
void setCircuitToolTips() {
    struct Tip {
        int control;
        const char* en;
        const char* it;
    };
    static constexpr Tip kTips[] = {
        {PANEL_8_APP, "Plot Circuit Map without Corrections", "Traccia Circuito Senza Modifiche"},
        {PANEL_8_CLOSEC, "Plot Circuit Map with Correction to Close it",
         "Traccia Circuito Forzandone la Chiusura"},
        {PANEL_8_SDEF, "Create Circuit Sectors", "Crea Settori nel Circuito"},
        {PANEL_8_APP_2, "Adjust Circuit", "Modifica Circuito Manualmente"},
        {PANEL_8_SAVEC, "Save Circuit", "Salva Circuito"},
        {PANEL_8_EXIT_C_1, "Exit", "Esci"},
        {PANEL_8_INVAY, "Data have Inverted Lateral Acceleration",
         "Seleziona se i Dati hanno Accelerazione Laterale Invertita"},
        {PANEL_8_CIRCDIST, "Circuit Distance", "Lunghezza Circuito"},
        {PANEL_8_AYS, "Manual Gain Adjustmen", "Modifica Guadagno"},
        {PANEL_8_AYS_2, "Manual Offset Adjustment", "Modifica Offset"},
        {PANEL_8_ALPHA, "Map Rotation", "Rotazione Circuito"},
        {PANEL_8_ALPHA_2, "Map Rotation", "Rotazione Circuito"},
        {PANEL_8_LOADC, "Load a Circuit Map", "Carica un Circuito"},
        {PANEL_8_CWISE, "", "Seleziona se il Circuito e' Percorso in Senso Antiorario"},
    };
    for (const Tip& t : kTips)
        platform::setCtrlAttr(panel(), t.control, platform::CtrlAttr::TooltipText, core::tr(t.en, t.it));
}

// A right click shows the help picture. A left click opens PANEL_8, either on the run's stored map
// or on a map computed from the lap shown.
int circuit(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) core::helpPicture("CIRCUIT1");
    if (event != EVENT_LEFT_CLICK) return 0;
    // One panel at a time: a second click brings the open one forward.
    if (platform::panelExists(panelState.circuitPanel))
        return platform::displayPanel(panelState.circuitPanel), 0;
    // A failed load leaves circuitPanel as it was and opens nothing.
    const int p = platform::loadPanel(0, PANEL_8);
    if (p < 0) return 0;
    panelState.circuitPanel = p;
    // The gain, offset, rotation and invert controls start hidden; the computed-map branch below
    // shows only INVAY and CWISE.
    showControls({PANEL_8_AYS, PANEL_8_AYS_2, PANEL_8_ALPHA, PANEL_8_ALPHA_2, PANEL_8_CINVC}, false);
    setMapGraphVisible(false);
    // A map keeps its shape only in a square plot area: no axis labels beside it.
    for (auto axis : {platform::Axis::X, platform::Axis::LeftY, platform::Axis::RightY})
        platform::setAxisAttr(p, PANEL_8_GRAPH_CRC, axis, platform::AxisAttr::Visible, 0);
    setSecondCursor(false);
    // A fresh computation, not a rotation of the last one, with mapX/mapY starting at the origin.
    mapCalc.mapRotateOnly = 0;
    mapState.mapX[0] = mapState.mapY[0] = 0;

    // The run's own file is loaded but not yet on this panel. It is read again from the circuit
    // folder and shown as stored, with manual adjustment dimmed and the distance box locked.
    if (mapState.circuitLoaded == 1 && mapState.circuitMapShown == 0) {
        mapState.circuitFilePath = circuitFolder() + "\\" + core::selection.circuitMapName;
        readCircuitFile(mapState.circuitFilePath);
        mapState.circuitMapShown = mapState.circuitLoaded = 1;
        resetSectorMarking();
        mapState.sectorCount = 0;
        // storedPointCount gives 0 for an unusable count, so a damaged header gives mapCount 0.
        mapState.mapCount = storedPointCount();
        showStoredMap();
        platform::setCtrlAttr(p, PANEL_8_DECORATION, platform::CtrlAttr::FrameColour, mapBackgroundColour());
        dimControls({PANEL_8_APP_2}, true);
        setDistanceEditable(false);
    } else {
        const graph::GraphState& g = graph::graphState;
        const int length = shownLapLength();
        // Without a distance x axis, the lap needs at least one sample and a final lapDist of 1 m
        // or more. A NaN distance also fails the test, and the panel is discarded again before it
        // is ever shown.
        if (g.xAxisDistance == 0 && (length < 1 || !(g.lapDist[length - 1] >= kMinLapDistance))) {
            circuitMessage("ERROR", "DISTANCE VALUE NOT AVAILABLE", "ERRORE",
                           "VALORE DISTANZA NON DISPONIBILE");
            platform::discardPanel(p);
            panelState.circuitPanel = 0;
            return 0;
        }
        // Otherwise the map is computed from the lap shown with the closing correction on
        // (mapCloseFlag 1 and computeCircuitMap(1)), and the length stays editable.
        showControls({PANEL_8_INVAY, PANEL_8_CWISE}, true);
        dimControls({PANEL_8_APP_2}, false);
        mapCalc.mapCloseFlag = 1;
        computeCircuitMap(1);
        setDistanceEditable(true);
    }
    platform::displayPanel(p);
    setCircuitToolTips();
    return 0;
}

// Starts sector marking on the stored map. Detections from channel 12 of the lap are drawn as
// ovals over the stored track, and every point mark is cleared so the user can set them anew.
int sdef(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) core::helpPicture("CIRCUIT3");
    // Ignored while marking is already under way; sectorMarkMode stays 1 until the panel closes.
    if (event != EVENT_LEFT_CLICK || panelState.sectorMarkMode != 0) return 0;
    if (mapState.circuitLoaded == 0 && mapState.circuitMapShown == 0) {
        circuitMessage("INFO", "Load a Saved Circuit", "INFO", "Carica un Circuito");
        return 0;
    }
    setMapGraphVisible(false);
    dimControls({PANEL_8_APP, PANEL_8_APP_2, PANEL_8_CLOSEC, PANEL_8_SAVEC}, true);
    platform::deleteGraphPlot(panel(), PANEL_8_GRAPH_CRC, -1);

    const graph::GraphState& g = graph::graphState;
    const int length = shownLapLength();
    panelState.detectionList =
        detectSectorPositions(g.chanVal[12].data(), g.lapDist.data(), length, g.chanMax[12], g.chanMin[12]);
    // The marks belong to the stored map, also when a computed map was drawn over it since.
    const int n = copyStoredPoints();
    // The axes follow the header extents, not the copied points, so the view keeps the stored
    // map's saved range.
    fitMapAxes(panel(), PANEL_8_GRAPH_CRC, headerExtents());
    // The lap distance is channel 0's last value on a time axis and the last lapX on a distance
    // axis; it is 0 for an empty lap.
    const double lapDistance =
        length < 1 ? 0.0 : (g.xAxisDistance == 0 ? g.chanVal[0][length - 1] : g.lapX[length - 1]);
    const bool outdoor = core::settings.outdoorColours != 0;
    // Each index from detectionPoints picks a map point, which gets an oval in one of two colour
    // pairs chosen by outdoorColours.
    for (int i : detectionPoints(panelState.detectionList, n, mapState.circuitLength, lapDistance)) {
        const double x = mapState.mapX[i], y = mapState.mapY[i];
        platform::plotOval(panel(), PANEL_8_GRAPH_CRC, x - kOvalRadius, y - kOvalRadius, x + kOvalRadius,
                           y + kOvalRadius, outdoor ? 0 : platform::makeColor(255, 255, 0),
                           outdoor ? platform::makeColor(255, 0, 0) : platform::makeColor(0, 0, 255));
    }
    // Records 1..n hold the marks of points 0..n-1 in field 2. A map of 4 points therefore clears
    // records 1 to 4 and leaves the header in record 0 alone.
    for (int r = 1; r <= n; ++r) mapState.circuitMap[r][2] = 0;
    drawSectorTrack(panel(), PANEL_8_GRAPH_CRC, n);
    setMapGraphVisible(true);
    // Mode 1 blocks a second sdef and makes closeCircuitPanel offer to save the marks; sectorCount
    // restarts at 0.
    panelState.sectorMarkMode = 1;
    mapState.sectorCount = 0;
    return 0;
}

int savec(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    // Any pending manual adjustment is dropped before saving, also when the dialog is then
    // cancelled.
    panelState.gainChanged = panelState.adjustKept = panelState.adjustPendingCount = 0;
    const std::string folder = circuitFolder();
    platform::makeFolders(folder);
    std::string path;
    // A cancelled dialog, like a failed write, ends in the "File not saved" message. The chosen
    // path becomes circuitFilePath even when the write fails.
    if (platform::fileSelectPopup(circuitDialog(folder, "Name of File to Save", platform::FileButton::Save),
                                  path) > 0) {
        mapState.circuitFilePath = path;
        // A stored map still shown as read is saved whole, with its marks and length; a computed map as
        // the panel drew it.
        const CircuitPanelState& s = panelState;
        const int status = mapState.storedMapDrawn
                               ? writeCircuitImage(path)
                               : writeNewCircuitFile(path, s.drawnX.data(), s.drawnY.data(),
                                                     static_cast<int>(s.drawnX.size()), distanceInMetres());
        // Success shows no message.
        if (status == 0) return 0;
    }
    circuitMessage("File Error", "File not saved", "ERRORE FILE", "IL FILE NON E' STATO SALVATO");
    return 0;
}

// Opens another ".map" file on the panel. On success it becomes the shown map rather than the
// run's own, and every computing and adjusting control is dimmed.
int loadc(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    // The graph is hidden while the dialog is up, and its visibility is kept so it can be restored
    // when reading fails.
    int graphWasVisible = 0;
    platform::getCtrlAttr(panel(), PANEL_8_GRAPH_CRC, platform::CtrlAttr::Visible, graphWasVisible);
    setMapGraphVisible(false);
    const std::string folder = circuitFolder();
    platform::makeFolders(folder);
    std::string path;
    if (platform::fileSelectPopup(circuitDialog(folder, "Name of File to Read", platform::FileButton::Ok),
                                  path) <= 0) {
        circuitMessage("File Error", "File not loaded", "ERRORE FILE", "IL FILE NON E' STATO CARICATO");
        return 0;
    }
    if (readCircuitFile(path) != 0) {
        // The map in memory, its file and what the panel shows stay as they were.
        setMapGraphVisible(graphWasVisible != 0);
        circuitMessage("File Error", "File not loaded", "ERRORE FILE", "IL FILE NON E' STATO CARICATO");
        return 0;
    }
    mapState.circuitFilePath = path;
    mapState.circuitMapShown = 1;
    // circuitLoaded 0 marks the map in memory as no longer the run's own, so closing the panel
    // skips the floating map reload.
    mapState.circuitLoaded = 0;
    resetSectorMarking();
    mapState.sectorCount = 0;
    // The length in force comes from record 1, field 0 of the file just read.
    mapState.circuitLength = mapState.circuitMap[1][0];
    showStoredMap();
    dimControls({PANEL_8_APP, PANEL_8_APP_2, PANEL_8_CLOSEC, PANEL_8_SAVEC, PANEL_8_AYS, PANEL_8_AYS_2,
                 PANEL_8_CINVC, PANEL_8_ALPHA, PANEL_8_ALPHA_2, PANEL_8_INVAY, PANEL_8_CWISE},
                true);
    return 0;
}

void closeCircuitPanel() {
    // A handle that is 0 or no longer exists is only cleared, so a second call does nothing more.
    if (panelState.circuitPanel == 0 || !platform::panelExists(panelState.circuitPanel)) {
        panelState.circuitPanel = 0;
        return;
    }
    setMapGraphVisible(false);
    panelState.gainChanged = panelState.adjustKept = panelState.adjustPendingCount = 0;
    // Marking is in progress, so it is ended first. The user may then write circuitMap with its
    // new marks over circuitFilePath, the file last read or saved.
    if (panelState.sectorMarkMode == 1) {
        resetSectorMarking();
        panelState.sectorMarkMode = 0;
        if (circuitConfirm("MESSAGE", "SAVE SPLIT ?", "MESSAGGIO", "VUOI SALVARE I SETTORI ?")) {
            if (writeCircuitImage(mapState.circuitFilePath) == 0)
                circuitMessage("INFO", "SPLIT SAVED", "INFO", "SETTORI SALVATI");
            else
                circuitMessage("ERROR MESSAGE", "SPLIT SAVING ERROR......", "ERRORE",
                               "ERRORE SALVATAGGIO SETTORI......");
        }
    }
    // From here the panel no longer shows a stored map; the floating map and sector views are
    // redrawn only when the run's own circuit is loaded.
    mapState.circuitMapShown = 0;
    if (mapState.circuitLoaded == 1) {
        // The run's file read again, so that the marks in force are those of the file, and the floating
        // map shown again where it was. The lap, its zoom and cursor 1 stay as the user left them.
        graph::reloadFloatingMap();
        plotSectorBands();
        markSplitPoints(graph::splitMarkMode());
        if (analysis::viewState.analysisMode == kVideoView) plotCircuitWithSectors();
    }
    // The slip view's circuit drawn again with the events of its last detection.
    if (analysis::viewState.analysisMode == analysis::kSlipView) analysis::drawEventMap(0, 0.0);
    // The handle is cleared after discarding, so the next left click in circuit loads a new panel.
    platform::discardPanel(panelState.circuitPanel);
    panelState.circuitPanel = 0;
}

int exit_c_1(int, int, int event, void*, int, int) {
    // Exit runs the same close as any other caller of closeCircuitPanel.
    if (event == EVENT_COMMIT) closeCircuitPanel();
    return 0;
}

// Binds each callback name string to its handler function.
void registerCircuitCallbacks() {
    platform::registerCallback("circuit", circuit);
    platform::registerCallback("app", app);
    platform::registerCallback("Closecirc", Closecirc);
    platform::registerCallback("adj", adj);
    platform::registerCallback("sdef", sdef);
    platform::registerCallback("savec", savec);
    platform::registerCallback("loadc", loadc);
    platform::registerCallback("exit_c_1", exit_c_1);
    platform::registerCallback("def", def);
    platform::registerCallback("corr", corr);
    platform::registerCallback("rotate", rotate);
    platform::registerCallback("rotate2", rotate2);
    platform::registerCallback("corr3", corr3);
    platform::registerCallback("invertc", invertc);
    platform::registerCallback("awise", awise);
}

}  // namespace circuit
