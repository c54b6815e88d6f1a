/*
 * Edits the three points (latitude, longitude, heading) of one GPS unit slot in a table shown
 * beside a map. `openFixEditor` must run first. It fills the table from `gpsUnit` for the slot,
 * loads the database map correction into the offsets, and draws the slot's markers and circuit
 * track. A click or Enter selects a row; typed cells, the heading knob and the timed arrow moves
 * then change that row's cells and set `fixModified`. Each map redraw keeps the view's current
 * zoom. Saving checks the ranges, encodes the three points into one slot record and sends it to
 * the unit, then colours the cells by the result.
 */
#include "circuit/gps_fix_editor.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "circuit/circuit_file.h"
#include "circuit/gps_database.h"
#include "circuit/gps_map_request.h"
#include "circuit/gps_tool.h"
#include "circuit/map_drawing.h"
#include "circuit/circuit_map.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "devices/gps_codec.h"
#include "devices/gps_unit.h"
#include "platform/table.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/web_view.h"
#include "ui/ids.h"
#include "ui/panels/gps_tool.h"

namespace circuit {

// Shared with the database panel, which copies a row in and reads `gpsFixPanel` to know whether
// the editor is open.
FixEditorState fixEditor;

using core::tr;
using devices::gpsUnit;
using platform::CtrlAttr;
using namespace ui;

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kRed = 0xFF0000;
constexpr int kGreen = 0x00FF00;
constexpr int kLatColumn = 2, kLongColumn = 3, kHeadingColumn = 4;
constexpr std::string_view kEditorMapSize = "400x400";
constexpr std::string_view kPointColours[] = {"blue", "yellow", "green"};
constexpr std::string_view kPointLabels[] = {"1", "2", "3"};
// Shown once a point is picked: they act on the selected point.
constexpr int kPointControls[] = {PANEL_17_HEAD,  PANEL_17_ZOOM, PANEL_17_ZOOMM, PANEL_17_UP,
                                  PANEL_17_DOWN,  PANEL_17_RIGHT, PANEL_17_LEFT, PANEL_17_SAVEGPSFIX};

// The editor's panel handle; 0 once `fixEditorClosed` has run.
int fixPanel() { return fixEditor.gpsFixPanel; }

void show(int control, bool on = true) { platform::setCtrlAttr(fixPanel(), control, CtrlAttr::Visible, on ? 1 : 0); }

void moveTimer(bool on) { platform::setCtrlAttr(fixPanel(), PANEL_17_LLTIMER, CtrlAttr::Enabled, on ? 1 : 0); }

double cellNumber(int column, int row) {
    double v = 0;
    platform::getTableCellVal(fixPanel(), PANEL_17_GPSDET, {column, row}, v);
    return v;
}

int cellHeading(int row) {
    int v = 0;
    platform::getTableCellVal(fixPanel(), PANEL_17_GPSDET, {kHeadingColumn, row}, v);
    return v;
}

MapPoint rowPoint(int row) { return {cellNumber(kLatColumn, row), cellNumber(kLongColumn, row)}; }

// Adds the database correction found when the editor opened; both offsets are 0 when no circuit
// matched.
MapPoint withOffset(MapPoint p, bool offset) {
    if (!offset) return p;
    return {p.latitude + fixEditor.fixMapOffsetLat, p.longitude + fixEditor.fixMapOffsetLong};
}

// Colours columns 2 to 4 of all rows; white clears a selection, red and green report a write.
void paintCells(int colour) {
    platform::setTableCellRangeAttr(fixPanel(), PANEL_17_GPSDET, {kLatColumn, 1}, {kHeadingColumn, kFixRows},
                                    platform::CellAttr::BgColour, colour);
}

void navigate() {
    if (platform::WebBrowser* b = platform::webBrowser(fixEditor.fixBrowser)) b->Navigate(mapRequests.mapUrl);
}

// A new request for the view, at the zoom the view shows now.
void redraw(const std::string& fresh) {
    mapRequests.mapUrl = keepMapZoom(mapRequests.mapUrl, fresh);
    navigate();
}

// The point alone, under a red marker with its row number.
void redrawPoint(MapPoint p, int row) {
    // The request carries no path, so the circuit track is not shown while a single point is
    // redrawn.
    redraw(mapRequest(p, kEditorMapSize, {{"red", kPointLabels[row - 1], p.latitude, p.longitude}}, "&sensor=false"));
}

// The point in its row's colour, with its heading line.
void redrawHeading(MapPoint p, int heading, int row) {
    const MapPoint end = headingLineEnd(p, heading);
    redraw(mapRequest(p, kEditorMapSize,
                      {{kPointColours[row - 1], kPointLabels[row - 1], p.latitude, p.longitude}},
                      mapPathClosing({p, end})));
}

// Showing the save button together with the flag keeps the two in step for `savefix` and
// `exitedit`.
void markModified() {
    fixEditor.fixModified = 1;
    show(PANEL_17_SAVEGPSFIX);
}

void stopMove() {
    fixEditor.fixMoveDir = kFixIdle;
    // Any move in progress stops; the timer is touched only while the panel still exists.
    if (platform::panelExists(fixPanel())) moveTimer(false);
}


// A slot holds 6 coordinates and 3 headings. For slot 2, row 3, the latitude is at index 6 + 4 =
// 10, the longitude at 11, and the heading at index 3 + 2 = 5.
void fillTable(int slot) {
    const int p = fixPanel();
    for (int row = 1; row <= kFixRows; ++row) {
        const int point = 6 * (slot - 1) + 2 * (row - 1);
        platform::setTableCellVal(p, PANEL_17_GPSDET, {kLatColumn, row}, gpsUnit.gpsPoints[point]);
        platform::setTableCellVal(p, PANEL_17_GPSDET, {kLongColumn, row}, gpsUnit.gpsPoints[point + 1]);
        platform::setTableCellVal(p, PANEL_17_GPSDET, {kHeadingColumn, row},
                                  gpsUnit.gpsHeadings[3 * (slot - 1) + row - 1]);
    }
}

void setUpTable() {
    const int p = fixPanel();
    // A typed value is an edit, a click or Enter on a cell picks its point: the two must stay apart.
    platform::setTableAttr(p, PANEL_17_GPSDET, platform::TableAttr::EditRaisesCommit, 0);
    const char* labels[] = {"", "Latitude", "Longitude", "Heading"};
    const int widths[] = {16, 140, 140, 90};
    platform::setTableAttr(p, PANEL_17_GPSDET, platform::TableAttr::RowHeaderVisible, 0);
    for (int c = 1; c <= 4; ++c) {
        platform::setTableColumnLabel(p, PANEL_17_GPSDET, c, labels[c - 1]);
        platform::setTableColumnWidth(p, PANEL_17_GPSDET, c, widths[c - 1]);
    }
    for (int row = 1; row <= kFixRows; ++row)
        platform::setTableCellAttr(p, PANEL_17_GPSDET, {1, row}, platform::CellAttr::Mode, 0);
}

void errorMessage(const std::string& text) { platform::messagePopup(tr("ERROR", "ERRORE"), text); }

// The first cell that the unit's record cannot carry, named to the user; true when all can.
bool pointsWritable() {
    for (int row = 1; row <= kFixRows; ++row) {
        struct Check {
            int column;
            bool ok;
            const char* english;
            const char* italian;
        };
        // The unit keeps magnitudes only: a southern or western value would read back as another point.
        const double lat = cellNumber(kLatColumn, row), lon = cellNumber(kLongColumn, row);
        const double heading = cellNumber(kHeadingColumn, row);
        const Check checks[] = {
            {kLatColumn, lat >= 0 && lat <= 90, "LATITUDE OF POINT %d OUT OF RANGE 0..90",
             "LATITUDINE DEL PUNTO %d FUORI DAI LIMITI 0..90"},
            {kLongColumn, lon >= 0 && lon <= 180, "LONGITUDE OF POINT %d OUT OF RANGE 0..180",
             "LONGITUDINE DEL PUNTO %d FUORI DAI LIMITI 0..180"},
            {kHeadingColumn, heading >= 0 && heading <= 359 && heading == std::floor(heading),
             "HEADING OF POINT %d OUT OF RANGE 0..359", "DIREZIONE DEL PUNTO %d FUORI DAI LIMITI 0..359"},
        };
        for (const Check& c : checks) {
            if (c.ok) continue;
            // Making the failing cell active puts the user on it; only the first failure in table
            // order is reported.
            platform::setActiveTableCell(fixPanel(), PANEL_17_GPSDET, {c.column, row});
            errorMessage(platform::format(tr(c.english, c.italian), row));
            return false;
        }
    }
    return true;
}

// The table's three points written into the editor's slot: the unit's result (0, 1 or 2), its failures
// told to the user.
int writeTable() {
    // The record starts zeroed, and point k fills bytes `kGpsPointBytes * k` onward.
    std::array<std::uint8_t, devices::kGpsSlotBytes> record{};
    for (int row = 1; row <= kFixRows; ++row) {
        const auto point = devices::encodeGpsPoint(cellNumber(kLatColumn, row), cellNumber(kLongColumn, row),
                                                   cellHeading(row));
        std::copy(point.begin(), point.end(), record.begin() + devices::kGpsPointBytes * (row - 1));
    }
    // Result 1 is success; 0 and 2 each report a message, and the caller decides the colour.
    const int result = devices::gpsWriteSlot(fixEditor.gpsEditSlot, record);
    if (result == 0) errorMessage(tr("NO ANSWER FROM GPS", "NESSUNA RISPOSTA DAL GPS"));
    if (result == 2) errorMessage(tr("UPDATE DATA ERROR", "ERRORE DATI INVIATI"));
    return result;
}

int arrow(int event, int direction) {
    if (event != platform::EVENT_COMMIT) return 0;
    // The first arrow press starts the timer in that direction. A second press of any arrow stops
    // it and redraws the moved point with the correction.
    if (fixEditor.fixMoveDir == kFixIdle) {
        fixEditor.fixMoveDir = direction;
        moveTimer(true);
        return 0;
    }
    fixEditor.fixMoveDir = kFixIdle;
    moveTimer(false);
    redrawPoint(withOffset({fixEditor.fixPointLat, fixEditor.fixPointLong}, true), fixEditor.fixSelectedRow);
    return 0;
}

int zoom(int event, int change) {
    if (event != platform::EVENT_COMMIT) return 0;
    // At a limit, or no request yet (a slot without a valid point): nothing to show at another zoom.
    if (stepMapZoom(change)) navigate();
    return 0;
}

}  // namespace

