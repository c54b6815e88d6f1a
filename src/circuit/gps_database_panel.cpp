/*
 * Shows the circuit database as an editable table panel, checks each typed cell, and writes the
 * table back to the database file. All steps share the `gpsDatabase` state. `rows` holds the
 * values last accepted, so a refused cell can be put back. `fileImage` holds the file's text, and
 * `rowEdited` marks the rows changed since the last read or write. A save copies each unedited row
 * from `fileImage` as it stands and rebuilds each edited row from the table. A damaged file is
 * renamed aside before the first write. Opened from the fix editor, the panel can also copy a row
 * into that editor.
 */
#include "circuit/gps_database_panel.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "circuit/gps_database.h"
#include "circuit/gps_fix_editor.h"
#include "circuit/gps_map_request.h"
#include "circuit/gps_tool.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/table.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/web_view.h"
#include "ui/ids.h"
#include "ui/panels/gps_tool.h"

namespace circuit {

// The one panel state shared by every callback here; `dbPanel` is 0 while the panel is closed.
GpsDatabasePanelState gpsDatabase;

using core::tr;
using platform::CtrlAttr;
using namespace ui;

namespace {

constexpr int kNameColumn = 1;
// Column 2 + k holds `numbers[k]`, so number field k and its column stay in step by this offset.
constexpr int kFirstNumberColumn = 2;    // "S1 Lat" to "Long Error"
constexpr int kFirstHeadingColumn = 10;  // "Head 1" to "Head 3"
constexpr std::string_view kEditorMapSize = "400x400";

// Every table call goes through this handle, so the panel must be loaded before any of them.
int dbPanel() { return gpsDatabase.dbPanel; }

// Table row numbers start at 1, while `rows`, `rowEdited` and record indexes start at 0.
void setRow(int row, const core::GpsCircuitRecord& r) {
    const int p = dbPanel();
    platform::setTableCellVal(p, GPSDATAB_CIRCLIST, {kNameColumn, row}, r.name);
    for (int k = 0; k < core::kGpsNumberFields; ++k)
        platform::setTableCellVal(p, GPSDATAB_CIRCLIST, {kFirstNumberColumn + k, row}, r.numbers[k]);
    for (int k = 0; k < 3; ++k)
        platform::setTableCellVal(p, GPSDATAB_CIRCLIST, {kFirstHeadingColumn + k, row}, r.headings[k]);
}

// Reads back what the table shows now, including a value just typed that has not yet been checked.
core::GpsCircuitRecord readRow(int row) {
    const int p = dbPanel();
    core::GpsCircuitRecord r;
    platform::getTableCellVal(p, GPSDATAB_CIRCLIST, {kNameColumn, row}, r.name);
    for (int k = 0; k < core::kGpsNumberFields; ++k)
        platform::getTableCellVal(p, GPSDATAB_CIRCLIST, {kFirstNumberColumn + k, row}, r.numbers[k]);
    for (int k = 0; k < 3; ++k)
        platform::getTableCellVal(p, GPSDATAB_CIRCLIST, {kFirstHeadingColumn + k, row}, r.headings[k]);
    return r;
}

// Whether the panel holds the records of a file it read or wrote (none for a new database).
bool fileKept() { return gpsDatabase.fileImage.size() == static_cast<std::size_t>(core::kGpsImageSize); }

// The table shows these rows, none of them edited; `fileImage` holds their records as the file has them,
// or is empty when there is no file to keep.
void fillTable(const std::vector<core::GpsCircuitRecord>& rows, std::string fileImage) {
    // Setting `rows`, `fileImage` and `rowEdited` together keeps the three consistent: every row
    // counts as unedited and matches the file text, when there is one.
    gpsDatabase.rows = rows;
    gpsDatabase.fileImage = std::move(fileImage);
    gpsDatabase.rowEdited.assign(kGpsDatabaseRows, false);
    // Expects `rows` to hold at least `kGpsDatabaseRows` records; `rows[row - 1]` is not
    // range-checked.
    for (int row = 1; row <= kGpsDatabaseRows; ++row) setRow(row, rows[row - 1]);
}

int loadDatabasePanel() {
    // A negative handle means the panel could not be loaded; callers stop on it.
    const int p = platform::loadPanel(gpsTool.gpsToolPanel, GPSDATAB);
    if (p < 0) return p;
    gpsDatabase.dbPanel = p;
    const char* labels[] = {"Circuit", "S1 Lat",    "S1 Long",    "S2 Lat", "S2 Long", "S3 Lat",
                            "S3 Long", "Lat Error", "Long Error", "Head 1", "Head 2",  "Head 3"};
    for (int c = 1; c <= kGpsDatabaseColumns; ++c) {
        platform::setTableColumnLabel(p, GPSDATAB_CIRCLIST, c, labels[c - 1]);
        // Widths: 200 for the name column, 96 for columns 2 to 9 (the coordinates and errors), 62
        // for the headings in columns 10 to 12.
        platform::setTableColumnWidth(p, GPSDATAB_CIRCLIST, c, c == kNameColumn ? 200 : c < kFirstHeadingColumn ? 96 : 62);
    }
    // Columns 2 to 12 become numeric cells, so only the name column takes free text.
    platform::setTableCellRangeAttr(p, GPSDATAB_CIRCLIST, {kFirstNumberColumn, 1},
                                    {kGpsDatabaseColumns, kGpsDatabaseRows}, platform::CellAttr::Type,
                                    static_cast<int>(platform::CellType::Numeric));
    // A new panel starts with default records and no file image, so `fileKept()` is false until a
    // load or a save.
    fillTable(std::vector<core::GpsCircuitRecord>(kGpsDatabaseRows), {});
    return p;
}

void fileNotSaved() {
    platform::messagePopup(tr("File Error", "ERRORE FILE"), tr("File not saved", "IL FILE NON E' STATO SALVATO"));
}

// A name kept aside for a damaged database that no earlier copy holds.
std::string damagedCopyPath(const std::string& path) {
    // Tries "<path>.damaged", then "<path>.damaged2", "<path>.damaged3" and so on, until a name is
    // free.
    std::string copy = path + ".damaged";
    for (int n = 2; platform::fileExists(copy); ++n) copy = path + ".damaged" + std::to_string(n);
    return copy;
}

void show(int control, bool on) { platform::setCtrlAttr(dbPanel(), control, CtrlAttr::Visible, on ? 1 : 0); }

// `fromFixEditor` is 1 when opened through `Opendatabase2`; it later decides whether the
// copy-to-editor button appears.
void openPanel(int fromFixEditor) {
    std::string image;
    const core::GpsDbRead state =
        core::app.gpsDbFile >= 0 ? core::readGpsDatabase(image) : core::GpsDbRead::Missing;
    if (state == core::GpsDbRead::Ok) {
        if (loadDatabasePanel() < 0) return;
        // The read above only tested the file; this read fills the table and the file image.
        loadGpsDatabase();
        gpsDatabase.dbFromFixEditor = fromFixEditor;
        gpsDatabase.damagedFile = false;
    } else {
        const std::string path = platform::hostPath(core::gpsDatabasePath());
        const std::string question =
            state == core::GpsDbRead::Missing
                ? std::string(tr("Cannot Find Circuit Database File, create a new one?",
                                 "Manca File Database Circuiti, vuoi crearne uno nuovo?"))
                : platform::format(tr("The Circuit Database File %s is damaged, create a new one? The damaged "
                                      "file is kept beside it.",
                                      "Il File Database Circuiti %s e' danneggiato, vuoi crearne uno nuovo? Il "
                                      "file danneggiato viene conservato accanto."),
                                   path.c_str());
        // Any answer but 1 (Yes) leaves the panel unloaded and the tool panel shown.
        if (platform::confirmPopup(tr("ERROR", "ERRORE"), question) != 1) return;
        if (loadDatabasePanel() < 0) return;
        // The table stays empty; a damaged file stays on disk until the first save moves it aside.
        gpsDatabase.damagedFile = state == core::GpsDbRead::Damaged;
    }
    platform::displayPanel(dbPanel());
    // Modal: the user works in this panel until it is closed, and the tool panel is hidden
    // meanwhile.
    platform::installPopup(dbPanel());
    platform::hidePanel(gpsTool.gpsToolPanel);
}

void closePanel() {
    if (platform::panelExists(dbPanel())) platform::discardPanel(dbPanel());
    // Zeroing the handle marks the panel closed for `showSavedCorrection` and the other callers.
    gpsDatabase.dbPanel = 0;
    platform::displayPanel(gpsTool.gpsToolPanel);
}

// The refusal of a typed value the file cannot hold; the cell gets its last accepted value back.
void refuse(int row, const std::string& text) {
    // Rewrites the whole row from `rows`, so every other cell a refusal touches also gets its
    // accepted value back.
    setRow(row, gpsDatabase.rows[row - 1]);
    platform::messagePopup(tr("ERROR", "ERRORE"), text);
}

// Whether the typed cell can be stored; a refused cell is put back and said why.
bool acceptCell(int row, int column) {
    // Reads the entire row; only the changed column is checked, and the rest were already
    // accepted.
    const core::GpsCircuitRecord typed = readRow(row);
    if (column == kNameColumn) {
        std::string bad = platform::firstCharacterOutside1252(typed.name);
        // A code 0 in a name would make the file unreadable (a reader takes it for damage).
        if (bad.empty() && typed.name.find('\0') != std::string::npos) bad = "NUL";
        if (!bad.empty()) {
            refuse(row, platform::format(tr("The character %s cannot be stored in a circuit name",
                                            "Il carattere %s non puo' essere usato nel nome di un circuito"),
                                         bad.c_str()));
            return false;
        }
    } else if (column < kFirstHeadingColumn) {
        const double v = typed.numbers[column - kFirstNumberColumn];
        if (!core::gpsNumberFits(v)) {
            refuse(row, platform::format(tr("%f does not fit the 11 characters of the database field",
                                            "%f non sta negli 11 caratteri del campo del database"),
                                         v));
            return false;
        }
        // The value must come back unchanged from its field text. If that text keeps six decimals,
        // 45.1234567 reads back as 45.123457 and is refused, while 45.5 passes.
        if (std::strtod(core::gpsNumberField(v).c_str(), nullptr) != v) {
            std::string shown;
            // The message shows the cell's text rather than `v`, so the user sees the value as
            // they typed it.
            platform::getTableCellVal(dbPanel(), GPSDATAB_CIRCLIST, {column, row}, shown);
            refuse(row, platform::format(tr("%s has more than the 6 decimals of the database field",
                                            "%s ha piu' dei 6 decimali del campo del database"),
                                         shown.c_str()));
            return false;
        }
    } else {
        // Read as typed: a heading cell takes 7.5 as it stands, which no whole-degree field can hold.
        double h = 0;
        platform::getTableCellVal(dbPanel(), GPSDATAB_CIRCLIST, {column, row}, h);
        if (h < 0 || h > 359 || h != std::floor(h)) {
            refuse(row, tr("HEADING OUT OF RANGE 0..359", "DIREZIONE FUORI DAI LIMITI 0..359"));
            return false;
        }
    }
    // Only an accepted row replaces the kept copy, which is what `refuse` restores from.
    gpsDatabase.rows[row - 1] = typed;
    return true;
}

// Coordinates count as set when they are not exactly 0.
bool set(const core::GpsCircuitRecord& r, int lat) { return r.numbers[lat] != 0 && r.numbers[lat + 1] != 0; }
bool unset(const core::GpsCircuitRecord& r, int lat) { return r.numbers[lat] == 0 && r.numbers[lat + 1] == 0; }

// The fix editor's view of a database row, with the row's correction added: S1 alone, S1 and S2, or all
// three with the row's own GPS track. Without S1 there is nothing to show.
void showRowInEditor(const core::GpsCircuitRecord& r) {
    // Returning the browser to its home page and stopping it clears the previous map before a new
    // request.
    platform::WebBrowser* browser = platform::webBrowser(fixEditor.fixBrowser);
    if (browser) {
        browser->GoHome();
        browser->Stop();
    }
    // The row's own latitude and longitude errors shift every marker and the centre.
    const double dLat = r.numbers[core::kLatError], dLong = r.numbers[core::kLongError];
    auto marker = [&](std::string_view colour, std::string_view label, int lat) {
        return MapMarker{colour, label, r.numbers[lat] + dLat, r.numbers[lat + 1] + dLong};
    };
    const MapPoint centre{r.numbers[core::kS1Lat] + dLat, r.numbers[core::kS1Long] + dLong};
    if (!set(r, core::kS1Lat)) {
        mapRequests.mapUrl.clear();
        return;
    }
    // A partly set S3 gives neither `two` nor `three`, so only S1 is shown.
    const bool two = set(r, core::kS2Lat) && unset(r, core::kS3Lat);
    const bool three = set(r, core::kS2Lat) && set(r, core::kS3Lat);
    if (two || three) {
        // The track comes from the circuit file named by the row, shifted by the same errors as
        // the markers.
        mapRequests.mapPathText = trackClosing(r.name, dLat, dLong);
        std::vector<MapMarker> markers = {marker("blue", "1", core::kS1Lat), marker("yellow", "2", core::kS2Lat)};
        if (three) markers.push_back(marker("green", "3", core::kS3Lat));
        mapRequests.mapUrl = mapRequest(centre, kEditorMapSize, markers, mapRequests.mapPathText);
    } else {
        mapRequests.mapUrl = mapRequest(centre, kEditorMapSize, {marker("blue", "x", core::kS1Lat)}, "&sensor=false");
    }
    if (browser) browser->Navigate(mapRequests.mapUrl);
    // The browser control is shown even when no browser object was found.
    platform::setCtrlAttr(fixEditor.gpsFixPanel, PANEL_17_WEBBROWSER, CtrlAttr::Visible, 1);
}

// Offers to write unsaved edits; false when the user said Yes and the file could not be written.
bool settleEdits() {
    // The save is offered only while `dbModified` is 1. Answering No also clears the flag, so the
    // edits stay on screen but are not offered again.
    if (gpsDatabase.dbModified == 1 &&
        platform::confirmPopup(tr("Message", "Messaggio"), tr("Save Changes?", "Salvare le Modifiche?")) == 1 &&
        !saveGpsDatabase())
        return false;
    gpsDatabase.dbModified = 0;
    return true;
}

}  // namespace

// Rebuilds the whole file text row by row, then writes it in one call.
bool saveGpsDatabase() {
    // A row nobody edited goes back as the file had it: its text may hold what the table does not show
    // (more decimals, another spelling of a number).
    const bool keep = fileKept();
    std::string image;
    for (int row = 1; row <= kGpsDatabaseRows; ++row) {
        // An unedited row goes out as its stored record, indexed from 0.
        if (keep && !gpsDatabase.rowEdited[row - 1])
            image += core::gpsRecordText(gpsDatabase.fileImage, row - 1);
        else
            image += core::buildGpsRecord(readRow(row));
    }
    const std::string path = core::gpsDatabasePath();
    // A damaged file is moved aside only once; a rename failure aborts before anything is written.
    if (gpsDatabase.damagedFile && platform::fileExists(path) &&
        platform::renameFile(path, damagedCopyPath(path)) < 0) {
        fileNotSaved();
        return false;
    }
    gpsDatabase.damagedFile = false;
    if (core::writeGpsDatabase(image) < 0) {
        fileNotSaved();
        return false;
    }
    // A successful write makes the file count as present for `openPanel` and the fix editor.
    core::app.gpsDbFile = 1;
    // The written text becomes the new image, so later saves copy unedited rows from what is now
    // on disk.
    gpsDatabase.fileImage = std::move(image);
    gpsDatabase.rowEdited.assign(kGpsDatabaseRows, false);
    return true;
}

void showSavedCorrection(int index, std::string_view savedRecord) {
    if (!platform::panelExists(dbPanel()) || index < 0 || index >= kGpsDatabaseRows) return;
    // Keeping the image in step means a later save writes this new record for an unedited row, not
    // the older one.
    if (fileKept())
        gpsDatabase.fileImage.replace(static_cast<std::size_t>(index) * core::kGpsRecordSize, core::kGpsRecordSize,
                                      savedRecord);
    const core::GpsCircuitRecord saved = core::parseGpsRecord(savedRecord);
    core::GpsCircuitRecord& r = gpsDatabase.rows[index];
    // Only the two error fields are updated; any edits the user made to the row's other cells
    // stay.
    for (int k : {core::kLatError, core::kLongError}) {
        r.numbers[k] = saved.numbers[k];
        // Column `kFirstNumberColumn + k` and row `index + 1` map the 0-based field and record
        // onto the table.
        platform::setTableCellVal(dbPanel(), GPSDATAB_CIRCLIST, {kFirstNumberColumn + k, index + 1}, r.numbers[k]);
    }
}

bool loadGpsDatabase() {
    std::string image;
    if (core::readGpsDatabase(image) != core::GpsDbRead::Ok) return false;
    std::vector<core::GpsCircuitRecord> rows;
    // Parses `kGpsRecords` records, each cut from the image by its index.
    for (int i = 0; i < core::kGpsRecords; ++i) rows.push_back(core::parseGpsRecord(core::gpsRecordText(image, i)));
    fillTable(rows, std::move(image));
    return true;
}

int Opendatabase(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) openPanel(0);
    return 0;
}

