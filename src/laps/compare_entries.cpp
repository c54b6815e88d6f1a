#include "laps/compare_entries.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analysis/graph_print.h"
#include "circuit/circuit_map.h"
#include "core/compare_state.h"
#include "core/data_browser.h"
#include "core/run.h"
#include "core/run_selection.h"
#include "core/settings.h"
#include "graph/graph_state.h"
#include "laps/lap_state.h"
#include "laps/max_avg_min.h"
#include "laps/split_marks.h"
#include "laps/split_table.h"
#include "platform/graph.h"
#include "platform/menu_bar.h"
#include "platform/panel_fit.h"
#include "platform/table.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/split_lap.h"

namespace laps {

namespace {

using platform::CtrlAttr;
using platform::PanelAttr;

constexpr int kRed = 0xFF0000;
constexpr int kBlue = 0x0000FF;
constexpr int kMagenta = 0xFF00FF;
constexpr int kMaxPanelHeight = 860;
constexpr int kTableRowHeight = 18;
constexpr int kTablePointSize = 7;  // a time or a value fits its narrow column whole
constexpr int kCircuitSize = 150;
constexpr int kDetailWidth = 190;
constexpr int kDetailHeight = 18;
constexpr int kExitWidth = 80;
constexpr int kExitHeight = 28;
constexpr int kExitGap = 8;     // above the Exit button, and below it to the panel's edge
constexpr int kEdge = 5;        // the least margin at the panel's top and bottom
constexpr int kDetailGap = 6;   // between the circuit and the date below it
constexpr int kDetailPitch = 20;
constexpr int kPanelChrome = 50;  // the Split Lap panel's menu bar and title above its client area
constexpr int kBesideTable = 239;  // the split-lap view right of its table: the circuit and its margins
// The circuit with the run details below it, and Exit with its gaps: stacked at the panel's right.
constexpr int kRunBlock = kCircuitSize + kDetailGap + 3 * kDetailPitch + kDetailHeight;
constexpr int kExitBlock = kExitGap + kExitHeight + kExitGap;

int graphPanel() { return graph::graphState.graphPanel; }

void setVisible(int panel, int control, bool on) {
    platform::setCtrlAttr(panel, control, CtrlAttr::Visible, on ? 1 : 0);
}

void place(int panel, int control, int left, int top) {
    platform::setCtrlAttr(panel, control, CtrlAttr::Left, left);
    platform::setCtrlAttr(panel, control, CtrlAttr::Top, top);
}

void hideCompareControls(int panel) {
    for (int control : {ui::PANEL_9_GRAPHCOMP, ui::PANEL_9_REFLAP1, ui::PANEL_9_COLAP1, ui::PANEL_9_REFLAP2,
                        ui::PANEL_9_COLAP2})
        setVisible(panel, control, false);
}

// A fresh Split Lap panel over the graph panel, with its menu bar and a table of plain cells.
int loadSplitLapPanel() {
    const int panel = platform::loadPanel(graphPanel(), ui::PANEL_9);
    if (panel <= 0) return 0;
    nav.splitLapPanel = panel;
    nav.splitLapMenuBar = platform::loadMenuBar(panel, ui::SPLITLAP);
    const int table = ui::PANEL_9_LAPMANAGER;
    platform::setTableAttr(panel, table, platform::TableAttr::RowHeaderVisible, 0);
    platform::setTableAttr(panel, table, platform::TableAttr::ColumnHeaderVisible, 0);
    platform::setTableAttr(panel, table, platform::TableAttr::ScrollBars, 0);
    return panel;
}

// Rows drawn at the table's row height, then the table's width as filled.
int finishTable(int panel) {
    const int table = ui::PANEL_9_LAPMANAGER;
    int rows = 0;
    platform::getNumTableRows(panel, table, rows);
    for (int r = 1; r <= rows; ++r) platform::setTableRowHeight(panel, table, r, kTableRowHeight);
    int columns = 0;
    platform::getNumTableColumns(panel, table, columns);
    if (rows > 0 && columns > 0)
        platform::setTableCellRangeAttr(panel, table, {1, 1}, {columns, rows}, platform::CellAttr::PointSize,
                                        kTablePointSize);
    int visible = 0;
    platform::getTableAttr(panel, table, platform::TableAttr::VisibleRows, visible);
    platform::setTableAttr(panel, table, platform::TableAttr::VisibleRows, visible);  // fitted to the rows
    int width = 0;
    platform::getCtrlAttr(panel, table, CtrlAttr::Width, width);
    return width;
}

int tableSize(int panel, CtrlAttr attr) {
    int value = 0;
    platform::getCtrlAttr(panel, ui::PANEL_9_LAPMANAGER, attr, value);
    return value;
}

// Shows one row or column fewer, with its scroll bar; false when one is all the table shows.
bool showOneFewer(int panel, platform::TableAttr attr, int scrollBar) {
    const int table = ui::PANEL_9_LAPMANAGER;
    int shown = 0, bars = 0;
    platform::getTableAttr(panel, table, attr, shown);
    if (shown <= 1) return false;
    platform::getTableAttr(panel, table, platform::TableAttr::ScrollBars, bars);
    platform::setTableAttr(panel, table, platform::TableAttr::ScrollBars, bars | scrollBar);
    platform::setTableAttr(panel, table, attr, shown - 1);
    return true;
}

struct PanelSize {
    int width = 0, height = 0;
};

// The panel around its table at `height`, within the screen whatever the number of channels and laps:
// where the whole table would not fit, it shows fewer rows or columns and scrolls; the panel is never so
// narrow that its menu bar folds its items away.
PanelSize fitTableToScreen(int panel, int height) {
    int minWidth = 0, maxWidth = 0, maxHeight = 0;
    platform::getPanelFit(panel, minWidth, maxWidth, maxHeight);
    const int below = kExitHeight + 16;  // the Exit button under the table
    height = std::min(height, maxHeight);
    // A scroll bar that one direction gains takes room in the other: both are fitted until neither moves.
    for (bool fewer = true; fewer;) {
        fewer = false;
        if (tableSize(panel, CtrlAttr::Width) + 3 > maxWidth)
            fewer = showOneFewer(panel, platform::TableAttr::VisibleColumns, 2);
        if (1 + tableSize(panel, CtrlAttr::Height) + below > height)
            fewer = showOneFewer(panel, platform::TableAttr::VisibleRows, 1) || fewer;
    }
    const int tableWidth = tableSize(panel, CtrlAttr::Width) + 3, tableBottom = 1 + tableSize(panel, CtrlAttr::Height);
    const int width = std::min(std::max({tableWidth, minWidth, kExitWidth + 20}), maxWidth);
    // A table that scrolls its rows takes the panel's height: no empty band between it and Exit.
    int shownRows = 0, rows = 0;
    platform::getTableAttr(panel, ui::PANEL_9_LAPMANAGER, platform::TableAttr::VisibleRows, shownRows);
    platform::getNumTableRows(panel, ui::PANEL_9_LAPMANAGER, rows);
    if (shownRows < rows) height = std::min(height, tableBottom + below);
    return {width, std::min(std::max(height, tableBottom + below), maxHeight)};
}

void sizePanel(int panel, int width, int height) {
    platform::setPanelAttr(panel, PanelAttr::Width, width);
    platform::setPanelAttr(panel, PanelAttr::Height, height);
    // The Exit button at the bottom right.
    place(panel, ui::PANEL_9_Exit, width - kExitWidth - 10, height - kExitHeight - kExitGap);
    platform::setCtrlAttr(panel, ui::PANEL_9_Exit, CtrlAttr::Width, kExitWidth);
    platform::setCtrlAttr(panel, ui::PANEL_9_Exit, CtrlAttr::Height, kExitHeight);
}

void showPanel(int panel) {
    platform::centerPanel(panel);
    platform::installPopup(panel);
}

// The circuit on PANEL_9_CIRCSPLIT: segments red in the marked sectors, the S captions of the stretches,
// the start in blue, the split points of the lap in view in magenta, square axes. The track outside the
// sectors stands out from the map's background: light on the dark scheme, dark on the light one and on
// paper.
void drawSplitCircuit(int panel, bool light) {
    const int graph = ui::PANEL_9_CIRCSPLIT;
    resetSplitMarks();
    platform::deleteGraphPlot(panel, graph, -1);
    platform::deleteGraphAnnotation(panel, graph, -1);
    const int background = light ? platform::makeColor(224, 224, 224) : 0x000000;
    platform::setGraphAttr(panel, graph, platform::GraphAttr::PlotBgColour, background);
    platform::setGraphAttr(panel, graph, platform::GraphAttr::GraphBgColour, background);
    platform::setGraphAttr(panel, graph, platform::GraphAttr::GridColour, background);  // a map has no grid
    auto& m = circuit::mapState;
    m.circuitLength = m.circuitMap[1][0];
    const int n = circuit::storedPointCount();
    const int plain = light ? platform::makeColor(32, 32, 32) : platform::makeColor(192, 192, 192);
    int start = 0;
    for (int i = 0; i < n; ++i) {
        m.mapX[i] = m.circuitMap[i + 2][0];
        m.mapY[i] = m.circuitMap[i + 2][1];
        if (i > 0) {
            // Consecutive segments of one colour go into one line.
            const int colour = circuit::segmentSector(i) > 0 ? kRed : plain;
            const bool nextSame = i + 1 < n && (circuit::segmentSector(i + 1) > 0 ? kRed : plain) == colour;
            if (!nextSame) {
                const int plot = platform::plotXY(panel, graph, m.mapX.data() + start, m.mapY.data() + start,
                                                  i - start + 1, platform::PlotStyle::FatLine,
                                                  platform::LineStyle::Solid, colour);
                // The map is there to show where the sectors lie: no caption hides one where it can help it.
                if (colour == kRed) platform::setPlotKeptClear(panel, graph, plot, 1);
                start = i;
            }
        }
        annotateMapSplit(panel, graph, i, 10, 1, 10);
    }
    if (n < 1) return;
    platform::plotXY(panel, graph, m.mapX.data(), m.mapY.data(), n, platform::PlotStyle::ThinLine,
                     platform::LineStyle::Solid, platform::TRANSPARENT);
    platform::plotPoint(panel, graph, m.mapX[0], m.mapY[0], kBlue);
    // The small map has no room for axis labels.
    for (auto axis : {platform::Axis::X, platform::Axis::LeftY})
        platform::setAxisAttr(panel, graph, axis, platform::AxisAttr::Visible, 0);
    circuit::fitMapAxes(panel, graph, circuit::headerExtents());
    for (int point : m.sectorPoint)
        if (point > 0 && point < n) platform::plotPoint(panel, graph, m.mapX[point], m.mapY[point], kMagenta);
}

void drawSplitCircuit(int panel) { drawSplitCircuit(panel, core::settings.outdoorColours == 1); }

std::string slice(const std::string& s, std::size_t from, std::size_t count) {
    return from < s.size() ? s.substr(from, count) : std::string();
}

// Date, driver, run number and track from the run's file name and its circuit's.
void writeRunDetails(int panel) {
    const std::string& path = core::selection.dataFilePath;
    const std::size_t slash = path.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string& map = core::selection.circuitMapName;
    const std::string track = map.substr(0, map.find('.'));
    platform::setCtrlVal(panel, ui::PANEL_9_DATE, "Date:  " + slice(name, 0, 5));
    platform::setCtrlVal(panel, ui::PANEL_9_DRIVER, "Driver:  " + slice(name, 5, 4));
    platform::setCtrlVal(panel, ui::PANEL_9_RUN, "Run:  " + slice(name, 9, 3));
    platform::setCtrlVal(panel, ui::PANEL_9_CIRCUIT, "Track:  " + track);
    for (int control : {ui::PANEL_9_DATE, ui::PANEL_9_DRIVER, ui::PANEL_9_RUN, ui::PANEL_9_CIRCUIT})
        setVisible(panel, control, true);
}

void placeDetails(int panel, int left, int dateTop) {
    const int controls[] = {ui::PANEL_9_DATE, ui::PANEL_9_CIRCUIT, ui::PANEL_9_DRIVER, ui::PANEL_9_RUN};
    for (int i = 0; i < 4; ++i) {
        place(panel, controls[i], left, dateTop + kDetailPitch * i);
        platform::setCtrlAttr(panel, controls[i], CtrlAttr::Width, kDetailWidth);
        platform::setCtrlAttr(panel, controls[i], CtrlAttr::Height, kDetailHeight);
    }
}

// While it lives, the split-lap view's table that scrolls sideways shows every column, with the circuit,
// the run details and Exit moved along and the panel widened to hold them; then all is as it was, the table
// scrolled to where the user left it. The page holds every split column.
class WholeTableOnPage {
  public:
    explicit WholeTableOnPage(int panel) : panel_(panel) {
        const int table = ui::PANEL_9_LAPMANAGER;
        int tableShown = 0, circuitShown = 0, columns = 0;
        platform::getCtrlAttr(panel, table, CtrlAttr::Visible, tableShown);
        platform::getCtrlAttr(panel, ui::PANEL_9_CIRCSPLIT, CtrlAttr::Visible, circuitShown);
        platform::getTableAttr(panel, table, platform::TableAttr::VisibleColumns, shownColumns_);
        platform::getNumTableColumns(panel, table, columns);
        if (tableShown == 0 || circuitShown == 0 || shownColumns_ >= columns) return;
        widened_ = true;
        platform::getTableAttr(panel, table, platform::TableAttr::ScrollBars, scrollBars_);
        platform::getTableAttr(panel, table, platform::TableAttr::FirstVisibleColumn, firstColumn_);
        platform::getPanelAttr(panel, PanelAttr::Width, panelWidth_);
        for (std::size_t i = 0; i < kBeside.size(); ++i)
            platform::getCtrlAttr(panel, kBeside[i], CtrlAttr::Left, lefts_[i]);
        const int before = tableSize(panel, CtrlAttr::Width);
        platform::setTableAttr(panel, table, platform::TableAttr::ScrollBars, scrollBars_ & ~2);
        platform::setTableAttr(panel, table, platform::TableAttr::VisibleColumns, columns);
        const int shift = tableSize(panel, CtrlAttr::Width) - before;
        for (std::size_t i = 0; i < kBeside.size(); ++i)
            platform::setCtrlAttr(panel, kBeside[i], CtrlAttr::Left, lefts_[i] + shift);
        platform::setPanelAttr(panel, PanelAttr::Width, panelWidth_ + shift);
    }
    ~WholeTableOnPage() {
        if (!widened_) return;
        const int table = ui::PANEL_9_LAPMANAGER;
        platform::setTableAttr(panel_, table, platform::TableAttr::VisibleColumns, shownColumns_);
        platform::setTableAttr(panel_, table, platform::TableAttr::ScrollBars, scrollBars_);
        for (std::size_t i = 0; i < kBeside.size(); ++i)
            platform::setCtrlAttr(panel_, kBeside[i], CtrlAttr::Left, lefts_[i]);
        platform::setPanelAttr(panel_, PanelAttr::Width, panelWidth_);
        platform::setTableAttr(panel_, table, platform::TableAttr::FirstVisibleColumn, firstColumn_);
    }
    WholeTableOnPage(const WholeTableOnPage&) = delete;
    WholeTableOnPage& operator=(const WholeTableOnPage&) = delete;

