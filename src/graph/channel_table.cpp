/*
 * Rebuilds the graph panel's one-column value table on each refresh. An optional MAX or MIN
 * heading comes first. Each shown trace then takes two lines: its value at the readout, maximum or
 * minimum index in its units, and a line with the compared lap's value in stage 2, blank
 * otherwise. Rows 5..12 also feed the steering, gyro and pressure overlays as they are written.
 * The delta section, the table's placement, the delta table and the overlay panels follow in that
 * order.
 */
#include "graph/channel_table.h"

#include <cstdio>

#include "channels/channel_state.h"
#include "core/compare_state.h"
#include "core/run.h"
#include "core/settings.h"
#include "graph/delta_section.h"
#include "graph/overlay_refresh.h"
#include "graph/overlay_values.h"
#include "graph/palettes.h"
#include "graph/trace_values.h"
#include "laps/delta_tool.h"
#include "platform/table.h"
#include "platform/ui.h"
#include "ui/panels/graph_panel.h"

namespace graph {

CompareValues compareValues;

// Only arrays of the wrong size are reset to zeros, so repeated calls keep the values already
// there.
void CompareValues::allocate() {
    for (auto* set : {&refTrace, &cmpChanVal})
        for (LapArray& a : *set)
            if (a.size() != kLapCapacity) a.assign(kLapCapacity, 0.0);
}

namespace {

constexpr int kBlack = 0x000000, kLightGrey = 0xE0E0E0, kWhite = 0xFFFFFF, kRed = 0xFF0000;
constexpr double kMilesPerMetre = 0.00062137, kMphPerKph = 0.62137;
// Padded to five characters, the width of the names taken from the run.
constexpr const char* kPressureNames[] = {"Tpfl ", "Tpfr ", "Tprl ", "Tprr "};

// Only a is lower-cased, so b must be given in lower case.
bool sameNoCase(const std::string& a, const char* b) {
    std::string l = a;
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l == b;
}

// The compared lap's colour, darkened on paper where it is too pale to read, as its traces are.
int compareLineColour() { return readableOnPaper(core::compareColour()); }

RowUnit temperatureUnit() {
    // Applied as v * 1.8 + 32, so 90 °C reads as 194 °F.
    return core::imperial() ? RowUnit{"degF", 1.8, 32.0} : RowUnit{"degC", 1.0, 0.0};
}

struct RowReading {
    RowUnit unit;
    int decimals = 2;
};

// Unit and decimals of display row r (trace k = r - 1) with its name.
RowReading rowReading(int r, const std::string& name) {
    const bool imperial = core::imperial();
    switch (r) {
        case 1:
            // Row 1 reads in seconds when the X axis is distance, otherwise in distance. In
            // imperial units 1500 m gives 1500 * 0.00062137 = 0.9321 mi at four decimals.
            if (graphState.xAxisDistance != 0) return {{"   s"}, 2};
            return imperial ? RowReading{{"  mi", kMilesPerMetre, 0.0}, 4} : RowReading{{"   m"}, 0};
        case 2:
            return {{" rpm"}, 0};
        case 3:
            return imperial ? RowReading{{" mph", kMphPerKph, 0.0}, 0} : RowReading{{" kph"}, 0};
        case 4:
            return {{" "}, 2};
        case 13:
            // Rows 13 and 14 read in g when they carry ax or ay, otherwise as a rate or an angle.
            return {{sameNoCase(name, "ax   ") ? "   g" : "dg/s"}, 2};
        case 14:
            return {{sameNoCase(name, "ay   ") ? "   g" : " deg"}, 2};
        case 15:
        case 16:
            return {temperatureUnit(), 0};
        case 17:
            return {{"   n"}, 0};
        default:
            return {nameUnit(r, name), 2};
    }
}

// The second run's trace that carries display row r's channel (rows 1..3 their own), -1 when none.
int run2Trace(int r) {
    // Rows 1..3 map straight to traces 0..2. Row 5 looks for the second run's trace whose slot is
    // 3.
    if (r <= 3) return r - 1;
    for (int j = 2; j < kTraces; ++j)
        if (compareValues.run2ChannelSlot[j] == r - 2) return j;
    return -1;
}

// The compared lap's trace for display row r, or nullptr when the compared run lacks its channel.
const LapArray* comparedTrace(int r, int twoRun) {
    // Without a two-run compare, the reference lap's trace for the same row is used.
    if (twoRun == 0) return &compareValues.refTrace[r - 1];
    const int j = run2Trace(r);
    return j >= 0 ? &compareValues.cmpChanVal[j] : nullptr;
}

double valueAt(const LapArray& a, int i) {
    // An index outside the array reads as 0.
    return i >= 0 && static_cast<size_t>(i) < a.size() ? a[static_cast<size_t>(i)] : 0.0;
}

// The tyre whose pressure display row r carries under its own name, -1 for any other row or name.
int pressureTyre(int r, const std::string& name) {
    // Row 10 named "Tpfr " gives tyre 1. The same name on any other row gives -1.
    return r >= 9 && r <= 12 && name == kPressureNames[r - 9] ? r - 9 : -1;
}

// What a name-unit row (5..12) writes into the overlays before its line is formatted.
void noteOverlayRow(int r, const std::string& name, int stage, int twoRun) {
    if (r < 5 || r > 12) return;
    if (name == "Steer")
        noteSteeringRow(r, stage, twoRun);
    else if (name == "Gyro ")
        noteGyroRow(r);
    else if (const int tyre = pressureTyre(r, name); tyre >= 0)
        updatePressureTexts(tyre, r - 1, stage, twoRun);
}

// What a name-unit row's compare line writes into the overlays in a two-run compare.
void noteOverlayCompareLine(int r, const std::string& name) {
    const int j = run2Trace(r);
    // Nothing is noted when the second run lacks this row's channel.
    if (r < 5 || r > 12 || j < 0) return;
    noteComparedSteering(r, j);
    if (const int tyre = pressureTyre(r, name); tyre >= 0) noteComparedPressure(tyre, r - 1, j);
}

}  // namespace

RowUnit nameUnit(int row, const std::string& name) {
    if (name == "Valvp" || name == "Ped1 " || name == "Ped2 ") return {"%"};
    if (name == "Steer") return {"deg"};
    static const char* kTemps[] = {"Ttrr ", "Ttrl ", "Ttfr ", "Ttfl "};
    static const char* kTemps2[] = {"Ttrl2", "Ttfl2", "Ttfr2", "Ttrr2"};
    for (const char* t : kTemps)
        if (name == t) return temperatureUnit();
    // The second set of temperature names is recognised only from row 9 on.
    if (row >= 9)
        for (const char* t : kTemps2)
            if (name == t) return temperatureUnit();
    if (name == "Trq  ") return {"Nm"};
    if (name == "Gyro ") return {" dg/s"};
    if (row >= 9 && row <= 12 && name == kPressureNames[row - 9]) return {pressureUnit()};
    return {" "};
}

std::string formatLine(const std::string& name, double value, int decimals, const std::string& unit) {
    char buf[64];
    // snprintf cuts a line at 63 characters. Name "Rpm  ", value 8450, 0 decimals and unit " rpm"
    // give "Rpm  =     8450  rpm".
    std::snprintf(buf, sizeof buf, "%s=  %7.*f %s", name.c_str(), decimals, value, unit.c_str());
    return buf;
}

void updateChannelTable(int stage, int twoRun, int which) {
    GraphState& g = graphState;
    const int panel = g.graphPanel, table = ui::PANEL_TLABELS;
    // A handle of zero or below means no graph panel is loaded.
    if (panel <= 0) return;
    // Sized before any row reads the compare arrays.
    compareValues.allocate();
    // Cleared at each refresh before the rows are written.
    g.steerFound = g.pressureFound = 0;
    g.run2SteerTrace = 0;
    // Removes every row, so the table is rebuilt from scratch.
    platform::deleteTableRows(panel, table, 1, -1);
    // A light background is used for outdoor colours or for printing.
    const bool light = core::settings.outdoorColours == 1 || g.printColours == 1;
    const int bg = light ? kLightGrey : kBlack;
    platform::setTableAttr(panel, table, platform::TableAttr::BgColour, bg);
    platform::setTableAttr(panel, table, platform::TableAttr::DefaultCellBg, bg);
    platform::setTableAttr(panel, table, platform::TableAttr::DefaultPointSize, 12);
    initTablePalette();
    // While the delta tool is on its section decides the scroll bar.
    if (!laps::deltaToolOn()) platform::setTableAttr(panel, table, platform::TableAttr::ScrollBars, 0);
    // The one column spans the table, so whole lines show.
    int width = 0;
    platform::getCtrlAttr(panel, table, platform::CtrlAttr::Width, width);
    if (width > 0) platform::setTableColumnWidth(panel, table, 1, width);
    int row = 0;
    // The heading's text colour follows outdoor colours only.
    if (g.mmaState > 0) {
        platform::setTableAttr(panel, table, platform::TableAttr::DefaultTextColour,
                               core::settings.outdoorColours == 0 ? kWhite : kBlack);
        platform::insertTableRows(panel, table, -1, 1);
        platform::setTableCellVal(panel, table, {1, ++row}, g.mmaState == 1 ? "MAX" : "MIN");
    }
    const auto& rows = channels::channelState;
    for (int r = 1; r <= kTraces; ++r) {
        const int k = r - 1;
        if (!traceShown(k)) continue;
        const std::string name = core::run1.chanName[k].substr(0, 5);
        noteOverlayRow(r, name, stage, twoRun);
        const RowReading reading = rowReading(r, name);
        // Row 1 always shows the readout index. which 1 picks each trace's maximum index, and any
        // other nonzero value its minimum.
        const int i = (which == 0 || r == 1) ? g.readoutIndex
                      : which == 1           ? g.chanMaxIndex[k]
                                             : g.chanMinIndex[k];
        const auto convert = [&](double v) { return v * reading.unit.gain + reading.unit.offset; };
        // Struck out while the trace is hidden. It is reset at the end of each trace, so the next
        // trace does not inherit it.
        platform::setTableAttr(panel, table, platform::TableAttr::DefaultStrikeOut,
                               g.hiddenFlag[k] > 0 ? 1 : 0);
        // Value lines are red in every stage but 0.
        platform::setTableAttr(panel, table, platform::TableAttr::DefaultTextColour,
                               stage == 0 ? tableColour(rows.rowColourCode[k]) : kRed);
        platform::insertTableRows(panel, table, -1, 1);
        platform::setTableCellVal(
            panel, table, {1, ++row},
            formatLine(name, convert(valueAt(g.chanVal[k], i)), reading.decimals, reading.unit.text));
        if (stage == 2)
            platform::setTableAttr(panel, table, platform::TableAttr::DefaultTextColour, compareLineColour());
        // The second line is always inserted, so each shown trace takes two rows, blank outside
        // stage 2.
        platform::insertTableRows(panel, table, -1, 1);
        ++row;
        if (stage == 2 && twoRun == 1) noteOverlayCompareLine(r, name);
        // A channel the compared run lacks shows no value on its compare line.
        if (const LapArray* cmp = stage == 2 ? comparedTrace(r, twoRun) : nullptr)
            platform::setTableCellVal(panel, table, {1, row},
                                      formatLine(name, convert(valueAt(*cmp, g.readoutIndex2)),
                                                 reading.decimals, reading.unit.text));
        platform::setTableAttr(panel, table, platform::TableAttr::DefaultStrikeOut, 0);
    }
    // Appended after the trace rows, so the delta section follows them.
    appendDeltaSection(stage);
    placeValueTable();
    fillDeltaTable();
    refreshOverlayPanels();
}

}  // namespace graph