int Opendatabase2(int, int, int event, void*, int, int) {
    if (event == platform::EVENT_COMMIT) openPanel(1);
    return 0;
}

int gpscircuits(int, int, int event, void*, int row, int column) {
    if (event == platform::EVENT_VAL_CHANGED) {
        // Events on cells outside the 100 by 12 table are ignored.
        if (row < 1 || row > kGpsDatabaseRows || column < 1 || column > kGpsDatabaseColumns) return 0;
        // A refused value leaves the row unedited and the save button as it was.
        if (!acceptCell(row, column)) return 0;
        gpsDatabase.rowEdited[row - 1] = true;
        gpsDatabase.dbModified = 1;
        show(GPSDATAB_SAVE, true);
        return 0;
    }
    // Any other event on a row shows the copy button only when the panel was opened from the fix
    // editor.
    if (row > 0) show(GPSDATAB_LFIX, gpsDatabase.dbFromFixEditor == 1);
    return 0;
}

int savegpscirc(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    // `dbModified` is cleared only when the write succeeded, so a failed save is offered again at
    // exit.
    if (saveGpsDatabase()) gpsDatabase.dbModified = 0;
    return 0;
}

int exitgpscirc(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    if (!settleEdits()) return 0;  // not written: the edits stay on screen
    // Called after a possible save, so circuit names are matched against the database as it now
    // is.
    matchGpsCircuitNames();
    gpsDatabase.dbFromFixEditor = 0;
    closePanel();
    return 0;
}