  private:
    static constexpr std::array<int, 6> kBeside = {ui::PANEL_9_CIRCSPLIT, ui::PANEL_9_DATE, ui::PANEL_9_CIRCUIT,
                                                   ui::PANEL_9_DRIVER, ui::PANEL_9_RUN, ui::PANEL_9_Exit};
    int panel_ = 0;
    bool widened_ = false;
    int shownColumns_ = 0;
    int scrollBars_ = 0;
    int firstColumn_ = 1;
    int panelWidth_ = 0;
    std::array<int, 6> lefts_ = {};
};

std::string markedLapText(int position) {
    const core::LapTime& t = core::run1.lapTime[std::clamp(position, 0, core::kMaxLaps - 1)];
    return platform::format("L%02d- %1d:%02d:%03d", position - 1, t.min, t.s, t.ms);
}

}  // namespace

void returnToBrowser(int requester) {
    if (requester != 1 && requester != 2) return;
    const int panel = graph::graphState.graphPanel;
    platform::hidePanel(panel);
    if (core::buildBrowser(0) != 0) {
        // No store to pick from (its message said why): the compare stays on screen.
        platform::displayPanel(panel);
        return;
    }
    core::selectRunCell(requester);
    core::compare.browserRequester = requester;
}

void openSplitLapView() {
    const int panel = loadSplitLapPanel();
    if (panel == 0) return;
    const int table = ui::PANEL_9_LAPMANAGER;
    setVisible(panel, table, true);
    place(panel, table, 10, 10);
    resetBestSplits();
    fillSplitLapTable();
    finishTable(panel);
    drawSplitCircuit(panel);
    const bool twoRuns = core::compare.twoRunCompare == 1;
    const int n = core::run1.lapCount, n2 = core::run2.lapCount;
    int height = kMaxPanelHeight;
    if (!twoRuns && n + 1 < 41) height = 20 * n + 80;
    if (twoRuns && n + n2 + 3 < 41) height = 20 * (n + n2) + 120;
    // The circuit beside the run's rows, the run details below it and Exit below them: the panel grows to
    // hold them, and takes no more height than the graph panel gives it (the table then scrolls).
    const int k = twoRuns ? n2 + 1 : n + 1;
    const int t = (20 * k - 145) / 2;
    constexpr int kBlock = kRunBlock + kExitBlock;
    int graphHeight = kMaxPanelHeight + kPanelChrome;
    platform::getPanelAttr(graphPanel(), PanelAttr::Height, graphHeight);
    int minWidth = 0, maxWidth = 0, maxHeight = 0;
    platform::getPanelFit(panel, minWidth, maxWidth, maxHeight);
    height = std::min({std::max(height, std::max(t + 37, kEdge) + kBlock), graphHeight - kPanelChrome, maxHeight});
    const int circuitTop = std::max(std::min(t + 37, height - kBlock), kEdge);
    // Split columns that would push the circuit, the run details and Exit past the screen's edge scroll
    // sideways, as rows below the panel's height scroll down; a scroll bar that one direction gains takes
    // room in the other, so both are fitted until neither moves.
    for (bool fewer = true; fewer;) {
        fewer = false;
        if (tableSize(panel, CtrlAttr::Width) + kBesideTable > maxWidth)
            fewer = showOneFewer(panel, platform::TableAttr::VisibleColumns, 2);
        if (10 + tableSize(panel, CtrlAttr::Height) + kEdge > height)
            fewer = showOneFewer(panel, platform::TableAttr::VisibleRows, 1) || fewer;
    }
    const int w = tableSize(panel, CtrlAttr::Width);
    sizePanel(panel, w + kBesideTable, height);
    place(panel, ui::PANEL_9_CIRCSPLIT, w + 39, circuitTop);
    platform::setCtrlAttr(panel, ui::PANEL_9_CIRCSPLIT, CtrlAttr::Width, kCircuitSize);
    platform::setCtrlAttr(panel, ui::PANEL_9_CIRCSPLIT, CtrlAttr::Height, kCircuitSize);
    placeDetails(panel, w + 39, circuitTop + kCircuitSize + kDetailGap);
    writeRunDetails(panel);
    hideCompareControls(panel);
    setVisible(panel, ui::PANEL_9_CIRCSPLIT, true);
    showPanel(panel);
}

void openMaxAvgMinView(int mode) {
    if (mode != 0 && mode != 1) return;
    const int panel = loadSplitLapPanel();
    if (panel == 0) return;
    place(panel, ui::PANEL_9_LAPMANAGER, 1, 1);
    fillMaxAvgMinTable(mode);
    hideCompareControls(panel);
    setVisible(panel, ui::PANEL_9_CIRCSPLIT, false);
    platform::setPanelAttr(panel, PanelAttr::Title, "Max-Avg-Min");
    setVisible(panel, ui::PANEL_9_LAPMANAGER, true);
    finishTable(panel);
    const int n = core::run1.lapCount, n2 = core::run2.lapCount;
    int height = 20 * n + 120;
    if (mode == 1) height = n + n2 + 2 < 41 ? 20 * (n + n2) + 100 : kMaxPanelHeight;
    const PanelSize size = fitTableToScreen(panel, height);
    sizePanel(panel, size.width, size.height);
    // The run details are not part of this view.
    for (int control : {ui::PANEL_9_DATE, ui::PANEL_9_DRIVER, ui::PANEL_9_RUN, ui::PANEL_9_CIRCUIT})
        setVisible(panel, control, false);
    showPanel(panel);
}

void openMarkedLapsCompareView() {
    const int panel = loadSplitLapPanel();
    if (panel == 0) return;
    setVisible(panel, ui::PANEL_9_LAPMANAGER, false);
    compareLapSplits();
    if (splitTable.splitCount == 0) {
        // Nothing to compare: the panel goes with the message.
        platform::discardPanel(panel);
        nav.splitLapPanel = 0;
        return;
    }
    platform::setCtrlVal(panel, ui::PANEL_9_REFLAP1, "REFERENCE LAP");
    platform::setCtrlVal(panel, ui::PANEL_9_REFLAP2, markedLapText(nav.markedLap1));
    platform::setCtrlVal(panel, ui::PANEL_9_COLAP1, "COMPARED LAP");
    platform::setCtrlVal(panel, ui::PANEL_9_COLAP2, markedLapText(nav.markedLap2));
    drawSplitCircuit(panel);
    for (int control : {ui::PANEL_9_REFLAP1, ui::PANEL_9_COLAP1, ui::PANEL_9_REFLAP2, ui::PANEL_9_COLAP2})
        setVisible(panel, control, true);
    for (int control : {ui::PANEL_9_COLAP1, ui::PANEL_9_COLAP2})
        platform::setCtrlAttr(panel, control, CtrlAttr::TextColour, core::compareColour());
    // The circuit and the run details stand at the right, above Exit: the details below the circuit.
    constexpr int kHeight = 474;
    const int circuitTop = kHeight - kRunBlock - kExitBlock;
    sizePanel(panel, 1027, kHeight);
    place(panel, ui::PANEL_9_CIRCSPLIT, 793, circuitTop);
    placeDetails(panel, 793, circuitTop + kCircuitSize + kDetailGap);
    writeRunDetails(panel);
    platform::setPanelAttr(panel, PanelAttr::Title, "Compare");
    setVisible(panel, ui::PANEL_9_CIRCSPLIT, true);
    showPanel(panel);
}

void printsplitlap(int, int, void*, int panel) {
    if (platform::choosePrinter(panel) <= 0) return;  // cancelled: nothing to say
    // The page shows the tables (the split table with every column), the circuit and the run: no title bar,
    // menu bar or Exit, and the graphs light; the tables keep their screen colours.
    const bool mapShown = [&] {
        int v = 0;
        platform::getCtrlAttr(panel, ui::PANEL_9_CIRCSPLIT, CtrlAttr::Visible, v);
        return v != 0;
    }();
    platform::setPanelAttr(panel, PanelAttr::TitleBarVisible, 0);
    platform::setMenuBarVisible(panel, false);
    setVisible(panel, ui::PANEL_9_Exit, false);
    colourSplitGraph(panel, true);
    if (mapShown) drawSplitCircuit(panel, true);
    int printed = 0;
    {
        const WholeTableOnPage whole(panel);
        printed = platform::printChosenPanel(panel, platform::PrintScale::ScreenSize);
    }
    const bool light = core::settings.outdoorColours == 1;
    if (mapShown) drawSplitCircuit(panel, light);
    colourSplitGraph(panel, light);
    setVisible(panel, ui::PANEL_9_Exit, true);
    platform::setMenuBarVisible(panel, true);
    platform::setPanelAttr(panel, PanelAttr::TitleBarVisible, 1);
    if (printed < 0) analysis::reportPrintFailure();
}

}  // namespace laps