std::string trackClosing(const std::string& name, double latOffset, double longOffset) {
    // Without a readable circuit file the path text carries only the sensor parameter, so no track
    // is drawn.
    if (openGpsCircuitFile(name) <= 0 || readCircuitFile(gpsTool.gpsCircuitPath) != 0) return "&sensor=false";
    const int n = copyStoredPoints();
    std::vector<MapPoint> points;
    // `mapY` is used as latitude and `mapX` as longitude, and each point gets the same offset as
    // the markers.
    for (int k : trackPathIndexes(n)) points.push_back({mapState.mapY[k] + latOffset, mapState.mapX[k] + longOffset});
    return mapPathClosing(points);
}

void fixEditorClosed() {
    // Zeroing the handles marks the editor closed, for example for the database panel's
    // `panelExists` test.
    fixEditor.fixMoveDir = kFixIdle;
    fixEditor.gpsFixPanel = 0;
    fixEditor.fixBrowser = 0;
}

void openFixEditor(int slot, const std::string& name) {
    const int p = platform::loadPanel(gpsTool.gpsToolPanel, PANEL_17);
    if (p < 0) return;
    fixEditor.gpsFixPanel = p;
    setUpTable();
    fixEditor.fixBrowser = platform::getWebBrowser(p, PANEL_17_WEBBROWSER);
    if (platform::WebBrowser* b = platform::webBrowser(fixEditor.fixBrowser)) {
        // Clears any earlier page before the first request.
        b->GoHome();
        b->Stop();
    }
    platform::setCtrlVal(p, PANEL_17_CNAME, name);
    fillTable(slot);
    // A freshly filled table counts as unchanged.
    fixEditor.fixModified = 0;
    fixEditor.gpsEditSlot = slot;
    fixEditor.fixMapOffsetLat = 0;
    fixEditor.fixMapOffsetLong = 0;
    const int first = 6 * (slot - 1);
    if (core::app.gpsDbFile >= 0) {
        std::string found;
        // The slot's first point is matched against the database to find its circuit's correction.
        const int index = findDatabaseCircuit(gpsUnit.gpsPoints[first], gpsUnit.gpsPoints[first + 1], found);
        // Only an index below 100 looks up a correction; otherwise both offsets stay 0.
        if (index < 100) databaseMapCorrection(index, fixEditor.fixMapOffsetLat, fixEditor.fixMapOffsetLong);
    }
    mapRequests.mapPathText = trackClosing(name, fixEditor.fixMapOffsetLat, fixEditor.fixMapOffsetLong);
    // The markers go to the first c points in table order, c the slot's count of valid points.
    const int valid = gpsUnit.gpsSlotPointCount[slot - 1];
    // With no valid point no request is made and the browser stays hidden; the zoom buttons then
    // have nothing to act on.
    if (valid > 0) {
        std::vector<MapMarker> markers;
        for (int k = 0; k < valid; ++k) {
            const MapPoint at = withOffset({gpsUnit.gpsPoints[first + 2 * k], gpsUnit.gpsPoints[first + 2 * k + 1]}, true);
            markers.push_back({kPointColours[k], kPointLabels[k], at.latitude, at.longitude});
        }
        // The view is centred on point 1, shifted by the correction.
        const MapPoint centre = withOffset({gpsUnit.gpsPoints[first], gpsUnit.gpsPoints[first + 1]}, true);
        mapRequests.mapUrl = mapRequest(centre, kEditorMapSize, markers, mapRequests.mapPathText);
        navigate();
        show(PANEL_17_WEBBROWSER);
    }
    show(PANEL_17_GPSDET);
    platform::displayPanel(p);
    platform::installPopup(p);
    // Modal over the tool panel, which stays hidden until `exitedit`.
    platform::hidePanel(gpsTool.gpsToolPanel);
}

