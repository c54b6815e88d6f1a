/*
 * Builds and rebuilds the data browser panel over the run store. buildBrowser chooses a year,
 * circuit, day and driver folder name (from the remembered path in mode 0, from the rings in modes
 * 1 to 3), fills the three rings, and turns each driver folder into a table column whose rows show
 * each run's lap count and best lap from its .rsi summary. All state lives in the shared browser
 * object: browsePath and dataDrive feed every build, and the selected and compare cells survive
 * rebuilds, clamped to the new table. The ring callbacks rebuild in place; Skipinfo discards the
 * panel and returns to the main menu.
 */
#include "core/data_browser.h"

#include <algorithm>
#include <cctype>

#include "core/app_state.h"
#include "core/compare_state.h"
#include "core/main_menu.h"
#include "core/run_selection.h"
#include "core/run_summary.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/table.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "ui/ids.h"
#include "ui/panels/data_browser.h"

namespace core {

BrowserState browser;

namespace {

constexpr const char* kLastRunDirFile = "defdir.txt";
constexpr const char* kStoreFolder = "\\data";
constexpr const char* kTestFolder = "TEST";
constexpr int kRunDigits = 3;
constexpr int kMaxVisibleColumns = 4;
constexpr int kMaxVisibleRows = 10;
constexpr int kColumnMargin = 60;
constexpr int kPathLevels = 8;  // drive, MORVEX, QUORVIST, data, year, circuit, day, driver
// Parts 0..3 of a split path are the drive and the store's fixed folders; the browser's own names
// start at part 4.
constexpr int kFirstNamedLevel = 4;

// Indexes Choice::names and the per-level folder lists; kLevels (4) sizes both.
enum Level { kYear, kCircuit, kDay, kDriver, kLevels };
// Only the first three levels have rings; drivers are shown as table columns, so the loop filling
// rings stops before kDriver.
constexpr int kLevelRings[] = {ui::DATA_YR, ui::DATA_EVNT, ui::DATA_DAY};

int panel() { return browser.dataPanel; }

std::string defaultStorePath() { return dataFolderPath("data"); }

// Everything before the first backslash, "d:" for "d:\a\b"; a path without a backslash comes back
// whole.
std::string driveOf(std::string_view path) { return std::string(path.substr(0, path.find('\\'))); }

std::vector<std::string> firstFolders(const std::string& path) {
    std::vector<std::string> names = platform::listSubfolders(path);
    // The cap keeps driverCount within the 30 slots of runsPerDriver and driverHasTest, which are
    // indexed by column - 1.
    if (names.size() > kBrowserListMax) names.resize(kBrowserListMax);
    return names;
}

std::string firstOf(const std::vector<std::string>& names) {
    return names.empty() ? std::string() : names.front();
}

// The folder of the chosen names down to `level`; empty when a name above it is missing.
std::string levelPath(const std::array<std::string, kLevels>& names, int level) {
    // Level 0 gives the root alone; level 2 with year Y and circuit C gives root\Y\C. The empty
    // result stands for "no folder" in foldersAt.
    std::string path = browserRoot();
    for (int k = 0; k < level; ++k) {
        if (names[k].empty()) return {};
        path += "\\" + names[k];
    }
    return path;
}

// The first folders inside the folder of the names above `level`; none when a name is missing.
std::vector<std::string> foldersAt(const std::array<std::string, kLevels>& names, int level) {
    const std::string path = levelPath(names, level);
    return path.empty() ? std::vector<std::string>{} : firstFolders(path);
}

// Empty parts are kept, so "c:\a\" splits into "c:", "a" and "". chooseNames counts any empty
// named part as an incomplete path.
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find('\\', start);
        // At the last part end is npos, so end - start stays huge and substr takes the rest of the
        // path.
        parts.emplace_back(path.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

void message(const char* title, const char* text) { platform::messagePopup(title, text); }

// noYear means the store holds no year folder, and the build fails. noData means some lower level
// has no folder; the panel is still built, with the table hidden.
struct Choice {
    std::array<std::string, kLevels> names;
    bool noData = false;
    bool noYear = false;
};

// Mode 0 from an incomplete remembered path: the first folder of every level from the root.
void chooseFirstFolders(Choice& choice) {
    auto& n = choice.names;
    n[kYear] = firstOf(foldersAt(n, kYear));
    if (n[kYear].empty()) {
        choice.noYear = true;
        return;
    }
    // Each level is listed inside the folder just chosen above it. The first level with no folder
    // stops the walk and leaves the names below it empty.
    for (int level = kCircuit; level < kLevels; ++level) {
        n[level] = firstOf(foldersAt(n, level));
        if (n[level].empty()) {
            choice.noData = true;
            // The message appears only when a day folder exists but holds no driver folder.
            if (level == kDriver) message(tr("ERROR", "ERRORE"), tr("No Data Available", "Non ci sono Dati"));
            return;
        }
    }
    // browsePath becomes the driver folder only when all four levels were found.
    browser.browsePath = levelPath(n, kLevels);
}

Choice chooseNames(int mode) {
    Choice choice;
    auto& n = choice.names;
    if (mode == 0) {
        const std::vector<std::string> parts = splitPath(browser.browsePath);
        // Complete means at least 8 parts with parts 4..7 non-empty. For drive\f1\f2\f3\Y\C\D\R
        // this gives year Y, circuit C, day D and driver R; deeper parts are ignored.
        const bool complete = parts.size() >= kPathLevels &&
                              std::none_of(parts.begin() + kFirstNamedLevel, parts.begin() + kPathLevels,
                                           [](const std::string& p) { return p.empty(); });
        if (complete)
            std::copy(parts.begin() + kFirstNamedLevel, parts.begin() + kPathLevels, n.begin());
        else
            chooseFirstFolders(choice);
        return choice;
    }
    // Modes 1 to 3 read the year and circuit from the rings' current labels. The driver name stays
    // empty, so buildColumns matches no column.
    n[kYear] = browserRingLabel(ui::DATA_YR);
    n[kCircuit] = browserRingLabel(ui::DATA_EVNT);
    if (mode == 1) {
        const std::vector<std::string> circuits = foldersAt(n, kCircuit);
        const auto same = std::find_if(circuits.begin(), circuits.end(), [&](const std::string& c) {
            return platform::equalsNoCase(c, n[kCircuit]);
        });
        // After a year change, the circuit shown before is kept under its spelling in the new year
        // when it exists there (letter case ignored). Otherwise the new year's first circuit is
        // used.
        n[kCircuit] = same != circuits.end() ? *same : firstOf(circuits);
    }
    // Only a day change keeps the ring's day; year and circuit changes fall back to the first day
    // folder.
    if (mode == 3) {
        n[kDay] = browserRingLabel(ui::DATA_DAY);
    } else {
        n[kDay] = firstOf(foldersAt(n, kDay));
    }
    return choice;
}

// Each item's value is its position. The chosen name is matched ignoring case, with item 0 as the
// fallback; an empty list leaves the ring cleared with no index set.
void fillRing(int ring, const std::vector<std::string>& names, const std::string& chosen) {
    platform::clearListCtrl(panel(), ring);
    int current = -1;
    for (int k = 0; k < static_cast<int>(names.size()); ++k) {
        platform::insertListItem(panel(), ring, -1, names[k], k);
        if (current < 0 && platform::equalsNoCase(names[k], chosen)) current = k;
    }
    current = std::max(current, 0);
    if (!names.empty()) platform::setCtrlIndex(panel(), ring, current);
}

// The number is right-aligned in two places, as in "RUN  7".
std::string runRowLabel(int row) { return platform::format("%s %2i", "RUN", row); }

// One column per driver, headed by its name; returns the column of `chosenDriver` (0 when not listed).
int buildColumns(const std::vector<std::string>& drivers, const std::string& chosenDriver) {
    const int table = ui::DATA_DRIVERS;
    // Columns and rows from 2 on are deleted, so column 1 and row 1 always remain. Column 1 is
    // reused for the first driver, or left unlabelled when there is none.
    platform::deleteTableColumns(panel(), table, 2, -1);
    platform::deleteTableRows(panel(), table, 2, -1);
    platform::setTableCellVal(panel(), table, {1, 1}, "");
    platform::setTableRowLabel(panel(), table, 1, runRowLabel(1));
    platform::setTableAttr(panel(), table, platform::TableAttr::VisibleRows, 1);
    platform::setTableAttr(panel(), table, platform::TableAttr::HeaderPointSize, 12);
    platform::setTableAttr(panel(), table, platform::TableAttr::HeaderBold, 1);
    platform::setTableColumnWidth(panel(), table, 1, kDriverColumnWidth);
    platform::setTableColumnLabel(panel(), table, 1, drivers.empty() ? std::string() : drivers.front());
    int chosen = 0;
    for (int k = 0; k < static_cast<int>(drivers.size()); ++k) {
        if (k >= 1) {
            platform::insertTableColumns(panel(), table, -1, 1);
            platform::setTableColumnWidth(panel(), table, k + 1, kDriverColumnWidth);
            platform::setTableColumnLabel(panel(), table, k + 1, drivers[k]);
        }
        // The column is 1-based: the first driver matching by name (any case) gives k + 1.
        if (chosen == 0 && platform::equalsNoCase(drivers[k], chosenDriver)) chosen = k + 1;
    }
    // One column is shown even with no drivers and at most four at a time; the rest scroll.
    const int shown = std::clamp(static_cast<int>(drivers.size()), 1, kMaxVisibleColumns);
    platform::setTableAttr(panel(), table, platform::TableAttr::VisibleColumns, shown);
    return chosen;
}

std::string runCellText(const std::string& driverFolder, const std::string& fileName) {
    std::array<char, kRsiSize> image = {};
    RunSummaryTexts texts;
    const std::string rsi = driverFolder + "\\" + std::string(runBasePath(fileName)) + ".rsi";
    // A summary that cannot be read, or whose best-lap text starts with '_', shows "Out/In"
    // instead of laps and best lap.
    if (!readRunSummary(rsi, image, texts) || texts.bestLapText.starts_with('_')) return "Out/In";
    return platform::format("%s Laps   %s", texts.rsiLapsText.c_str(), texts.bestLapText.c_str());
}

// Grows the table to `count` rows, labelled "RUN" and the row number.
void ensureRows(int count) {
    const int table = ui::DATA_DRIVERS;
    int rows = 0;
    platform::getNumTableRows(panel(), table, rows);
    // The table only grows; rows left from a taller column stay for the next one.
    if (count <= rows) return;
    platform::insertTableRows(panel(), table, -1, count - rows);
    // Every row label is rewritten, not just the new ones.
    for (int row = 1; row <= count; ++row) platform::setTableRowLabel(panel(), table, row, runRowLabel(row));
    platform::setTableAttr(panel(), table, platform::TableAttr::VisibleRows,
                           std::min(count, kMaxVisibleRows));
}

void fillColumn(int column, const std::string& driverFolder) {
    const std::vector<std::string> subfolders = platform::listSubfolders(driverFolder);
    // The test flag is set only when the driver folder's first subfolder is named TEST (any case).
    browser.driverHasTest[column - 1] =
        !subfolders.empty() && platform::equalsNoCase(subfolders.front(), kTestFolder) ? 1 : 0;
    // At least one row is counted, so a driver without runs still has a cell. runFileNames holds
    // this column's files only until the next fillColumn call.
    const int count = std::max(listRunFiles(driverFolder), 1);
    browser.runsPerDriver[column - 1] = count;
    ensureRows(count);
    for (int n = 1; n <= count; ++n) {
        // A run number with no file (a gap below the highest) shows a single space.
        const std::string& name = browser.runFileNames[n];
        platform::setTableCellVal(panel(), ui::DATA_DRIVERS, {column, n},
                                  name.empty() ? std::string(" ") : runCellText(driverFolder, name));
    }
}

void paintTable() {
    const int table = ui::DATA_DRIVERS;
    int rows = 0;
    platform::getNumTableRows(panel(), table, rows);
    for (int c = 1; c <= browser.driverCount; ++c) {
        const int count = browser.runsPerDriver[c - 1];
        // Rows up to the column's run count take the run colour and rows below it the empty
        // colour. The selected cell, or both compare cells during a two-run compare, are painted
        // over afterwards.
        platform::setTableCellRangeAttr(panel(), table, {c, 1}, {c, count}, platform::CellAttr::BgColour,
                                        kRunCellColour);
        if (count < rows)
            platform::setTableCellRangeAttr(panel(), table, {c, count + 1}, {c, rows},
                                            platform::CellAttr::BgColour, kEmptyCellColour);
    }
    // With no driver or no row, nothing is selected and the table is not shown here.
    if (browser.driverCount < 1 || rows < 1) return;
    if (compare.twoRunCompare == 0)
        paintRunCell(browser.selectedColumn, browser.selectedRow, kSelectedCellColour);
    else
        paintCompareCells();
    setBrowserCtrlVisible(table, true);
}

void placeTable() {
    int width = 0;
    platform::getPanelAttr(panel(), platform::PanelAttr::Width, width);
    const int shown = std::min(browser.driverCount, kMaxVisibleColumns);
    // Centres the visible columns. Width 1000 with 2 drivers gives 500 - (290 + 60) / 2 = 325.
    const int left = width / 2 - (kDriverColumnWidth * shown + kColumnMargin) / 2;
    platform::setCtrlAttr(panel(), ui::DATA_DRIVERS, platform::CtrlAttr::Left, left);
}

// The controls that a fresh panel shows only once a selection or an edit asks for them.
void hideUntilAsked() {
    for (int control : {ui::DATA_SAVECOMMENT, ui::DATA_TESTDATA, ui::DATA_VIDEOINFO, ui::DATA_GPSINFO})
        setBrowserCtrlVisible(control, false);
    refreshSummaryEditors();
}

void rebuildAfterRingChange(int mode, int event) {
    // Only a value change rebuilds. The table is hidden during the rebuild, then the requester's
    // cell is selected again and the run files derived, as after the first build.
    if (event != platform::EVENT_VAL_CHANGED) return;
    setBrowserCtrlVisible(ui::DATA_DRIVERS, false);
    buildBrowser(mode);
    selectRunCell(compare.browserRequester);
    deriveRunFiles();
}

}  // namespace

std::string browserRoot() { return browser.dataDrive + kDataFolder + kStoreFolder; }

std::string readLastRunDir() {
    std::array<char, kLastRunDirSize> image = {};
    if (platform::readByteImage(dataFolderPath(kLastRunDirFile), image.data(), kLastRunDirSize) < 0)
        return {};
    // Keeps the bytes before the first zero. An image with no zero is taken whole, and a failed
    // read gives "".
    return std::string(image.data(),
                       static_cast<std::size_t>(std::find(image.begin(), image.end(), '\0') - image.begin()));
}

bool writeLastRunDir(std::string_view runDirPath) {
    // A folder that does not fit the image with its terminator is not remembered at all.
    if (runDirPath.size() >= kLastRunDirSize) return false;
    std::array<char, kLastRunDirSize> image = {};
    // The rest of the image stays zero, which is where readLastRunDir stops reading.
    std::copy(runDirPath.begin(), runDirPath.end(), image.begin());
    platform::makeFolders(dataFolderPath(""));
    return platform::writeByteImage(dataFolderPath(kLastRunDirFile), image.data(), kLastRunDirSize) >= 0;
}

int runNumberOfPath(std::string_view path) {
    if (!hasExtension(path)) return -1;
    const std::string_view base = runBasePath(path);
    const std::string_view name = platform::pathFileName(base);
    if (name.size() < kRunDigits) return -1;
    const std::string_view digits = name.substr(name.size() - kRunDigits);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
        return -1;
    // Run012.tdf gives 12. A name ending in fewer than three digits, or a path without an
    // extension, gives -1.
    return (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
}

int listRunFiles(std::string_view driverFolder) {
    // All 31 slots are cleared first, so no file name from the previous driver folder survives.
    for (auto& slot : browser.runFileNames) slot.clear();
    int highest = 0;
    for (const std::string& name : platform::listFiles(driverFolder, "*.tdf")) {
        const int n = runNumberOfPath(name);
        // Run 0 and numbers above 30 are skipped. When two files share a number, the one listed
        // later keeps the slot.
        if (n < 1 || n > kBrowserListMax) continue;
        browser.runFileNames[n] = name;
        highest = std::max(highest, n);
    }
    return highest;
}

std::string browserRingLabel(int ring) {
    int index = -1;
    std::string label;
    // The label stays empty when the ring's index cannot be read.
    if (platform::getCtrlIndex(panel(), ring, index) >= 0)
        platform::getLabelFromIndex(panel(), ring, index, label);
    return label;
}

void setBrowserCtrlVisible(int control, bool visible) {
    platform::setCtrlAttr(panel(), control, platform::CtrlAttr::Visible, visible ? 1 : 0);
}

void paintRunCell(int column, int row, int colour) {
    if (column > 0 && row > 0)
        platform::setTableCellAttr(panel(), ui::DATA_DRIVERS, {column, row}, platform::CellAttr::BgColour,
                                   colour);
}

void paintCompareCells() {
    paintRunCell(browser.run1Column, browser.run1Row, kRun1Colour);
    paintRunCell(browser.run2Column, browser.run2Row, compareColour());
}

int runCellColour(int column, int row) {
    const bool holdsRun =
        column >= 1 && column <= kBrowserListMax && row <= browser.runsPerDriver[column - 1];
    // This matches paintTable: rows up to the column's run count take the run colour. A column
    // outside 1..30 takes the empty colour.
    return holdsRun ? kRunCellColour : kEmptyCellColour;
}

int buildBrowser(int mode) {
    // Only mode 0 loads a fresh panel, replacing any earlier one; modes 1 to 3 rebuild on the
    // panel already shown.
    if (mode == 0) {
        if (platform::panelExists(browser.dataPanel))
            platform::discardPanel(browser.dataPanel);  // one at a time
        browser.dataPanel = platform::loadPanel(0, ui::DATA);
        if (browser.dataPanel < 0) return 1;
        hideUntilAsked();
    }
    // Cleared so that run counts from the previous table's columns never reach paintTable or
    // runCellColour.
    browser.runsPerDriver.fill(0);
    if (browser.browsePath.empty() || !platform::folderExists(browser.browsePath))
        browser.browsePath = defaultStorePath();
    // dataDrive is derived again on every build, so browserRoot follows browsePath.
    browser.dataDrive = driveOf(browser.browsePath);
    platform::setCtrlVal(panel(), ui::DATA_DPATH, browserRoot());

    Choice choice = chooseNames(mode);
    // This also happens in modes 1 to 3: the panel is discarded and dataPanel reset to 0.
    if (choice.noYear) {
        message(tr("ERROR", "ERRORE"), tr("No Year Directory Available", "Non ci sono Directory Anno"));
        platform::discardPanel(browser.dataPanel);
        browser.dataPanel = 0;
        return 1;
    }
    auto& names = choice.names;
    std::array<std::vector<std::string>, kLevels> lists;
    for (int level = kYear; level < kLevels; ++level) {
        lists[level] = foldersAt(names, level);
        // Any level without folders marks noData, but the rings and table are still built from
        // what was found.
        if (lists[level].empty()) choice.noData = true;
    }
    for (int level = kYear; level < kDriver; ++level)
        fillRing(kLevelRings[level], lists[level], names[level]);

    const std::vector<std::string>& drivers = lists[kDriver];
    browser.driverCount = static_cast<int>(drivers.size());
    const int chosenColumn = buildColumns(drivers, names[kDriver]);
    // Only mode 0 moves the selection to the remembered driver; rebuilds keep the previous column,
    // which is clamped below.
    if (mode == 0 && chosenColumn > 0) browser.selectedColumn = chosenColumn;
    if (browser.selectedRow == 0) browser.selectedRow = 1;
    if (browser.selectedColumn == 0) browser.selectedColumn = 1;
    const std::string dayPath = levelPath(names, kDriver);
    for (int c = 1; c <= browser.driverCount; ++c) fillColumn(c, dayPath + "\\" + drivers[c - 1]);
    // A cell kept from a larger table moves to the nearest cell of this one, painted where it lands.
    int rows = 1;
    platform::getNumTableRows(panel(), ui::DATA_DRIVERS, rows);
    browser.selectedColumn = std::clamp(browser.selectedColumn, 1, std::max(browser.driverCount, 1));
    browser.selectedRow = std::clamp(browser.selectedRow, 1, std::max(rows, 1));
    // More drivers or runs than the table shows at a time: scroll bars reach the rest.
    platform::setTableAttr(panel(), ui::DATA_DRIVERS, platform::TableAttr::ScrollBars,
                           (rows > kMaxVisibleRows ? 1 : 0) | (browser.driverCount > kMaxVisibleColumns ? 2 : 0));
    paintTable();
    placeTable();

    // With noData the table stays hidden, yet the panel is displayed and the build counts as done.
    if (choice.noData) {
        setBrowserCtrlVisible(ui::DATA_DRIVERS, false);
    } else {
        platform::setActiveTableCell(panel(), ui::DATA_DRIVERS,
                                     {browser.selectedColumn, browser.selectedRow});
        setBrowserCtrlVisible(ui::DATA_DRIVERS, true);
    }
    platform::displayPanel(panel());
    return 0;
}

void openDataBrowser() {
    platform::discardPanel(app.mainPanel);
    app.mainPanel = 0;
    // The remembered driver folder, or the store's default when none can be read.
    browser.browsePath = readLastRunDir();
    if (browser.browsePath.empty()) browser.browsePath = defaultStorePath();
    browser.dataDrive = driveOf(browser.browsePath);
    if (buildBrowser(0) != 0) {
        // Nothing to browse: back to the main menu rather than no window at all.
        returnToMainMenu(true);
        return;
    }
    // Requester 0 is passed here, as a fresh opening picks a single run.
    selectRunCell(0);
    deriveRunFiles();
}

int selpath(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_LEFT_CLICK) return 0;
    std::string chosen;
    // The popup opens on browsePath. A cancelled popup (result 0 or less) changes nothing.
    if (platform::dirSelectPopup(browser.browsePath, "Data Directory", true, false, chosen) <= 0) return 0;
    const std::string drive = driveOf(chosen);
    const std::string store = drive + kDataFolder + kStoreFolder;
    // The chosen drive must hold the run store. On success browsePath becomes the store root,
    // which is shorter than a complete path, so the next build walks the first folders of every
    // level.
    if (drive.empty() || !platform::folderExists(store)) {
        message(tr("MESSAGE", "MESSAGGIO"),
                tr("NO DATA DIRECTORY IN SELECTED DRIVE", "DIRECTORY DATA ASSENTE NEL DRIVE SELEZIONATO"));
        return 0;
    }
    browser.dataDrive = drive;
    browser.browsePath = store;
    platform::setCtrlVal(panel(), ui::DATA_DPATH, store);
    return 0;
}

// The year, circuit and day rings rebuild in modes 1, 2 and 3.
int nwyr(int, int, int event, void*, int, int) {
    rebuildAfterRingChange(1, event);
    return 0;
}
int nwevnt(int, int, int event, void*, int, int) {
    rebuildAfterRingChange(2, event);
    return 0;
}
int nwdy(int, int, int event, void*, int, int) {
    rebuildAfterRingChange(3, event);
    return 0;
}

int Skipinfo(int, int, int event, void*, int, int) {
    if (event != platform::EVENT_COMMIT) return 0;
    platform::discardPanel(browser.dataPanel);
    browser.dataPanel = 0;
    // Run 1's cell becomes the selected cell for the next opening before both compare cells and
    // the requester are cleared.
    browser.selectedRow = browser.run1Row;
    browser.selectedColumn = browser.run1Column;
    browser.run1Row = browser.run1Column = browser.run2Row = browser.run2Column = 0;
    compare.browserRequester = 0;
    returnToMainMenu(true);
    return 0;
}

void registerDataBrowserCallbacks() {
    platform::registerCallback("selpath", selpath);
    platform::registerCallback("nwyr", nwyr);
    platform::registerCallback("nwevnt", nwevnt);
    platform::registerCallback("nwdy", nwdy);
    platform::registerCallback("Skipinfo", Skipinfo);
    platform::registerCallback("Read", Read);
}

}  // namespace core
