#include "graph/delta_section.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "analysis/analysis_state.h"
#include "channels/channel_state.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/channel_table.h"
#include "graph/graph_state.h"
#include "graph/palettes.h"
#include "graph/trace_values.h"
#include "laps/delta_tool.h"
#include "laps/lap_state.h"
#include "platform/table.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

namespace {

using platform::CtrlAttr;
using platform::TableAttr;

constexpr int kBlack = 0x000000, kWhite = 0xFFFFFF, kLightGrey = 0xE0E0E0, kRed = 0xFF0000;
constexpr double kMilesPerMetre = 0.00062137, kMphPerKph = 0.62137;
constexpr int kRowsWithoutScrollBar = 8;  // shown channels the value table lists with the delta section
constexpr int kTableFrame = 4;            // pixels of a table's frame, top and bottom

struct Geometry {
    int width = 0, height = 0, left = 0, top = 0;
};

// One readout: the label, "=", the gap, the number right-aligned in `width` places, a blank and the unit.
std::string readout(const std::string& label, const char* gap, double value, int width, int decimals,
                    const std::string& unit) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s=%s%*.*f %s", label.c_str(), gap, width, decimals, value, unit.c_str());
    return buf;
}

bool sameNoCase(const std::string& a, const char* b) {
    if (a.size() != std::char_traits<char>::length(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// How a difference of display row r is shown: its unit, the factor it is converted by (a difference takes
// no offset) and its width and decimals.
struct DeltaUnit {
    std::string text;
    double gain = 1.0;
    int width = 7;
    int decimals = 2;
};

DeltaUnit deltaUnit(int r, const std::string& name) {
    GraphState& g = graphState;
    const bool imperial = core::imperial();
    switch (r) {
        case 1:
            if (g.xAxisDistance != 0) return {"   s", 1.0, 5, 2};
            return imperial ? DeltaUnit{"  mi", kMilesPerMetre, 7, 4} : DeltaUnit{"   m", 1.0, 5, 0};
        case 2:
            return {" rpm", 1.0, 5, 0};
        case 3:
            return imperial ? DeltaUnit{" mph", kMphPerKph, 5, 0} : DeltaUnit{" kph", 1.0, 5, 0};
        case 13:
            return {sameNoCase(name, "Ax   ") ? "   g" : sameNoCase(name, "Yrate") ? " dg/s" : " "};
        case 14:
            return {sameNoCase(name, "Ay   ") ? "   g" : sameNoCase(name, "Lean ") ? "  deg" : " "};
        case 15:
        case 16:
            return {imperial ? "degF" : "degC", imperial ? 1.8 : 1.0, 7, 0};
        case 17:
            return {"   n", 1.0, 7, 0};
        default: {
            // Rows 4..12 by the channel's name, as the channel rows of 5..12 are.
            const RowUnit unit = nameUnit(r, name);
            if (name == "Steer") g.steerFound = 1;
            if (unit.text == " bar" || unit.text == " psi") g.pressureFound = 1;
            return {unit.text, unit.gain};
        }
    }
}

int shownRows() {
    int n = 0;
    for (int k = 0; k < kTraces; ++k) n += traceShown(k) ? 1 : 0;
    return n;
}

void appendRow(int panel, int table, int colour, const std::string& text) {
    platform::setTableAttr(panel, table, TableAttr::DefaultTextColour, colour);
    platform::insertTableRows(panel, table, -1, 1);
    int rows = 0;
    platform::getNumTableRows(panel, table, rows);
    if (!text.empty()) platform::setTableCellVal(panel, table, {1, rows}, text);
}

Geometry readGraphGeometry() {
    GraphState& g = graphState;
    Geometry geo;
    const int panel = g.graphPanel;
    platform::getCtrlAttr(panel, ui::PANEL_GRAPH, CtrlAttr::Width, geo.width);
    platform::getCtrlAttr(panel, ui::PANEL_GRAPH, CtrlAttr::Height, geo.height);
    platform::getCtrlAttr(panel, ui::PANEL_GRAPH, CtrlAttr::Left, geo.left);
    platform::getCtrlAttr(panel, ui::PANEL_GRAPH, CtrlAttr::Top, geo.top);
    analysis::viewState.graphGeometry = {geo.width, geo.height, geo.left, geo.top};
    return geo;
}

// The histogram and circuit views take the right half of the graph's width; the slip, torque and video
// views sit under the graph, and the tables then run down beside both.
int widthFactor() {
    return analysis::viewState.analysisMode == 1 || analysis::viewState.analysisMode == 2 ? 2 : 1;
}
int heightFactor() {
    const int mode = analysis::viewState.analysisMode;
    return mode >= 3 && mode <= 5 ? 2 : 1;
}

// The table's rows fit in its height.
bool rowsFit(int panel, int table) {
    int rows = 0, rowHeight = 0, height = 0;
    platform::getNumTableRows(panel, table, rows);
    platform::getTableRowHeight(panel, table, 1, rowHeight);
    platform::getCtrlAttr(panel, table, CtrlAttr::Height, height);
    return rows * rowHeight <= height - kTableFrame;
}

// Puts a one-column table at `left`, `top`, `width` wide, its column across the whole width.
void placeTable(int table, int left, int top, int width) {
    const int panel = graphState.graphPanel;
    platform::setCtrlAttr(panel, table, CtrlAttr::Top, top);
    platform::setCtrlAttr(panel, table, CtrlAttr::Left, left);
    platform::setCtrlAttr(panel, table, CtrlAttr::Width, width);
    // Plain lists of readouts: no column or row labels, and the one column across the whole width.
    platform::setTableAttr(panel, table, TableAttr::ColumnHeaderVisible, 0);
    platform::setTableAttr(panel, table, TableAttr::RowHeaderVisible, 0);
    if (width > 0) platform::setTableColumnWidth(panel, table, 1, width);
}

// From the graph's right edge to the panel's: a graph moved right (the video view) leaves less.
int tableWidth(const Geometry& geo) {
    int panelWidth = 0;
    platform::getPanelAttr(graphState.graphPanel, platform::PanelAttr::Width, panelWidth);
    return std::max(0, panelWidth - (geo.left + geo.width * widthFactor()));
}

// The X readouts of the delta table: the label for the time base, or for the distance base.
std::string xReadout(const std::string& timeLabel, const std::string& spaceLabel, double x) {
    if (graphState.xAxisDistance == 0) return readout(timeLabel, "  ", x, 7, 2, "   s");
    if (core::imperial()) return readout(spaceLabel, "  ", x * kMilesPerMetre, 7, 4, "  mi");
    return readout(spaceLabel, "  ", x, 7, 0, "   m");
}

double lapDifference(int index) {
    const LapArray& raw = graphState.deltaRaw;
    return index >= 0 && static_cast<std::size_t>(index) < raw.size() ? raw[static_cast<std::size_t>(index)]
                                                                      : 0.0;
}

// The row of how far apart the two laps are at the cursor (its change since the delta reference while the
// tool is on), on the background of one lap's colour or the other's by the sign of the difference.
void appendLapDifference(int panel, int table, bool deltaOn) {
    const GraphState& g = graphState;
    double d = lapDifference(g.cursorIndex2);
    if (deltaOn) d -= laps::delta.deltaRefRaw;
    const bool distanceBase = g.xAxisDistance != 0;
    int background = core::compareColour();
    if (d == 0.0)
        background = kWhite;
    else if ((d < 0 && distanceBase) || (d > 0 && !distanceBase))
        background = kRed;
    platform::setTableAttr(panel, table, TableAttr::DefaultCellBg, background);
    std::string text;
    if (distanceBase)
        text = readout(deltaOn ? "DeltaT" : "DiffT ", "  ", d, 7, 2, "   s");
    else if (core::imperial())
        text = readout(deltaOn ? "DeltaS" : "DiffS", "  ", d * kMilesPerMetre, 7, 4, "  mi");
    else
        text = readout(deltaOn ? "DeltaS" : "DiffS", "  ", d, 6, 1, "   m");
    appendRow(panel, table, kBlack, text);
}

}  // namespace

void appendDeltaSection(int stage) {
    GraphState& g = graphState;
    const auto& d = laps::delta;
    if (!laps::deltaToolOn()) return;
    const int panel = g.graphPanel, table = ui::PANEL_TLABELS;
    const auto& rows = channels::channelState;
    const int compareColour = readableOnPaper(core::compareColour());
    appendRow(panel, table, core::settings.outdoorColours == 0 ? kWhite : kBlack, "");
    appendRow(panel, table, core::settings.outdoorColours == 0 ? kWhite : kBlack, "DELTA VALUES");
    for (int r = 1; r <= kTraces; ++r) {
        const int k = r - 1;
        if (!traceShown(k)) continue;
        const std::string name = core::run1.chanName[k].substr(0, 5);
        const DeltaUnit unit = deltaUnit(r, name);
        const auto text = [&](double diff) {
            return readout(name, "   ", diff * unit.gain, unit.width, unit.decimals, unit.text);
        };
        const int colour = stage == 0 ? tableColour(rows.rowColourCode[k]) : kRed;
        appendRow(panel, table, colour, text(d.deltaDiff[k]));
        appendRow(panel, table, stage == 2 ? compareColour : colour,
                  core::compare.overlayActive == 1 ? text(d.deltaDiffCmp[k]) : "");
    }
    // Decided afresh at every refill, so that the section can always be scrolled to (the placement adds
    // the scroll bar whenever the rows are more than the table's height shows).
    platform::setTableAttr(panel, table, TableAttr::ScrollBars, shownRows() > kRowsWithoutScrollBar ? 1 : 0);
}

void placeValueTable() {
    const Geometry geo = readGraphGeometry();
    const int panel = graphState.graphPanel;
    placeTable(ui::PANEL_TLABELS, geo.left + geo.width * widthFactor(), geo.top, tableWidth(geo));
    platform::setCtrlAttr(panel, ui::PANEL_TLABELS, CtrlAttr::Height, geo.height * heightFactor());
    // No row is ever out of reach: rows beyond the table's height bring the scroll bar, delta tool or not.
    if (!rowsFit(panel, ui::PANEL_TLABELS))
        platform::setTableAttr(panel, ui::PANEL_TLABELS, TableAttr::ScrollBars, 1);
}

void fillDeltaTable() {
    const GraphState& g = graphState;
    const int panel = g.graphPanel, table = ui::PANEL_TLABELS_2;
    if (panel <= 0) return;
    const bool deltaOn = laps::deltaToolOn();
    platform::deleteTableRows(panel, table, 1, -1);
    const int bg = lightScheme() ? kLightGrey : kBlack;
    platform::setTableAttr(panel, table, TableAttr::BgColour, bg);
    platform::setTableAttr(panel, table, TableAttr::DefaultCellBg, bg);
    platform::setTableAttr(panel, table, TableAttr::DefaultPointSize, 12);
    const int text = lightScheme() ? kBlack : kWhite;
    appendRow(panel, table, text, xReadout(" Time", " Space", g.cursorX));
    int rows = 1;
    if (deltaOn) {
        appendRow(panel, table, text, xReadout("DTime", "DSpace", g.deltaX));
        ++rows;
    }
    if (core::compare.overlayActive == 1 && core::compare.compareStage == 2) {
        appendLapDifference(panel, table, deltaOn);
        ++rows;
    }
    platform::setTableAttr(panel, table, TableAttr::VisibleRows, rows);

    const Geometry geo{analysis::viewState.graphGeometry[0], analysis::viewState.graphGeometry[1],
                       analysis::viewState.graphGeometry[2], analysis::viewState.graphGeometry[3]};
    placeTable(table, geo.left + geo.width * widthFactor(), geo.top + geo.height * heightFactor(),
               tableWidth(geo));
}

}  // namespace graph