int chgfix(int panel, int control, int event, void*, int row, int column) {
    // With editing not raising commit, a commit here means a click or Enter: the active row
    // becomes the selected point and is painted red.
    if (event == platform::EVENT_COMMIT) {
        platform::Cell active;
        platform::getActiveTableCell(panel, control, active);
        // A commit that does not land on a data row changes nothing.
        if (active.row < 1 || active.row > kFixRows) return 0;
        fixEditor.fixModified = 1;
        fixEditor.fixSelectedRow = active.row;
        platform::setCtrlVal(panel, PANEL_17_HEAD, cellHeading(active.row));
        paintCells(kWhite);
        platform::setTableCellRangeAttr(panel, control, {kLatColumn, active.row}, {kHeadingColumn, active.row},
                                        platform::CellAttr::BgColour, kRed);
        for (int c : kPointControls) show(c);
        return 0;
    }
    if (event != platform::EVENT_VAL_CHANGED || row < 1 || row > kFixRows) return 0;
    fixEditor.fixModified = 1;
    fixEditor.fixSelectedRow = row;
    if (column == kLatColumn || column == kLongColumn) {
        show(PANEL_17_SAVEGPSFIX);
        stopMove();
        // A typed coordinate is drawn as typed, without the database correction.
        redrawPoint(rowPoint(row), row);
    } else if (column == kHeadingColumn) {
        show(PANEL_17_SAVEGPSFIX);
        show(PANEL_17_HEAD);
        stopMove();
        const MapPoint p = rowPoint(row);
        // The stored point is the base that the heading knob and the arrow timer start from.
        fixEditor.fixPointLat = p.latitude;
        fixEditor.fixPointLong = p.longitude;
        const int heading = cellHeading(row);
        platform::setCtrlVal(panel, PANEL_17_HEAD, heading);
        redrawHeading(p, heading, row);
    }
    return 0;
}