int lfix(int panel, int, int event, void*, int, int) {
    // Does nothing unless the fix editor is still open.
    if (event != platform::EVENT_COMMIT || !platform::panelExists(fixEditor.gpsFixPanel)) return 0;
    if (!settleEdits()) return 0;
    platform::Cell active;
    platform::getActiveTableCell(panel, GPSDATAB_CIRCLIST, active);
    // No active data row (row 0 or out of range) leaves both panels as they are.
    if (active.row < 1 || active.row > kGpsDatabaseRows) return 0;
    const core::GpsCircuitRecord r = readRow(active.row);
    const int editor = fixEditor.gpsFixPanel;
    platform::setCtrlVal(editor, PANEL_17_CNAME, r.name);
    for (int k = 0; k < 3; ++k) {
        // Table row k + 1 takes S(k+1): latitude from `numbers[2k]`, longitude from `numbers[2k +
        // 1]`. The values go in without the row's error, which is added only on the map.
        platform::setTableCellVal(editor, PANEL_17_GPSDET, {2, k + 1}, r.numbers[2 * k]);
        platform::setTableCellVal(editor, PANEL_17_GPSDET, {3, k + 1}, r.numbers[2 * k + 1]);
        platform::setTableCellVal(editor, PANEL_17_GPSDET, {4, k + 1}, r.headings[k]);
    }
    showRowInEditor(r);
    // The copied points count as an edit in the editor, so they are offered for writing to the
    // unit.
    fixEditor.fixModified = 1;
    platform::setCtrlAttr(editor, PANEL_17_SAVEGPSFIX, CtrlAttr::Visible, 1);
    closePanel();
    return 0;
}

}  // namespace circuit