int chghead(int panel, int control, int event, void*, int, int) {
    if (event != platform::EVENT_VAL_CHANGED) return 0;
    int heading = 0;
    platform::getCtrlVal(panel, control, heading);
    // Acts on the row picked last; `fixSelectedRow` must already be set by `chgfix`.
    const int row = fixEditor.fixSelectedRow;
    platform::setTableCellVal(panel, PANEL_17_GPSDET, {kHeadingColumn, row}, heading);
    const MapPoint p = rowPoint(row);
    fixEditor.fixPointLat = p.latitude;
    fixEditor.fixPointLong = p.longitude;
    // A turned knob is an edit like any other: it must be offered for writing.
    markModified();
    const MapPoint at = withOffset(p, true);
    // Unlike a typed heading, the knob's redraw adds the database correction.
    redrawHeading(at, heading, row);
    return 0;
}

int up(int, int, int event, void*, int, int) { return arrow(event, kFixNorth); }
int down(int, int, int event, void*, int, int) { return arrow(event, kFixSouth); }
int right(int, int, int event, void*, int, int) { return arrow(event, kFixEast); }
int lefts(int, int, int event, void*, int, int) { return arrow(event, kFixWest); }

int llchange(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_TIMER_TICK) return 0;
    const int dir = fixEditor.fixMoveDir;
    // A tick while no direction is set does nothing.
    if (dir < kFixNorth || dir > kFixWest) return 0;
    const int row = fixEditor.fixSelectedRow;
    double& lat = fixEditor.fixPointLat;
    double& lon = fixEditor.fixPointLong;
    // Each tick restarts from the table cell, so a value typed during a move is taken up.
    const MapPoint p = rowPoint(row);
    lat = p.latitude;
    lon = p.longitude;
    // The test comes before the step: a coordinate may pass its limit once, and is wrapped on the next tick.
    switch (dir) {
        case kFixNorth: lat = lat > 90 ? -90 : lat + kFixStep; break;
        case kFixSouth: lat = lat < -90 ? 90 : lat - kFixStep; break;
        case kFixEast: lon = lon > 180 ? -179.9999 : lon + kFixStep; break;
        default: lon = lon < -180 ? 179.9999 : lon - kFixStep; break;
    }
    const bool latitude = dir == kFixNorth || dir == kFixSouth;
    platform::setTableCellVal(fixPanel(), PANEL_17_GPSDET, {latitude ? kLatColumn : kLongColumn, row},
                              latitude ? lat : lon);
    markModified();
    return 0;
}

int plus(int, int, int event, void*, int, int) { return zoom(event, +1); }
int minus(int, int, int event, void*, int, int) { return zoom(event, -1); }

int savefix(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // Unchanged points skip both the range check and the write, so Save then only hides the button
    // and matches names.
    if (fixEditor.fixModified == 1 && !pointsWritable()) return 0;
    show(PANEL_17_SAVEGPSFIX, false);
    if (fixEditor.fixModified == 1) {
        const int result = writeTable();
        // Result 0 leaves the colours and `fixModified` as they were, so the points can be sent
        // again.
        if (result == 2) paintCells(kRed);
        if (result == 1) {
            paintCells(kGreen);
            fixEditor.fixModified = 0;
        }
    }
    matchGpsCircuitNames();
    return 0;
}

int exitedit(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // Answering No drops the edits; answering Yes closes the editor only after a write returns 1.
    if (fixEditor.fixModified == 1 &&
        platform::confirmPopup("INFO", tr("SAVE MODIFIED DATA?", "SALVARE I VALORI MODIFICATI?")) == 1) {
        // Points the unit did not take stay in the editor for another try.
        if (!pointsWritable() || writeTable() != 1) return 0;
    }
    fixEditor.fixModified = 0;
    const int editor = fixPanel();
    stopMove();
    // The unit is disconnected before the editor is discarded.
    gpsConnect(0);
    if (!platform::panelExists(gpsTool.gpsToolPanel)) return 0;  // no answer: the tool closed with the editor
    // Names are matched again so the tool reflects any slot just written.
    matchGpsCircuitNames();
    platform::discardPanel(editor);
    fixEditorClosed();
    platform::displayPanel(gpsTool.gpsToolPanel);
    return 0;
}

}  // namespace circuit
